// LayerImport: the queued pixel imports: a layer's content set from PNG or
// raw RGBA bytes, raw bytes blended onto a layer with a compositing mode,
// and the mask of the render and alpha layers.
//
// PESetLayerBasePNG / PESetLayerBaseRawData replace the layer's content,
// scaled to the layer (raw bytes must be exactly the layer's size), top row
// first; no bytes erase the layer; no undo record. A PNG with a side above
// the layer's larger side is refused from its header, before decoding; of
// raw bytes only those the layer uses are copied at the call. With a handler they then
// answer "onLayerBasePNGSet" / "onLayerBaseRawDataSet" "(I)V" with the
// index. Bytes that do not decode, raw bytes shorter than the layer, or an
// index that names no layer leave every layer as it was (the empty flag
// too), are logged, and are still answered with the index: a document
// loading its layers goes on, and the layer it could not read stays
// untouched, so a later save does not write a blank image over the file.
//
// PEBlendLayerWithRawData(WH) commits a floating sticker, stacks one
// redoable "layer#" snapshot of the whole layer, then draws the bytes
// (width x height, 0 for the document's) onto it with blend one and the
// given destination factor, straight for mode 0 or through a transparent
// layer composited in that mode; the wet colour map is emptied. Bytes
// shorter than the size are refused (logged) before anything is stacked.
//
// PESetMaskPixels gives the render layer (which owns it) and the alpha layer
// a mask made of document-sized bytes (refused, logged, at the call when
// shorter); no bytes drop both masks. PESetMaskFileName names a mask image.
//
// Ownership: requests copy the bytes (the blend retains its data object)
// and retain their handler until the event ends. Entry points take the
// engine lock and queue; the events run inside the frame.
#pragma once
