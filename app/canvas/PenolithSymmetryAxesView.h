// PenolithSymmetryAxesView: the canvas's symmetry overlay and the engine's
// brush handler while symmetry is on.
//
// Three jobs:
//   - it draws its mirror axes as thin translucent lines (black, alpha 0.3,
//     1 point) through the centre of its bounds, each long enough to cross
//     the whole view;
//   - as the engine's brush handler it answers every stamp position
//     ("onRenderAtPoint:") with the position and its mirror images, through
//     PEBrushHandlerReturn before the callback returns;
//   - it mirrors a closed lasso path (modifyFillPathPoints) for the fill and
//     cutter tools, who fill or cut every image.
//
// Axes: `axes` 1 to 4 chooses the mirror lines (radians, in this order):
//   1: pi/2                      vertical               2 stamps, 2 paths
//   2: pi/2, 0                   + horizontal           4 stamps, 4 paths
//   3: pi/2, 5pi/6, -5pi/6       90, 150, 30 degrees    6 stamps, 8 paths
//   4: pi/2, 0, pi/4, -pi/4      90, 0, 45, -45 degrees 8 stamps, 16 paths
// Any other number keeps the angles the view had (none for a new view). The
// angles are kept as single-precision values, as every later computation
// uses them.
//
// Centres: stamp reflections turn about the drawing's centre on screen in
// points (the canvas's currentFrame centre, backing pixels divided by the
// main screen's backing scale), the coordinates the engine sends; path
// reflections turn about the centre of the drawing itself (drawableSize / 2
// / scale). The lists are rebuilt only by updateAxes (every draw, and the
// canvas sends it while the overlay is hidden), so they follow pan and zoom.
// A scale that is no positive number counts as 1.
//
// Clicks pass through it to the canvas, in the view tree and on screen. Main thread only; the engine
// sends onRenderAtPoint: from inside its frame, during the canvas's draw.
// The canvas owns the view (a subview it keeps); the engine retains it while
// it is the registered brush handler.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/View.h"

#include <vector>

class PenolithView;

// A reflection x' = a x + c y + tx, y' = b x + d y + ty (the platform's
// affine-transform convention).
struct PenolithAffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

kit::Point PenolithAffineTransform_Apply(const PenolithAffineTransform& transform, kit::Point point);
// `first` applied after `second`: (first o second)(p) = first(second(p)).
PenolithAffineTransform PenolithAffineTransform_Concat(const PenolithAffineTransform& first,
                                                       const PenolithAffineTransform& second);
// The reflection about the line through `center` at `angle` (radians).
PenolithAffineTransform PenolithAffineTransform_Reflection(double angle, kit::Point center);

using PenolithPath = std::vector<kit::Point>;

class PenolithSymmetryAxesView : public kit::View {
    FOUNDATION_CLASS(PenolithSymmetryAxesView)

    // Null when memory runs out.
    static foundation::Ref<PenolithSymmetryAxesView> make(kit::Rect frame);

    int axes() const { return axes_; }
    // Stored only: the next updateAxes applies it.
    void setAxes(int axes) { axes_ = axes; }
    const std::vector<double>& angles() const { return angles_; }
    const std::vector<PenolithAffineTransform>& matrices() const { return matrices_; }
    const std::vector<PenolithAffineTransform>& fillMatrices() const { return fillMatrices_; }

    // Rebuilds both transform lists from `axes` and the shared canvas's
    // current frame and drawable size (zero without a canvas).
    void updateAxes();
    void addTransformationMatrixForAngle(double angle);

    // The stamp position and its images, in the order p, M0 p, M1 p, M1 M0 p,
    // M2 p, M2 M0 p, ... (2 per transform); the position alone while there
    // is no transform.
    std::vector<kit::Point> positionsForPoint(kit::Point point) const;
    // Engine callback: `arguments` is an array whose first element is a data
    // object of two 32-bit floats. Answers with PEBrushHandlerReturn; input
    // it cannot read is logged and answered with nothing (the engine then
    // stamps at the position alone).
    void onRenderAtPoint(foundation::Object* arguments);

    // The given closed path first, then, for each fill transform in order,
    // the image of every path held so far with its points in reverse order
    // (a reflection turns a path over; the reversal keeps every image's
    // winding the given path's). 2^n paths for n transforms.
    std::vector<PenolithPath> modifyFillPathPoints(const PenolithPath& path) const;

    void DrawRect(kit::Rect dirtyRect) override;
    // One axis through the centre of `rect` at `angle`, from the current
    // graphics context (nothing without one).
    void drawAxisWithAngle(double angle, kit::Rect rect);

private:
    explicit PenolithSymmetryAxesView(kit::Rect frame) : kit::View(frame) { SetPassesPointerThrough(true); }
    // How many positions positionsForPoint gives, and each of them in its
    // order, without collecting them.
    size_t positionCount() const;
    template <class Visit>
    void forEachPosition(kit::Point point, Visit visit) const;

    int axes_ = 0;
    std::vector<double> angles_;
    std::vector<PenolithAffineTransform> matrices_;
    std::vector<PenolithAffineTransform> fillMatrices_;
};

// The paths a fill or cut of the lasso `path` covers on `canvas`: the
// images modifyFillPathPoints gives while the canvas's symmetry is on and
// its brush handler is the axes view, else the path alone (also without a
// canvas).
std::vector<PenolithPath> PenolithSymmetryAxesView_FillPathsForCanvas(PenolithView* canvas,
                                                                      const PenolithPath& path);
