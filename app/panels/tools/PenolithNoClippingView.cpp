/*
 * Sets up a layer-backed view that does not clip, with make running the same awakeFromNib step
 * that a loaded view needs.
 */
#include "panels/tools/PenolithNoClippingView.h"

#include "kit/Layer.h"

#include <new>

const foundation::Class* PenolithNoClippingView::StaticClass()
{
    static const foundation::Class type("PenolithNoClippingView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithNoClippingView> PenolithNoClippingView::make(kit::Rect frame)
{
    foundation::Ref<PenolithNoClippingView> view =
        foundation::Ref<PenolithNoClippingView>::Adopt(new (std::nothrow) PenolithNoClippingView(frame));
    if (view)
        view->awakeFromNib();
    return view;
}

void PenolithNoClippingView::awakeFromNib()
{
    // Requested before GetLayer is asked; if there is still no layer, the mask setting is skipped.
    SetWantsLayer(true);
    if (kit::Layer* layer = GetLayer())
        layer->SetMasksToBounds(false);
}
