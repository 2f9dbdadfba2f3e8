// Strokes a person draws on the canvas with the mouse: the shapes the
// scenarios draw, and a stroke drawn and waited for until the canvas shows
// it.
#pragma once

#include "acceptance/AcceptanceHarness.h"

#include <QImage>

#include <string>
#include <vector>

namespace acceptance {

// A scribble filling the square of half side `half` around (x, y), as
// fractions of the canvas: seven rows, back and forth.
std::vector<StrokePoint> Acceptance_Scribble(double x, double y, double half);

// A closed ring of `steps` points around (x, y), its radius `r` a fraction
// of the height of `canvas` (so that it is round on screen); the last points
// go over the first again.
std::vector<StrokePoint> Acceptance_Ring(const QImage& canvas, double x, double y, double r, int steps = 60);

// Draws a mouse stroke through `points` over the canvas that showed
// `before` and waits until at least `pixels` of its pixels differ from it (a
// wait that runs out fails the test, naming `what`); answers the canvas once
// settled, or a null image when it never changed.
QImage Acceptance_DrawStroke(User& user, const QImage& before, const std::vector<StrokePoint>& points,
                             const std::string& what, int pixels = 20);

} // namespace acceptance
