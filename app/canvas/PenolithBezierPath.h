// PenolithBezierPath: a drawable outline in the kit's y-up points, and its
// rotation about a point (the spinner of the activity indicator turns its
// line shape this way). An outline handed to the marching ants is in their
// path space instead (y downwards, PenolithMarchingAntsView.h).
//
// Immutable once made; a rotation answers a new path, or the same object for
// an angle of exactly 0. Rotations are counter-clockwise for positive angles
// (y up). Reference-counted; callers hold Refs.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"

#include <QPainterPath>
#include <QTransform>

namespace kit {
class GraphicsContext;
}

class PenolithBezierPath final : public foundation::Object {
    FOUNDATION_CLASS(PenolithBezierPath)

    // Null when memory runs out.
    static foundation::Ref<PenolithBezierPath> Make(QPainterPath outline);
    // A closed rectangle: a move to the origin, then lines along the x side
    // first, back to the origin.
    static foundation::Ref<PenolithBezierPath> MakeRect(kit::Rect rect);
    static foundation::Ref<PenolithBezierPath> MakeRoundedRect(kit::Rect rect, double radiusX, double radiusY);

    const QPainterPath& Outline() const { return outline; }
    kit::Rect Bounds() const;
    bool ContainsPoint(kit::Point point) const { return outline.contains(QPointF(point.x, point.y)); }

    // Fills the path (non-zero winding) with the colour into the context.
    void Fill(kit::GraphicsContext* context, kit::Color color) const;

private:
    explicit PenolithBezierPath(QPainterPath outline) : outline(std::move(outline)) {}
    const QPainterPath outline;
};

// The transform that translates by the point, rotates by the angle (radians)
// and translates back: a rotation about the point.
QTransform PenolithBezierPath_RotationTransform(float angle, kit::Point point);
// The path itself for an angle of exactly 0, else a rotated copy about the point.
foundation::Ref<PenolithBezierPath> PenolithBezierPath_Rotated(PenolithBezierPath* path, float angle,
                                                               kit::Point point);
// The same about the centre of the path's bounds.
foundation::Ref<PenolithBezierPath> PenolithBezierPath_Rotated(PenolithBezierPath* path, float angle);
