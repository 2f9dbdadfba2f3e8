// FillAnimation: the reveal that follows a bucket fill.
//
// The host records a new animation at the tap point just before the fill
// (a copy of the main layer, `animationLayer`, is shown in the main layer's
// place, so the fill is not seen yet), stops recording after it (the
// animation plays), and redraws while PEIsAnimating answers true. Playing
// lasts FillAnimation_Steps composited frames: each frame the filled main
// layer shows through the copy in a disc around the tap point that grows
// until it covers the layer ("fillAnimationShader": unit 0 the copy, unit 1
// the filled main layer, its superlayer).
//
// States (`animationState`): 0 idle, 1 recording, 2 playing. Recording
// outside idle, stopping a recording outside recording and stopping a play
// outside playing do nothing.
//
// The copy borrows the main layer as its superlayer. Whoever frees or
// replaces a document layer calls FillAnimation_StopIfSuperlayer(layer)
// first, so the animation never samples a freed layer; a surface creation
// stops it outright; and the frame drops an animation whose superlayer is
// no longer the main layer.
//
// Ownership: the module owns `animationLayer` (which owns its animation
// record) and one reference to "fillAnimationShader" while an animation
// exists; the records borrow it. Engine thread, GL context current.
#pragma once

#include <cstdint>

struct Layer;
struct LayerAnimation;

constexpr int32_t FillAnimation_Steps = 40;

// A record of FillAnimation_Steps steps centred on (centerX, centerY), in
// layer pixels with y counted from the bottom row, drawn with
// "fillAnimationShader" (borrowed from the module). Null when memory runs
// out or the program cannot be had (logged). layer: the layer the record
// will be attached to (not kept).
LayerAnimation* FillAnimation_Alloc(Layer* layer, float centerX, float centerY);
// Sets colour unit 1 to (centre x, centre y, elapsed / limit, the larger of
// the layer's sides) and colour unit 2 to (width, height, 0, 0) in pixels;
// answers the 2 units used.
int FillAnimation_Apply(LayerAnimation* animation, Layer* layer);

// Stops any animation: frees `animationLayer`, state 0.
void FillAnimation_Stop();
// Stops the animation when `layer` is its superlayer or the animation
// layer itself (which is then left to the caller to free, not freed here);
// answers whether one was stopped. Null does nothing.
bool FillAnimation_StopIfSuperlayer(Layer* layer);

// The frame's choice for the main layer's slot: while recording or playing
// over `main`, advances a playing animation by one step and answers the
// animation layer; a finished animation, or one over another layer, is
// stopped and `main` answered.
Layer* FillAnimation_LayerInPlaceOf(Layer* main);
