/*
 * Turns a press, its drags and the release into a dashed rectangle and one delegate call. The
 * press stores the start point, each drag rebuilds the rectangle and its path from that point, and
 * the release reports the result. Two separate flags are at work: marqueeHidden gates the drawing,
 * while the view's own hidden state, set in pathForPosition, decides which delegate call MouseUp
 * makes.
 */
#include "canvas/PenolithZoomMarqueeView.h"

#include "kit/GraphicsContext.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <new>

using foundation::Ref;

namespace {

constexpr double SmallestMarquee = 5.0;

} // namespace

const foundation::Class* PenolithZoomMarqueeView::StaticClass()
{
    static const foundation::Class type("PenolithZoomMarqueeView", kit::View::StaticClass(), {});
    return &type;
}

Ref<PenolithZoomMarqueeView> PenolithZoomMarqueeView::make(kit::Rect frame)
{
    Ref<PenolithZoomMarqueeView> view =
        Ref<PenolithZoomMarqueeView>::Adopt(new (std::nothrow) PenolithZoomMarqueeView(frame));
    if (view)
        view->awakeFromNib();
    return view;
}

void PenolithZoomMarqueeView::awakeFromNib()
{
    marqueePath_ = nullptr;
    marqueeHidden = true;
}

void PenolithZoomMarqueeView::MouseDown(kit::Event* event)
{
    // DrawRect needs a path as well as a shown layer, so dropping the old path keeps the last
    // rectangle off the screen until the first drag.
    marqueePath_ = nullptr;
    marqueeHidden = false;
    if (event)
        mouseMoveStart_ = ConvertPointFromView(event->LocationInWindow(), nullptr);
}

void PenolithZoomMarqueeView::MouseDragged(kit::Event* event)
{
    if (!event)
        return;
    marqueePath_ = pathForPosition(ConvertPointFromView(event->LocationInWindow(), nullptr));
    SetNeedsDisplay(true);
}

Ref<PenolithBezierPath> PenolithZoomMarqueeView::pathForPosition(kit::Point point)
{
    // The size keeps its sign: a press at (100, 100) dragged to (60, 130) gives the size (-40,
    // 30), standardized to 40 x 30 only for the test below. A drag of 40 x 2 is not small, since
    // both sides must fall short.
    marqueeRect_ = kit::RectMake(mouseMoveStart_.x, mouseMoveStart_.y, point.x - mouseMoveStart_.x,
                                 point.y - mouseMoveStart_.y);
    kit::Rect standard = kit::RectStandardize(marqueeRect_);
    // A size that is no number counts as small.
    bool small = !(standard.size.width >= SmallestMarquee) && !(standard.size.height >= SmallestMarquee);
    SetHidden(small);
    QPainterPath outline;
    outline.moveTo(marqueeRect_.origin.x, marqueeRect_.origin.y);
    outline.lineTo(marqueeRect_.origin.x + marqueeRect_.size.width, marqueeRect_.origin.y);
    outline.lineTo(marqueeRect_.origin.x + marqueeRect_.size.width, marqueeRect_.origin.y + marqueeRect_.size.height);
    outline.lineTo(marqueeRect_.origin.x, marqueeRect_.origin.y + marqueeRect_.size.height);
    outline.closeSubpath();
    return PenolithBezierPath::Make(std::move(outline));
}

void PenolithZoomMarqueeView::MouseUp(kit::Event* event)
{
    marqueeHidden = true;
    SetNeedsDisplay(true);
    // Without a delegate the previous answer stays in handled.
    if (!delegate_)
        return;
    if (IsHidden())
        handled = delegate_->marqueeCancelledWithEvent(event);
    else
        handled = delegate_->marqueeRectDrawn(marqueeRect_);
}

void PenolithZoomMarqueeView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter || marqueeHidden || !marqueePath_)
        return;
    // The context's painter counts y upwards, as the path does.
    painter->save();
    QPen pen(kit::Color_ToQColor(kit::Color_MakeWhite(0.0)));
    pen.setWidthF(1.0);
    // Qt counts dashes in pen widths, so at width 1 these are 2 points each. Flat caps keep them
    // so; square caps would add half a width at both ends and make it 3 and 1.
    pen.setDashPattern({2.0, 2.0});
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(marqueePath_->Outline());
    painter->restore();
}
