/*
 * Draws shapes, paths, gradients and images through a borrowed painter whose y axis the
 * constructor turns upwards. Colours, line width and cap style wait in the context until Prepare
 * puts them on the painter for an ellipse or a path, while rectangle fills pass their brush
 * directly. Path calls gather segments until FillPath or StrokePath draws them and empties the
 * path. The per-thread stack holds plain pointers, so pushes and pops must pair up and a context
 * must outlive its time there.
 */
#include "kit/GraphicsContext.h"

#include "kit/Image.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace kit {

namespace {

thread_local std::vector<GraphicsContext*> contextStack;

QRectF ToQRect(Rect r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }

} // namespace

GraphicsContext::GraphicsContext(QPainter* painter, double height) : painter(painter), height(height)
{
    // Flip once: y up from the bottom edge.
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The scale applies to a point first, then the translation: at height 100, y 30 becomes -30
    // and then 70 from the top. The painter keeps this transform, so a second context on it would
    // flip again.
    painter->translate(0.0, height);
    painter->scale(1.0, -1.0);
}

// Sets both pen and brush each time, since one left from an earlier shape would outline a fill or
// fill a stroke.
void GraphicsContext::Prepare(bool filling)
{
    if (filling) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Color_ToQColor(fill));
    } else {
        QPen pen(Color_ToQColor(stroke));
        pen.setWidthF(lineWidth);
        if (roundCaps)
            pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
    }
}

void GraphicsContext::FillRect(Rect rect)
{
    painter->fillRect(ToQRect(RectStandardize(rect)), Color_ToQColor(fill));
}

void GraphicsContext::ClearRect(Rect rect)
{
    painter->save();
    // Painting a transparent colour in the normal mode would change nothing; Clear overwrites what
    // is there. The surrounding save and restore keep later drawing from erasing as well.
    painter->setCompositionMode(QPainter::CompositionMode_Clear);
    painter->fillRect(ToQRect(RectStandardize(rect)), Qt::transparent);
    painter->restore();
}

void GraphicsContext::FillEllipseInRect(Rect rect)
{
    Prepare(true);
    painter->drawEllipse(ToQRect(RectStandardize(rect)));
}

void GraphicsContext::StrokeEllipseInRect(Rect rect)
{
    Prepare(false);
    painter->drawEllipse(ToQRect(RectStandardize(rect)));
}

void GraphicsContext::MoveTo(Point p) { path.moveTo(p.x, p.y); }

void GraphicsContext::LineTo(Point p) { path.lineTo(p.x, p.y); }

void GraphicsContext::ClosePath() { path.closeSubpath(); }

void GraphicsContext::FillPath()
{
    Prepare(true);
    // Needed at each fill, because the fresh path assigned after drawing starts with the odd-even
    // rule.
    path.setFillRule(Qt::WindingFill);
    painter->drawPath(path);
    path = QPainterPath();
}

void GraphicsContext::StrokePath()
{
    Prepare(false);
    painter->drawPath(path);
    path = QPainterPath();
}

void GraphicsContext::AppendRoundedRect(Rect rect, double radiusX, double radiusY)
{
    path.addRoundedRect(ToQRect(RectStandardize(rect)), radiusX, radiusY);
}

void GraphicsContext::QuadCurveTo(Point control, Point end) { path.quadTo(control.x, control.y, end.x, end.y); }

void GraphicsContext::DrawLinearGradient(Color startColor, Color endColor, Point start, Point end, Rect rect)
{
    QLinearGradient gradient(start.x, start.y, end.x, end.y);
    gradient.setColorAt(0.0, Color_ToQColor(startColor));
    gradient.setColorAt(1.0, Color_ToQColor(endColor));
    gradient.setSpread(QGradient::PadSpread);
    painter->fillRect(ToQRect(RectStandardize(rect)), QBrush(gradient));
}

// Covers the painter's state only: the context's colours, line width, cap style and path pass
// through a save and restore unchanged.
void GraphicsContext::SaveState() { painter->save(); }

void GraphicsContext::RestoreState() { painter->restore(); }

void GraphicsContext::ClipToEllipseInRect(Rect rect)
{
    QPainterPath ellipse;
    ellipse.addEllipse(ToQRect(RectStandardize(rect)));
    // Narrows the clip already in force, so a nested clip cannot widen an outer one.
    painter->setClipPath(ellipse, Qt::IntersectClip);
}

void GraphicsContext::DrawImage(const Image* image, Rect rect, CompositeOperation operation)
{
    if (!image)
        return;
    Rect r = RectStandardize(rect);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setCompositionMode(operation == CompositeOperation::SourceIn ? QPainter::CompositionMode_SourceIn
                                                                          : QPainter::CompositionMode_SourceOver);
    // The painter counts y upwards: turn the image's rows back for it.
    painter->translate(r.origin.x, r.origin.y + r.size.height);
    // For a rect at y 20 with height 50, the image's top row lands at y 70 and its bottom edge at
    // y 20.
    painter->scale(1.0, -1.0);
    painter->drawImage(QRectF(0.0, 0.0, r.size.width, r.size.height), image->Pixels());
    painter->restore();
}

void GraphicsContext_Push(GraphicsContext* context) { contextStack.push_back(context); }

void GraphicsContext_Pop()
{
    // A pop on an empty stack does nothing.
    if (!contextStack.empty())
        contextStack.pop_back();
}

GraphicsContext* GraphicsContext_Current() { return contextStack.empty() ? nullptr : contextStack.back(); }

} // namespace kit
