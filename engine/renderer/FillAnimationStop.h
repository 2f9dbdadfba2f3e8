// FillAnimationStop: ending the fill animation when the layer under it goes.
//
// The fill animation's layer (`animationLayer`) samples the main layer as
// its superlayer while it plays. A layer operation that frees or replaces a
// document layer (delete, merge, mirror, undo of an add or a merge, a new
// surface) calls this first: when that layer is the animation's superlayer
// the animation stops at once (its layer freed, `animationState` 0) instead
// of drawing from a freed layer. Engine thread, under the engine lock.
#pragma once

struct Layer;

// Stops and frees the fill animation when `layer` is its superlayer (or is
// the animation layer itself). Answers whether it stopped one.
bool DrawingRenderer_StopFillAnimationIfUsing(Layer* layer);
