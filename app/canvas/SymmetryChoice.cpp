/*
 * Registers the choice's class under foundation::Object and allocates instances without throwing,
 * so a failed allocation comes back as a null reference.
 */
#include "canvas/SymmetryChoice.h"

#include <new>

const foundation::Class* SymmetryChoice::StaticClass()
{
    static const foundation::Class type("SymmetryChoice", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<SymmetryChoice> SymmetryChoice::make(const std::string& title, kit::Image* image, int axes)
{
    return foundation::Ref<SymmetryChoice>::Adopt(new (std::nothrow) SymmetryChoice(title, image, axes));
}
