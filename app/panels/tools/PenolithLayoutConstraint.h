// PenolithLayoutConstraint: one placing constant of an interface file's
// layout, such as "the palette's leading edge lies at -31 points" or "this
// row stands out by 20 points".
//
// It keeps its constant and, when given one, an `apply` action that moves
// the views it places to match (the interface builder's layout pass, run at
// once, without animation). Owned by whoever lays out the views; `apply`
// must not outlive the views it moves. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <functional>

class PenolithLayoutConstraint : public foundation::Object {
    FOUNDATION_CLASS(PenolithLayoutConstraint)

    // Null when memory runs out.
    static foundation::Ref<PenolithLayoutConstraint> make(double constant = 0.0,
                                                          std::function<void(double constant)> apply = {});

    double constant() const { return constant_; }
    // Stores the constant and applies it.
    void setConstant(double value);
    void setApply(std::function<void(double constant)> apply) { apply_ = std::move(apply); }

protected:
    PenolithLayoutConstraint() = default;
    ~PenolithLayoutConstraint() override = default;

private:
    double constant_ = 0.0;
    std::function<void(double)> apply_;
};
