// The sticker's gestures: the one-finger drag, the handle drag that scales
// and turns it, and the two-finger pinch.
#include "renderer/Sticker.h"

#include <cmath>

namespace {

// The same angle serves twice: a handle drag must pass it before the sticker starts to turn, and a
// resulting rotation this close to a whole turn becomes 0.
constexpr float kDeadZone = 0.04363323129985f;    // 2.5 degrees
constexpr float kNearFullTurn = 6.23955207587974f; // 360 - 2.5 degrees
constexpr float kFullTurn = 6.28318530717959f;
constexpr float kPinchMinimum = 0.001f;
// Below this length a point has no usable direction.
constexpr float kTiny = 1e-6f;

float Length(Point p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

bool Finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The unit direction of a local point; at the centre, where it has none,
// the direction of the handle corner (or +x for a collapsed sticker), so
// that a touch there never yields NaN.
Point Direction(Point local)
{
    float d = Length(local);
    if (d > kTiny && std::isfinite(d))
        return PointMake(local.x / d, local.y / d);
    const Sticker* s = currentSticker;
    Point corner = PointMake(static_cast<float>(s->width) * s->scale.x, static_cast<float>(s->height) * s->scale.y);
    float c = Length(corner);
    if (c > kTiny && std::isfinite(c))
        return PointMake(corner.x / c, corner.y / c);
    return PointMake(1.0f, 0.0f);
}

// Into [0, 2 pi), then 0 within the dead zone of a whole turn.
float SnappedRotation(float rotation)
{
    if (!std::isfinite(rotation))
        return 0.0f;
    rotation = std::fmod(rotation, kFullTurn);
    // fmod keeps the sign of its input, so -0.1 is still -0.1 here and becomes about 6.183.
    if (rotation < 0.0f)
        rotation += kFullTurn;
    // Adding a full turn to a tiny negative value can round to exactly kFullTurn in float, which
    // the range excludes.
    if (rotation >= kFullTurn)
        rotation -= kFullTurn;
    if (rotation < kDeadZone || rotation > kNearFullTurn)
        return 0.0f;
    return rotation;
}

// Step 3 of a first touch on the handle: the drag begins at `local` with
// the current scale and rotation.
void BeginHandleDrag(Sticker* s, Point local)
{
    float gx = static_cast<float>(s->width) * s->scale.x / 2.0f - local.x;
    float gy = static_cast<float>(s->height) * s->scale.y / 2.0f - local.y;
    Point u = Direction(local);
    Point v = PointMake(-u.y, u.x);
    // From here touchPoint is a local point, and Sticker_ScaleToPoint leaves it where the drag
    // began because it measures every move from there.
    s->touchPoint = local;
    s->rotationUnlocked = false;
    s->beginScale = s->scale;
    s->beginRotation = s->rotation;
    // The gap from the touch to the corner, split along the touch direction u and its
    // perpendicular v. Touch (30, 40) and corner (50, 50) give the gap (20, 10), u (0.6, 0.8), v
    // (-0.8, 0.6) and the offset (20, -10). Sticker_ScalingTransformPoint adds it back and lands
    // on the corner, so the drag starts without a jump.
    s->handleOffset = PointMake(gx * u.x + gy * u.y, gx * v.x + gy * v.y);
}

void Dispatch(Point point)
{
    Sticker* s = currentSticker;
    // The pinch is tested first, so during one the first finger's moves feed it, with the second
    // finger taken at its last known place.
    if (s->pinching)
        Sticker_Pinching(point, s->otherTouchPoint);
    else if (s->scalingByHandle)
        Sticker_ScaleToPoint(point);
    else
        Sticker_MoveToPoint(point);
}

void ScaleUniformly(Sticker* s, Point h, Point o)
{
    float t = std::atan2(o.y, o.x) - std::atan2(h.y, h.x);
    // With a begin rotation of 1.0, a turn of 0.03 leaves it at 1.0, while 0.05 gives 1.05 and
    // unlocks. From then on even 0.02 gives 1.02, until a new drag begins.
    if (!s->rotationUnlocked) {
        if (std::fabs(t) < kDeadZone)
            t = 0.0f;
        else
            s->rotationUnlocked = true;
    }
    s->rotation = SnappedRotation(s->beginRotation + t);
    Point handle = Sticker_HandleSize();
    float width = static_cast<float>(s->width);
    float height = static_cast<float>(s->height);
    float b = Length(o) / Length(h);
    // Raises b when the sticker would become narrower than the handle, but not past scale 1. Width
    // 100, handle 20, begin scale 0.5 and b 0.2 would give a width of 10, so b becomes 0.4 and the
    // width 20.
    if (handle.x > width * s->beginScale.x * b && s->beginScale.x * b < 1.0f)
        b = std::fmin(handle.x / width, 1.0f) / s->beginScale.x;
    // Works on the b already raised for the width. With positive scales it can only raise b
    // further, so the width limit still holds.
    if (handle.y > height * s->beginScale.y * b && s->beginScale.y * b < 1.0f)
        b = std::fmin(handle.y / height, 1.0f) / s->beginScale.y;
    Point scale = PointMake(s->beginScale.x * b, s->beginScale.y * b);
    if (Finite(scale))
        s->scale = scale;
}

void Stretch(Sticker* s, Point h, Point o)
{
    Point handle = Sticker_HandleSize();
    float width = static_cast<float>(s->width);
    float height = static_cast<float>(s->height);
    Point scale = s->scale;
    // An axis on which the begin corner has no extent cannot be stretched.
    if (std::fabs(h.x) > kTiny)
        scale.x = s->beginScale.x * o.x / h.x;
    if (std::fabs(h.y) > kTiny)
        scale.y = s->beginScale.y * o.y / h.y;
    // With a handle of positive size, a finger dragged past the centre gives a negative scale that
    // ends here too, so the sticker is not mirrored. Unlike the uniform case, the limit may exceed
    // scale 1: width 10 under a handle of 20 gives 2.
    if (width > 0.0f && handle.x > width * scale.x)
        scale.x = handle.x / width;
    if (height > 0.0f && handle.y > height * scale.y)
        scale.y = handle.y / height;
    if (Finite(scale))
        s->scale = scale;
}

} // namespace

void Sticker_SetHomoteticScale(bool homotetic)
{
    Sticker* s = currentSticker;
    s->homoteticScale = homotetic;
    // Restarts a running drag from the finger's latest position and the present transform.
    // Measured from the old start, the new mode would make the sticker jump.
    if (s->scalingByHandle)
        BeginHandleDrag(s, Sticker_LocalPoint(s->currentTouchPoint, s->rotation));
}

void Sticker_TouchBegan(Point point)
{
    Sticker* s = currentSticker;
    s->touchPoint = s->currentTouchPoint = point;
    Point l = Sticker_LocalPoint(point, s->rotation);
    Point handle = Sticker_HandleSize();
    float gx = static_cast<float>(s->width) * s->scale.x / 2.0f - l.x;
    float gy = static_cast<float>(s->height) * s->scale.y / 2.0f - l.y;
    // The handle is a box centred on the corner at +x, +y. For a scaled width of 200 and a handle
    // 40 wide, local x from 80 to 120 hits it.
    s->scalingByHandle = std::fabs(gx) <= handle.x / 2.0f && std::fabs(gy) <= handle.y / 2.0f;
    if (s->scalingByHandle)
        BeginHandleDrag(s, l);
    s->hasFirstTouch = true;
}

void Sticker_TouchMoved(Point point)
{
    // The unconverted point is kept beside touchPoint so that Sticker_SetHomoteticScale can
    // restart a drag from it.
    currentSticker->currentTouchPoint = point;
    Dispatch(point);
}

void Sticker_TouchEnded(Point point)
{
    // The last point is applied before the flags are cleared, because Dispatch chooses the gesture
    // by them.
    Dispatch(point);
    Sticker* s = currentSticker;
    s->scalingByHandle = false;
    s->pinching = false;
    s->hasFirstTouch = false;
}

bool Sticker_HasFirstTouch()
{
    return currentSticker && currentSticker->hasFirstTouch;
}

void Sticker_MoveToPoint(Point point)
{
    Sticker* s = currentSticker;
    Point d = PointMake(point.x - s->touchPoint.x, point.y - s->touchPoint.y);
    // A touch that has not moved at all leaves canCancel as it was; scaling and pinching clear it
    // unconditionally.
    if (s->canCancel && (d.x != 0.0f || d.y != 0.0f))
        s->canCancel = false;
    s->touchPoint = point;
    s->position.x += d.x;
    s->position.y += d.y;
}

Point Sticker_ScalingTransformPoint(Point local)
{
    const Sticker* s = currentSticker;
    Point u = Direction(local);
    Point v = PointMake(-u.y, u.x);
    return PointMake(local.x + s->handleOffset.x * u.x + s->handleOffset.y * v.x,
                     local.y + s->handleOffset.x * u.y + s->handleOffset.y * v.y);
}

void Sticker_ScaleToPoint(Point point)
{
    Sticker* s = currentSticker;
    s->canCancel = false;
    s->pixelExact = false;
    Point h = Sticker_ScalingTransformPoint(s->touchPoint);
    // Converted with the begin rotation, not the current one, so that the angle between h and o is
    // the whole turn since the drag began.
    Point q = Sticker_LocalPoint(point, s->beginRotation);
    Point o = Sticker_ScalingTransformPoint(q);
    // A begin corner on the centre gives no ratio and no angle: keep the
    // begin transform rather than make it NaN or infinite.
    if (!(Length(h) > kTiny) || !Finite(h) || !Finite(o))
        return;
    if (s->homoteticScale)
        ScaleUniformly(s, h, o);
    else
        Stretch(s, h, o);
}

void Sticker_OtherTouchBegan(Point point)
{
    Sticker* s = currentSticker;
    Point c = PointMake(s->touchPoint.x - point.x, s->touchPoint.y - point.y);
    float d = Length(c);
    // Written as a negation so that NaN is refused too. A refused touch starts no pinch, and an
    // accepted one guarantees a nonzero divisor in Sticker_Pinching.
    if (!(d > kPinchMinimum) || !std::isfinite(d))
        return;
    s->pinching = true;
    s->otherTouchPoint = point;
    s->pinchDirection = PointMake(c.x / d, c.y / d);
    s->pinchDistance = d;
    s->beginScale = s->scale;
    s->beginRotation = s->rotation;
}

void Sticker_OtherTouchMoved(Point point)
{
    Sticker* s = currentSticker;
    if (s->pinching)
        Sticker_Pinching(s->touchPoint, point);
}

void Sticker_OtherTouchEnded(Point point)
{
    Sticker* s = currentSticker;
    if (s->pinching)
        Sticker_Pinching(s->touchPoint, point);
    s->pinching = false;
}

void Sticker_Pinching(Point first, Point second)
{
    Sticker* s = currentSticker;
    s->canCancel = false;
    s->pixelExact = false;
    Point g = PointMake(first.x - second.x, first.y - second.y);
    float o = Length(g);
    // Fingers on one spot would collapse the sticker to nothing.
    Point scale = PointMake(s->beginScale.x * (o / s->pinchDistance), s->beginScale.y * (o / s->pinchDistance));
    if (o > 0.0f && Finite(scale))
        s->scale = scale;
    if (o > kPinchMinimum) {
        float t = s->pinchDirection.x;
        float u = s->pinchDirection.y;
        float gx = g.x / o;
        float gy = g.y / o;
        // The atan2 of the cross and dot products is the signed angle from the begin direction:
        // (1, 0) to (0, 1) gives a quarter turn.
        s->rotation = SnappedRotation(s->beginRotation + std::atan2(t * gy - u * gx, t * gx + u * gy));
    }
    Point now = PointMake((first.x + second.x) / 2.0f, (first.y + second.y) / 2.0f);
    Point before = PointMake((s->touchPoint.x + s->otherTouchPoint.x) / 2.0f,
                             (s->touchPoint.y + s->otherTouchPoint.y) / 2.0f);
    // Position follows the midpoint step by step, while scale and rotation are measured from the
    // pinch's begin. One finger moving by 10 shifts the sticker by 5.
    s->position.x += now.x - before.x;
    s->position.y += now.y - before.y;
    s->touchPoint = first;
    s->otherTouchPoint = second;
}
