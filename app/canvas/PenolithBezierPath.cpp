/*
 * Wraps a Qt painter path as a reference-counted shape that can be filled, measured and rotated.
 * The rectangle factories build a local outline and move it into Make, which does the allocation.
 * Rotation maps the stored outline through a transform and passes the result to Make, so the
 * source shape is not altered and can be shared between holders.
 */
#include "canvas/PenolithBezierPath.h"

#include "kit/GraphicsContext.h"

#include <QPainter>

#include <new>

using foundation::Ref;

const foundation::Class* PenolithBezierPath::StaticClass()
{
    static const foundation::Class type("PenolithBezierPath", foundation::Object::StaticClass(), {});
    return &type;
}

Ref<PenolithBezierPath> PenolithBezierPath::Make(QPainterPath outline)
{
    return Ref<PenolithBezierPath>::Adopt(new (std::nothrow) PenolithBezierPath(std::move(outline)));
}

Ref<PenolithBezierPath> PenolithBezierPath::MakeRect(kit::Rect rect)
{
    QPainterPath outline;
    outline.addRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
    return Make(std::move(outline));
}

Ref<PenolithBezierPath> PenolithBezierPath::MakeRoundedRect(kit::Rect rect, double radiusX, double radiusY)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), radiusX,
                           radiusY);
    return Make(std::move(outline));
}

kit::Rect PenolithBezierPath::Bounds() const
{
    QRectF bounds = outline.boundingRect();
    return kit::RectMake(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

void PenolithBezierPath::Fill(kit::GraphicsContext* context, kit::Color color) const
{
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return;
    // The context's painter already counts y upwards, as the path does.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath filled = outline;
    // The rule is set on a copy because the stored outline is const. Winding keeps overlapping
    // subpaths of the same direction solid, where Qt's default odd-even rule would leave holes.
    filled.setFillRule(Qt::WindingFill);
    painter->fillPath(filled, kit::Color_ToQColor(color));
    painter->restore();
}

QTransform PenolithBezierPath_RotationTransform(float angle, kit::Point point)
{
    QTransform transform;
    // Qt applies the last call to a point first: the pivot goes to the origin, the turn follows,
    // then the move back. A quarter turn about (10, 10) takes (12, 10) through (2, 0) and (0, 2)
    // to (10, 12).
    transform.translate(point.x, point.y);
    transform.rotateRadians(angle);
    transform.translate(-point.x, -point.y);
    return transform;
}

Ref<PenolithBezierPath> PenolithBezierPath_Rotated(PenolithBezierPath* path, float angle, kit::Point point)
{
    if (!path)
        return nullptr;
    // Sharing the object is enough here, since its outline cannot change; the caller gets a
    // further reference.
    if (angle == 0.0f)
        return Ref<PenolithBezierPath>::Retain(path);
    return PenolithBezierPath::Make(PenolithBezierPath_RotationTransform(angle, point).map(path->Outline()));
}

Ref<PenolithBezierPath> PenolithBezierPath_Rotated(PenolithBezierPath* path, float angle)
{
    if (!path)
        return nullptr;
    kit::Rect bounds = path->Bounds();
    return PenolithBezierPath_Rotated(path, angle, kit::PointMake(kit::RectMidX(bounds), kit::RectMidY(bounds)));
}
