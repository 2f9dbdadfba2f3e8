/*
 * Paints two colours inside an ellipse at a shared opacity and remembers the newest overlay, so
 * that callers can reach it without holding it. The colour setters only store their value, so a
 * caller must ask for a redraw afterwards, while setOverlayAlpha asks for one itself.
 */
#include "panels/color-layers/PenolithColorMixerOverlayView.h"

#include "kit/GraphicsContext.h"

#include <algorithm>
#include <new>

namespace {

PenolithColorMixerOverlayView*& LatestOverlay()
{
    static PenolithColorMixerOverlayView* latest = nullptr;
    return latest;
}

kit::Color Faded(kit::Color color, double alpha)
{
    // Scales the colour's own alpha: 0.5 at an overlay alpha of 0.5 gives 0.25.
    color.alpha *= alpha;
    return color;
}

} // namespace

const foundation::Class* PenolithColorMixerOverlayView::StaticClass()
{
    static const foundation::Class type("PenolithColorMixerOverlayView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithColorMixerOverlayView> PenolithColorMixerOverlayView::make(kit::Rect frame)
{
    foundation::Ref<PenolithColorMixerOverlayView> view =
        foundation::Ref<PenolithColorMixerOverlayView>::Adopt(new (std::nothrow) PenolithColorMixerOverlayView(frame));
    if (view)
        LatestOverlay() = view.Get();
    return view;
}

PenolithColorMixerOverlayView* PenolithColorMixerOverlayView::currentView() { return LatestOverlay(); }

PenolithColorMixerOverlayView::~PenolithColorMixerOverlayView()
{
    // Freeing an older overlay must not clear the pointer to a newer one.
    if (LatestOverlay() == this)
        LatestOverlay() = nullptr;
}

void PenolithColorMixerOverlayView::setOverlayAlpha(double value)
{
    // The comparison also turns NaN into 0.
    alpha = value > 0.0 ? std::min(value, 1.0) : 0.0;
    SetNeedsDisplay(true);
}

void PenolithColorMixerOverlayView::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect r = Bounds();
    // Saved so that the elliptical clip does not reach later drawing.
    context->SaveState();
    context->ClipToEllipseInRect(r);
    context->SetFillColor(Faded(previousColor_, alpha));
    context->FillRect(r);
    double middle = r.size.width / 2.0;
    context->SetFillColor(Faded(nextColor_, alpha));
    context->FillRect(kit::RectMake(r.origin.x + middle, r.origin.y, r.size.width - middle, r.size.height));
    context->RestoreState();
}
