/*
 * Draws a brush-sized disc in the middle of the view. setDiameter stores the size and asks for a
 * redraw, and DrawRect has circleRect turn that size into a centred square, from which both the
 * ring and the disc are drawn.
 */
#include "panels/tools/PenolithBrushEditorSampleView.h"

#include "kit/Color.h"
#include "kit/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double SmallestDiameter = 2.0;
constexpr double RingWidth = 1.0;

} // namespace

const foundation::Class* PenolithBrushEditorSampleView::StaticClass()
{
    static const foundation::Class type("PenolithBrushEditorSampleView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithBrushEditorSampleView> PenolithBrushEditorSampleView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithBrushEditorSampleView>::Adopt(new (std::nothrow)
                                                                     PenolithBrushEditorSampleView(frame));
}

void PenolithBrushEditorSampleView::setDiameter(double value)
{
    diameter_ = value;
    SetNeedsDisplay(true);
}

// For a diameter of 20 in bounds of 100 by 100, d is 21 and the square starts at 39.5, 39.5. A
// diameter of 0 or below counts as 2, giving d = 3.
kit::Rect PenolithBrushEditorSampleView::circleRect(kit::Rect bounds, double diameter)
{
    // A diameter that is not a number would draw nothing at all.
    const double d = (std::isnan(diameter) ? SmallestDiameter : std::max(SmallestDiameter, diameter)) + 1.0;
    return kit::RectMake(bounds.origin.x + (bounds.size.width - d) / 2, bounds.origin.y + (bounds.size.height - d) / 2,
                         d, d);
}

void PenolithBrushEditorSampleView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    // Measured from the bounds, not the dirty rectangle, so a partial redraw keeps the circle in
    // place.
    const kit::Rect circle = circleRect(Bounds(), diameter_);
    context->SetStrokeColor(kit::Color_MakeWhite(1.0));
    context->SetLineWidth(RingWidth);
    context->StrokeEllipseInRect(circle);
    context->SetFillColor(kit::Color_MakeWhite(0.0));
    // At the smallest size, d = 3, this leaves a black dot 1 point across.
    context->FillEllipseInRect(kit::RectMake(circle.origin.x + 1, circle.origin.y + 1, circle.size.width - 2,
                                             circle.size.height - 2));
}
