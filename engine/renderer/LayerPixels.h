// LayerPixels: moving pixels between layers and out of them, scaled on the
// GPU, and the size rules for pixel buffers that cross the API.
//
// Pixels that cross the API are tight 8-bit RGBA rows, premultiplied, top
// row first. GL keeps a layer's bottom row first, so a read renders the
// layer upside down into a temporary layer of the requested size and reads
// that back: one render and one small read, whatever the layer's size.
//
// Sizes come from the host: LayerPixels_ByteCount refuses (logged) a side
// that is 0, negative or over Textures_MaxImageSide, or a byte count that
// does not fit a host data object, before anything is allocated from it.
//
// Ownership: temporary layers are made and freed inside each call, except
// the one DrawingRenderer_CreateLayerFromRenderLayer answers (the caller's).
// Engine thread, under the engine lock, with the GL context current.
#pragma once

#include "runtime/PNGCodec.h"

#include <cstdint>

struct Layer;

// Bytes of a width x height RGBA buffer, or -1 (logged as
// "<entryPoint>: refused size %d x %d\n") for a size no buffer may have.
int64_t LayerPixels_ByteCount(const char* entryPoint, int32_t width, int32_t height);

// Whether `length` bytes hold width x height RGBA pixels; otherwise logs
// "<entryPoint>: refused %d bytes for a %d x %d image\n" and answers false.
bool LayerPixels_HoldsImage(const char* entryPoint, int32_t length, int32_t width, int32_t height);

// Reads the whole layer as GL keeps it (bottom row first) into `pixels`
// (width x height x 4 bytes of the layer's size, the caller's).
void LayerPixels_ReadWhole(Layer* layer, uint8_t* pixels);

// Renders source over destination's whole bounds with blending one and
// zero at full opacity (source's blend factors and opacity are given back),
// nearest-neighbour; source is scaled to destination's size. With flip the
// image is turned upside down. Leaves destination bound; nothing when the
// two are one layer.
void DrawingRenderer_CopyLayer(Layer* destination, Layer* source, bool flip);

// Reads layer scaled to width x height into `pixels` (width x height x 4
// bytes, the caller's), top row first. Answers false (logged, `pixels`
// untouched) when the temporary layer cannot be made.
bool DrawingRenderer_ReadPixels(Layer* layer, int32_t width, int32_t height, uint8_t* pixels);

// A new layer (the caller frees it) holding the main layer with the live
// stroke of the render layer over it, as a wet stroke shows on screen; null
// without a main layer or memory. Leaves the render layer's blend factors at
// one and one minus source alpha.
Layer* DrawingRenderer_CreateLayerFromRenderLayer();

// Turns decoded pixels of any of the codec's formats into premultiplied
// RGBA in place: grey (GL_ALPHA) becomes opaque grey, grey with alpha is
// premultiplied. Answers false (the image released) when memory runs out
// or the format is unknown.
bool LayerPixels_ExpandToRGBA(RawImageData* image);
