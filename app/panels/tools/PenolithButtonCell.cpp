/*
 * Draws a check box into the current graphics context. drawImage works out the square box from the
 * frame and passes it to the on or off drawing according to the stored state, so the state must be
 * set before drawing. Without a current context nothing is drawn.
 */
#include "panels/tools/PenolithButtonCell.h"

#include "kit/GraphicsContext.h"

#include <algorithm>
#include <new>

namespace {

constexpr double CornerRadius = 1.17;
const kit::Color BoxFill = kit::Color_MakeWhite(230.0 / 255.0);

kit::Rect InsetBox(kit::Rect rect)
{
    // One point is taken off at each side, so a 14-point box shows a 12-point outline.
    return kit::RectMake(rect.origin.x + 1, rect.origin.y + 1, rect.size.width - 2, rect.size.height - 2);
}

} // namespace

const foundation::Class* PenolithButtonCell::StaticClass()
{
    static const foundation::Class type("PenolithButtonCell", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithButtonCell> PenolithButtonCell::make()
{
    return foundation::Ref<PenolithButtonCell>::Adopt(new (std::nothrow) PenolithButtonCell());
}

kit::Rect PenolithButtonCell::boxRectForFrame(kit::Rect frame)
{
    // A 100 by 20 frame gives side 15 - 1 = 14, x = 100 - 1 - 14 = 85 and y = (20 - 14) / 2 = 3.
    double side = std::min({frame.size.width, frame.size.height, 15.0}) - 1.0;
    return kit::RectMake(frame.size.width - 1.0 - side, (frame.size.height - side) / 2.0, side, side);
}

void PenolithButtonCell::drawImage(kit::Image*, kit::Rect frame, kit::View*)
{
    kit::Rect box = boxRectForFrame(frame);
    if (state_ == kit::ControlState::On)
        drawOnStateWithFrame(box);
    else
        drawOffStateWithFrame(box);
}

void PenolithButtonCell::drawOnStateWithFrame(kit::Rect rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(BoxFill);
    context->AppendRoundedRect(InsetBox(rect), CornerRadius, CornerRadius);
    context->FillPath();
    context->SetStrokeColor(kit::Color_MakeWhite(0.0));
    context->SetLineWidth(1.5);
    context->SetLineCapRound(true);
    // The offsets are fixed and do not shrink with the box. The middle point has the largest y, so
    // the mark stands upright only where y counts downwards.
    context->MoveTo(kit::PointMake(rect.origin.x + 3.5, rect.origin.y + 7));
    context->LineTo(kit::PointMake(rect.origin.x + 5.5, rect.origin.y + 9));
    context->LineTo(kit::PointMake(rect.origin.x + 9.5, rect.origin.y + 5));
    context->StrokePath();
    // The round cap and the wider line are undone so that they do not carry over into later
    // drawing in the same context.
    context->SetLineCapRound(false);
    context->SetLineWidth(1.0);
}

void PenolithButtonCell::drawOffStateWithFrame(kit::Rect rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetStrokeColor(kit::Color_MakeWhite(0.0));
    context->SetLineWidth(1.0);
    context->AppendRoundedRect(InsetBox(rect), CornerRadius, CornerRadius);
    context->StrokePath();
}
