/*
 * Pairs a number with an optional callback, so that a change made through setConstant also reaches
 * whatever the callback moves.
 */
#include "panels/tools/PenolithLayoutConstraint.h"

#include <new>

const foundation::Class* PenolithLayoutConstraint::StaticClass()
{
    static const foundation::Class type("PenolithLayoutConstraint", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithLayoutConstraint> PenolithLayoutConstraint::make(double constant,
                                                                         std::function<void(double)> apply)
{
    foundation::Ref<PenolithLayoutConstraint> made =
        foundation::Ref<PenolithLayoutConstraint>::Adopt(new (std::nothrow) PenolithLayoutConstraint());
    if (!made)
        return nullptr;
    // Stored directly instead of through setConstant, so making a constraint does not run `apply`.
    made->constant_ = constant;
    made->apply_ = std::move(apply);
    return made;
}

void PenolithLayoutConstraint::setConstant(double value)
{
    constant_ = value;
    if (apply_)
        apply_(value);
}
