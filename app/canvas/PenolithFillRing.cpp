/*
 * Draws the ring picture once and animates it by resizing and fading an image view, so nothing is
 * redrawn per frame. PenolithFillRing_Play builds the view and starts a repeating timer. Each tick
 * turns the elapsed clock time into eased progress, and that one value drives both the frame and
 * the alpha. The last tick stops the timer, removes the view and then calls the completion.
 */
#include "canvas/PenolithFillRing.h"

#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <memory>

using foundation::Ref;

namespace {

constexpr double RingSide = 304.0;
constexpr double StartSide = 50.6768;
constexpr double StepInterval = 1.0 / 60.0;

double Mix(double from, double to, double progress) { return from + (to - from) * progress; }

kit::Rect MixRect(kit::Rect from, kit::Rect to, double progress)
{
    return kit::RectMake(Mix(from.origin.x, to.origin.x, progress), Mix(from.origin.y, to.origin.y, progress),
                         Mix(from.size.width, to.size.width, progress),
                         Mix(from.size.height, to.size.height, progress));
}

// A cubic from (0, 0) to (1, 1) with the control points (0, 0), (x2, y2).
double BezierCoordinate(double u, double second) { return 3 * (1 - u) * u * u * second + u * u * u; }

} // namespace

Ref<kit::Image> PenolithFillRing_MakeImage(double s)
{
    // Written as a negated comparison so that NaN, like zero and negative scales, falls back to 1.
    if (!(s > 0) || !std::isfinite(s))
        s = 1.0;
    int side = static_cast<int>(std::lround(RingSide * s));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(side, side);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->SetStrokeColor(kit::Color_MakeWhite(0.0, 0.5));
    context->SetLineWidth(4 * s);
    // The stroke is centred on its path, so the 2·s inset leaves room for the outer half of the
    // 4·s line: it reaches 0 on one side and 304·s on the other, just inside the bitmap.
    context->StrokeEllipseInRect(kit::RectMake(2 * s, 2 * s, 300 * s, 300 * s));
    return bitmap->MakeImage(kit::SizeMake(side, side));
}

kit::Rect PenolithFillRing_StartFrame(kit::Point tap)
{
    return kit::RectMake(tap.x - StartSide / 2, tap.y - StartSide / 2, StartSide, StartSide);
}

kit::Rect PenolithFillRing_EndFrame(kit::Point tap)
{
    return kit::RectMake(tap.x - RingSide / 2, tap.y - RingSide / 2, RingSide, RingSide);
}

double PenolithFillRing_EaseOut(double time)
{
    if (!(time > 0))
        return 0.0;
    if (time >= 1)
        return 1.0;
    // x(u) rises monotonically: find u with x(u) = time by halving.
    double low = 0.0, high = 1.0;
    // Sixty halvings shrink the interval to about the limit of a double, and the fixed count
    // guarantees an end.
    for (int i = 0; i < 60; ++i) {
        double u = (low + high) / 2;
        if (BezierCoordinate(u, 0.58) < time)
            low = u;
        else
            high = u;
    }
    // The same u gives y on the curve: time 0.5 leads to u of about 0.626 and a progress of about
    // 0.685, so the ring is past halfway at half time.
    return BezierCoordinate((low + high) / 2, 1.0);
}

Ref<kit::ImageView> PenolithFillRing_Play(kit::View* canvas, kit::Point tap, double backingScale,
                                          std::function<void()> completion)
{
    Ref<kit::Image> image = PenolithFillRing_MakeImage(backingScale);
    Ref<kit::ImageView> ring = image ? foundation::MakeRef<kit::ImageView>(kit::RectMake(0, 0, RingSide, RingSide))
                                     : nullptr;
    if (!ring) {
        // On this path the completion runs before the function returns, so a caller must not count
        // on having the view first.
        if (completion)
            completion();
        return nullptr;
    }
    ring->SetImage(image.Get());
    ring->SetFrame(PenolithFillRing_StartFrame(tap));
    if (canvas)
        canvas->AddSubview(ring.Get());
    const kit::Rect from = PenolithFillRing_StartFrame(tap);
    const kit::Rect to = PenolithFillRing_EndFrame(tap);
    const double start = kit::Clock_Now();
    kit::Timer::Schedule(
        StepInterval, true,
        [ring, from, to, start, completion](kit::Timer* timer) {
            // Progress comes from the clock and not from a tick count, so late ticks skip ahead
            // and don't stretch the animation.
            double elapsed = (kit::Clock_Now() - start) / PenolithFillRingDuration;
            // Steps of a sixtieth may land a hair short of the end.
            bool done = elapsed >= 1.0 - 1e-9;
            double progress = done ? 1.0 : PenolithFillRing_EaseOut(elapsed);
            ring->SetFrame(MixRect(from, to, progress));
            ring->SetAlphaValue(1.0 - progress);
            if (!done)
                return;
            // Stopping the timer before the completion keeps a further tick from running it a
            // second time.
            timer->Invalidate();
            ring->RemoveFromSuperview();
            if (completion)
                completion();
        },
        kit::RunLoopCommonModes);
    return ring;
}
