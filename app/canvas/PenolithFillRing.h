// PenolithFillRing: the ring that answers a fill tap. It appears small on the
// tapped point and, for 0.5 s with the ease-out timing, grows to 304 points
// while fading out; then it is removed and the tap's fill runs.
//
// The ring image: for backing scale s, a picture of 304·s points a side
// holding a circle of diameter 300·s inset by 2·s, stroked 4·s wide in black
// at alpha 0.5. It is shown in an image view (axes scaled independently) on
// the canvas, from the frame (X − 25.3384, Y − 25.3384, 50.6768, 50.6768)
// at alpha 1 to (X − 152, Y − 152, 304, 304) at alpha 0, (X, Y) being the tap
// in the canvas's points, y up.
//
// The animation steps every 1/60 s on the main run loop in every mode. The
// run loop holds the ring until it ends; the completion runs once, on the
// main thread, after the ring has left the canvas. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/Image.h"
#include "kit/ImageView.h"
#include "kit/View.h"

#include <functional>

constexpr double PenolithFillRingDuration = 0.5;

foundation::Ref<kit::Image> PenolithFillRing_MakeImage(double backingScale);
kit::Rect PenolithFillRing_StartFrame(kit::Point tap);
kit::Rect PenolithFillRing_EndFrame(kit::Point tap);
// The ease-out timing: progress 0..1 of time 0..1 (control points (0, 0) and
// (0.58, 1)).
double PenolithFillRing_EaseOut(double time);

// Adds the ring to `canvas` and plays it; answers the ring's view (null, and
// the completion run at once, when it cannot be made).
foundation::Ref<kit::ImageView> PenolithFillRing_Play(kit::View* canvas, kit::Point tap, double backingScale,
                                                      std::function<void()> completion);
