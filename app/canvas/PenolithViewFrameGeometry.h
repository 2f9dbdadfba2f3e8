// PenolithViewFrameGeometry: the arithmetic of the canvas's drawing frame
// (where the drawing lies in the view, in backing pixels, origin at the top
// left, y downwards), apart from the view so that it is tested alone.
//
//   zoom limits 0.1 .. 8 (frame width / drawable width)
//   move boundary: an eighth of the view's larger side stays covered by the
//   drawing along each axis (all of it when the drawing is smaller)
#pragma once

#include "kit/Geometry.h"

constexpr double PenolithViewMinimumZoom = 0.1;
constexpr double PenolithViewMaximumZoom = 8.0;
constexpr double PenolithViewZoomInStep = 1.25;
constexpr double PenolithViewZoomOutStep = 0.8;

// The factor clamped to the zoom limits; a factor within rounding (a
// relative 1e-12) of a limit is that limit, and one that is not a number
// reads as the minimum.
double PenolithViewFrameGeometry_ConstrainZoom(double factor);
// `frame` moved so that it keeps at least the boundary in a view of
// `backingSize`; the size is kept. The minimum is applied first, then the
// maximum.
kit::Rect PenolithViewFrameGeometry_Constrain(kit::Rect frame, kit::Size backingSize);
// `frame` scaled by `scale` about `center`, the point under `center` moved
// to `target` (the centre itself for a plain zoom).
kit::Rect PenolithViewFrameGeometry_Zoomed(kit::Rect frame, double scale, kit::Point center, kit::Point target);
// The drawing fitted to the view along its limiting side, centred along the
// other, without margin. A zero drawable size gives the view's rectangle.
kit::Rect PenolithViewFrameGeometry_Fit(kit::Size drawableSize, kit::Size backingSize);
// The centred frame of one drawing pixel per backing pixel.
kit::Rect PenolithViewFrameGeometry_Default(kit::Size drawableSize, kit::Size backingSize);
// A frame value as the engine takes it: truncated towards zero, and kept
// within what a 32-bit integer holds (non-numbers read as 0).
long PenolithViewFrameGeometry_EngineInteger(double value);
