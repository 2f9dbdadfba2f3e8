/*
 * Computes drawing frames and zoom factors by plain arithmetic on the values passed in. Nothing is
 * stored, so calls may come in any order. No function applies another: a zoomed frame is not yet
 * bounded, and its scale is not held to the zoom limits.
 */
#include "canvas/PenolithViewFrameGeometry.h"

#include <algorithm>
#include <cmath>

double PenolithViewFrameGeometry_ConstrainZoom(double factor)
{
    // Tested first because comparisons with NaN are false, so the clamp would pass it through.
    if (std::isnan(factor))
        return PenolithViewMinimumZoom;
    // A zoom step that lands on a limit lands on it exactly, whatever the
    // rounding of frame width / drawable width.
    constexpr double rounding = 1e-12;
    if (std::fabs(factor - PenolithViewMaximumZoom) <= PenolithViewMaximumZoom * rounding)
        return PenolithViewMaximumZoom;
    if (std::fabs(factor - PenolithViewMinimumZoom) <= PenolithViewMinimumZoom * rounding)
        return PenolithViewMinimumZoom;
    return std::clamp(factor, PenolithViewMinimumZoom, PenolithViewMaximumZoom);
}

kit::Rect PenolithViewFrameGeometry_Constrain(kit::Rect frame, kit::Size backingSize)
{
    double margin = std::max(backingSize.width, backingSize.height) * 0.125;
    kit::Rect result = frame;
    // A view of 800 x 400 has a margin of 100, so a frame 300 wide may have x from -200 to 700.
    // One only 50 wide gets 50 to 700 and stays wholly in view.
    result.origin.x = std::max(margin - frame.size.width, std::min(frame.origin.x, backingSize.width - margin));
    result.origin.y = std::max(margin - frame.size.height, std::min(frame.origin.y, backingSize.height - margin));
    return result;
}

kit::Rect PenolithViewFrameGeometry_Zoomed(kit::Rect frame, double scale, kit::Point center, kit::Point target)
{
    // With x 100, centre and target 300 and scale 2, the new x is 300 - 2 * 200 = -100.
    return kit::RectMake(target.x - scale * (center.x - frame.origin.x), target.y - scale * (center.y - frame.origin.y),
                         frame.size.width * scale, frame.size.height * scale);
}

kit::Rect PenolithViewFrameGeometry_Fit(kit::Size drawable, kit::Size backing)
{
    if (drawable.width <= 0 || drawable.height <= 0)
        return kit::RectMake(0, 0, backing.width, backing.height);
    double rx = backing.width / drawable.width;
    double ry = backing.height / drawable.height;
    // The smaller ratio limits. A 1000 x 500 drawing in an 800 x 600 view has ratios 0.8 and 1.2,
    // giving 800 x 400 at y 100.
    if (ry > rx)
        return kit::RectMake(0, (backing.height - drawable.height * rx) * 0.5, backing.width, drawable.height * rx);
    return kit::RectMake((backing.width - drawable.width * ry) * 0.5, 0, drawable.width * ry, backing.height);
}

kit::Rect PenolithViewFrameGeometry_Default(kit::Size drawable, kit::Size backing)
{
    return kit::RectMake((backing.width - drawable.width) * 0.5, (backing.height - drawable.height) * 0.5,
                         drawable.width, drawable.height);
}

long PenolithViewFrameGeometry_EngineInteger(double value)
{
    // Converting NaN or an out-of-range double to an integer is undefined, so both are dealt with
    // before the cast.
    if (std::isnan(value))
        return 0;
    constexpr double limit = 2147483647.0;
    return static_cast<long>(std::clamp(value, -limit, limit));
}
