// PenolithNoClippingView: a container that lets its subviews and their
// shadows reach outside its bounds: it asks for no default clipping and,
// once loaded (awakeFromNib), is layer-backed with a layer that does not
// mask to its bounds. The kit then draws its subviews, and hands them the
// pointer, where they reach beyond it (kit::View::LetsSubviewsOut), as far
// as its own superview's bounds. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

class PenolithNoClippingView final : public kit::View {
    FOUNDATION_CLASS(PenolithNoClippingView)

    // With awakeFromNib done. Null when memory runs out.
    static foundation::Ref<PenolithNoClippingView> make(kit::Rect frame = kit::Rect{});

    void awakeFromNib();
    bool WantsDefaultClipping() const override { return false; }

private:
    explicit PenolithNoClippingView(kit::Rect frame) : kit::View(frame) {}
};
