// LayerExport: the queued pixel reads: a layer as PNG or raw RGBA bytes,
// the flattened preview of the visible layers, and the wet colour map.
//
// PEGetLayerCurrentPNG / PEGetLayerCurrentRawData answer "onLayerPNGReady" /
// "onLayerRawDataReady" "(I[B)V" with the layer index and the layer scaled
// to the requested size (null for an empty layer above the paper); the raw
// read of the main layer may include a wet stroke drawn over the super
// layer. PEGetPreviewPNG / PEGetPreviewRawData answer "onPreviewPNGReady" /
// "onPreviewRawDataReady" "([B)V" with the visible layers flattened at the
// requested size (0: the document's) over white, or over the checker where
// the paper is hidden and the checker is asked for. PEGetColorMapRawData
// answers "onColorMapRawDataReady" "(II[B)V" with the map's cells as bytes.
//
// Sizes are checked at the call: a side that is 0 (after the document size
// stands in for a preview's 0), negative or too large is refused, logged,
// and nothing is queued or sent. A read without a handler, or of an index
// that names no layer when it runs, sends nothing.
//
// Ownership: a request retains its handler until its event has answered;
// the data objects sent are released right after each callback (the host
// copies what it keeps). Entry points take the engine lock and queue; the
// events run inside the frame.
#pragma once
