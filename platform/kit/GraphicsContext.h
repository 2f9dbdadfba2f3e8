// GraphicsContext: drawing with the platform's y-up semantics over a
// QPainter.
//
// Coordinates are points with the origin at the bottom left and y upwards;
// the context turns them for the painter, whose device counts from the top.
// Colours are sRGB (Color.h). The current context is a per-thread stack:
// GraphicsContext_Push makes a context current (saving the previous one) and
// GraphicsContext_Pop restores it; a view peer pushes its context around
// DrawRect, a bitmap context (BitmapContext.h) is pushed by whoever draws
// into it. The context borrows its painter, which must outlive it.
#pragma once

#include "kit/Color.h"
#include "kit/Geometry.h"

#include <QPainterPath>

class QPainter;

namespace kit {

class Image;

// How a drawn image meets what is already there.
enum class CompositeOperation {
    SourceOver, // the image over the destination
    SourceIn,   // the image times the destination's alpha (only where drawn)
};

class GraphicsContext {
public:
    // `height`: the drawing area's height in points (the flip line).
    GraphicsContext(QPainter* painter, double height);
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    QPainter* Painter() const { return painter; }
    double Height() const { return height; }

    void SetFillColor(Color color) { fill = color; }
    void SetStrokeColor(Color color) { stroke = color; }
    void SetLineWidth(double width) { lineWidth = width; }

    void FillRect(Rect rect);
    // Makes `rect` fully transparent, whatever was drawn there.
    void ClearRect(Rect rect);
    void FillEllipseInRect(Rect rect);
    void StrokeEllipseInRect(Rect rect);
    // A path of straight segments, filled (non-zero winding) or stroked and
    // then forgotten.
    void MoveTo(Point point);
    void LineTo(Point point);
    void ClosePath();
    void FillPath();
    void StrokePath();
    // Adds a closed rounded rectangle (corner radii on each axis) to the
    // path.
    void AppendRoundedRect(Rect rect, double radiusX, double radiusY);
    // A quadratic curve from the path's current point.
    void QuadCurveTo(Point control, Point end);
    // Round ends of stroked lines (true), or the toolkit's square ends
    // (false, the start).
    void SetLineCapRound(bool round) { roundCaps = round; }
    // Fills `rect` with a linear gradient from `startColor` at `start` to
    // `endColor` at `end`, each colour extended beyond its end; the
    // components are interpolated linearly in sRGB.
    void DrawLinearGradient(Color startColor, Color endColor, Point start, Point end, Rect rect);
    // Drawing state: SaveState / RestoreState bracket a clip (they nest).
    void SaveState();
    void RestoreState();
    // Limits later drawing to the ellipse inscribed in `rect`.
    void ClipToEllipseInRect(Rect rect);
    // The image upright in `rect`, scaled smoothly to it.
    void DrawImage(const Image* image, Rect rect, CompositeOperation operation = CompositeOperation::SourceOver);

private:
    void Prepare(bool filling);
    QPainter* painter;
    double height;
    Color fill = Color_MakeWhite(0.0);
    Color stroke = Color_MakeWhite(0.0);
    double lineWidth = 1.0;
    bool roundCaps = false;
    QPainterPath path;
};

void GraphicsContext_Push(GraphicsContext* context);
void GraphicsContext_Pop();
// The current context; null when none is.
GraphicsContext* GraphicsContext_Current();

} // namespace kit
