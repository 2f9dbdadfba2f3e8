// KeptComposite: the document composite kept between frames, and what of it
// must be drawn again.
//
// The frame composites the layer stack at document resolution into one of
// its ping-pong layers. That layer is kept: a frame with no change draws it
// through the drawing frame only, and a stroke frame composites again only
// within the rectangle it drew, leaving the rest of the kept layer as it was.
//
// What changed is found two ways. Whatever the compositing reads besides
// pixels (the stack's order, each layer's mode, opacity, tint, visibility,
// emptiness, links, grains, background, alpha and mask settings, the main
// index, the layer strokes go to, the work layers, the checker, the scale)
// and each such layer's write stamp (Layer_GetWriteStamp) are gathered
// into a signature; a signature that differs from the one of the kept
// composite means the whole is composited again. So every path that edits
// a layer, its settings, the stack, the paper or the undo history is seen
// without marking anything. Marks are for the frame's own drawing: a stroke
// or tap marks the rectangle it drew (its changes to the signature are
// taken as lying inside it; a dry commit looks as the live stroke did), a
// wet commit, a drained event, a sticker or text drag, a
// floating sticker and a fill animation mark the whole.
//
// The screen (background colour and texture, the document through the
// drawing frame, the sticker overlay) is drawn whole on every frame except
// one that composited only a rectangle, which redraws that rectangle of the
// screen, and one that composited nothing, which draws nothing into a view
// framebuffer of the host's own (its pixels are the last frame's) — unless
// what the screen shows besides the document changed too, the view's
// framebuffer or its attachment among it.
//
// Ownership: the module keeps a pointer to the layer holding the composite
// (one of `compositingLayers`, borrowed) and the signatures. Engine lock
// held, inside the frame; KeptComposite_Forget also wherever the document
// goes.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

struct Layer;

// Set (by tests) to composite the whole document on every frame: the
// reference a kept composite is compared with.
extern bool keptCompositeDisabled;

// What the next composite covers.
enum KeptCompositeArea {
    KeptCompositeArea_None,      // nothing changed: draw the kept composite
    KeptCompositeArea_Rectangle, // composite again within KeptComposite_Rectangle
    KeptCompositeArea_Whole,
};

// The rectangle (layer points) to add to the next composite; RectNull marks
// the whole.
void KeptComposite_MarkRect(Rect rect);
void KeptComposite_MarkWhole();
// Compares the signature with the kept composite's; a difference marks the
// whole.
void KeptComposite_CheckSignature();
// What the composite must cover now, and the rectangle when it is one.
KeptCompositeArea KeptComposite_Pending();
Rect KeptComposite_Rectangle();
// The kept layer (null before the first composite or after Forget).
Layer* KeptComposite_Layer();
// After a composite into `result`: keeps it with the signature as it is now,
// and clears the marks.
void KeptComposite_Keep(Layer* result);
// At the end of the frame's drawing: notes the kept layer's write stamp, so
// that any use of it before the next composite is seen as a change.
void KeptComposite_Seal();
// True when the screen must be drawn whole: anything it shows besides the
// document differs from the last frame, or the screen was marked (compared
// and then taken as seen).
bool KeptComposite_ScreenChanged();
// The next frame draws the whole screen (the host set its view's size: its
// pixels may be gone).
void KeptComposite_MarkScreen();
// Drops the kept composite: the next frame composites the whole.
void KeptComposite_Forget();
