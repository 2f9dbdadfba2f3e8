// TouchInput: the touch, pen and tap entry points and the state they leave
// for the frame.
//
// The entry points draw nothing. A touch-began decides whether the touch
// drags the sticker (or the text object) or draws; a drawing touch makes the
// stroke's point arrays, begins the curve on the current animator, filter
// and renderer and queues its first point; moves and the end queue further
// points (StrokePipeline.h) and the frame renders them. A sample whose
// timestamp equals the last accepted one is not taken as a point.
//
// State (module globals, engine lock; the frame clears the flags):
//  - `stickerPoint` (screen points): the last accepted sample;
//    `stickerStartPoint`: where the current touch or tap began;
//    `tapPoint` (layer points): where a pending tap is drawn.
//  - `touchBegan`, `touchEnded`, `tap`: waiting for the frame.
//  - `stickerTouched`, `textTouched`: the touch drags the sticker or text.
//    A tap on either is taken as a complete drag of length zero (began and
//    ended together), so the frame releases it at once instead of moving
//    the object from a stale point and holding the event queue back.
//  - `allPoints`, `renderedPoints`, `deferredPoints`, `fillingPoints`: the
//    stroke's arrays (StrokePipeline.h says what they hold), made at a
//    drawing touch-began, freed when the stroke ends or is cancelled;
//    `allPoints` non-null means a stroke is live.
//  - `renderedPointsIteration`: reset at each touch-began.
//  - `clearRenderLayerOnTouchBegan`: a cancel asks the next stroke's render
//    layer set-up to erase the render layer.
//
// The hit tests are the sticker's and the text object's own (Sticker.h,
// Text.h) unless a test installs another.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

struct Array;

extern Point stickerPoint;
extern Point stickerStartPoint;
extern Point tapPoint;
extern bool touchBegan;
extern bool touchEnded;
extern bool tap;
extern bool stickerTouched;
extern bool textTouched;
extern Array* allPoints;
extern Array* renderedPoints;
extern Array* deferredPoints;
extern Array* fillingPoints;
extern int32_t renderedPointsIteration;
extern bool clearRenderLayerOnTouchBegan;

// A hit test at a point in screen points.
using TouchInputHitTest = bool (*)(Point screenPoint);
// Null puts the module's own test back.
void TouchInput_SetStickerHitTest(TouchInputHitTest test);
void TouchInput_SetTextHitTest(TouchInputHitTest test);

// Frees the stroke's arrays (each deferred point with its dictionary) and
// sets them to null; nothing for arrays already null.
void TouchInput_FreeStrokePoints();
