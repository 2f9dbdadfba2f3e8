// StickerEvents: the queued operations behind the sticker entry points.
//
// Making the sticker: from PNG bytes, by lifting a whole layer, by a mask
// cut (a document-sized RGBA mask from the host) and by a lasso cut (closed
// paths tessellated into a mask). Each first commits a floating sticker,
// then stacks one layer snapshot of the layer it takes from, before
// changing anything, so undoing right after the commit gives the layer back
// as it was; a lift or cut places the new sticker exactly over the pixels
// it came from. Then drawing copies, the commit, the commit onto a new
// layer, removal, the handle image and the PNG export ("onStickerPNGReady").
//
// Outside bytes are checked before use: PNGs by the codec, a mask must hold
// document width x height x 4 bytes, lasso paths go through
// Tesselator_AddShapes; a refusal is logged and changes no layer. A layer
// index that names no layer is refused (logged).
//
// Entry points queue (engine lock) or act at once on the host's thread; the
// handlers run inside the frame. Event arguments own copies of the bytes
// and one reference to each host object they carry.
#pragma once

#include <cstdint>

struct Layer;

// Places a new sticker, centred by creation and cropping, over the layer it
// came from at the layer's current drawing frame.
void DrawingRenderer_PlaceStickerOverLayer(Layer* source);
