// PenolithNoClippingView: a container that lets its subviews and their
// shadows reach outside its bounds: it asks for no default clipping and,
// once loaded (awakeFromNib), is layer-backed with a layer that does not
// mask to its bounds.
//
// On screen the toolkit still clips a child widget to its parent's widget,
// so what the subviews draw outside this view shows only where the window
// (or an ancestor that does not clip either) has room for it. Main thread
// only.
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
