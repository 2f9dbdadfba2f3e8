// StickerFrame: the floating sticker's part in the frame and the view.
//
// What the frame, the touch entry points and the drawing-frame setter call
// for the sticker (and the text object, which has the same hooks): the
// drag driven by the frame's input pass, drawing into the slot of the layer
// it floats over, the handle and outline over the screen, and keeping the
// sticker over the same document spot when the drawing frame pans or zooms.
// Each does nothing without a sticker. Engine lock held (the second-finger
// calls excepted: the host makes them on the GL thread between frames).
#pragma once

#include "runtime/Geometry.h"

struct Layer;

// The frame's input pass for a drag that touched the sticker: begins it at
// `stickerStartPoint` when `touchBegan`, moves it to `stickerPoint`, and
// ends it there when `touchEnded`.
void DrawingRenderer_AdvanceStickerDrag(bool began, bool ended);
// The same for a drag that touched the text object.
void DrawingRenderer_AdvanceTextDrag(bool began, bool ended);
// Draws the sticker into the bound layer that holds `layer`'s slot, at the
// layer's frame in points, without its handle.
void DrawingRenderer_RenderStickerInLayerFrame(Layer* layer);
// The handle and the marching ants over the whole screen, in points.
void DrawingRenderer_RenderStickerOverlay();
// Before the layers take the new frame {x, y, width, height}: moves and
// scales the sticker by the zoom ratio, keeping it over the same spot.
void DrawingRenderer_MoveStickerWithFrame(const float frame[4]);
