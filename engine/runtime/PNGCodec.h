// PNGCodec: PNG bytes to GL-ready pixels and back, through libpng, in memory.
//
// Decoding expands every colour type to 8 bits per sample and answers pixels
// for one of three GL formats: grey becomes GL_ALPHA (the grey value is the
// coverage), grey with alpha becomes GL_LUMINANCE_ALPHA (not premultiplied),
// everything else becomes GL_RGBA premultiplied by alpha with exact rounding
// of c * a / 255. Encoding takes premultiplied RGBA and writes an 8-bit RGBA,
// non-interlaced PNG, un-premultiplying on libpng's copy of each row.
//
// Untrusted input: the decoder never reads past `length`, refuses images
// wider or taller than `Textures_MaxImageSide`, whose decoded size exceeds
// `Textures_MaxDecodedBytes`, or that claim more pixels than their compressed
// data could possibly hold; every refusal is logged under "TEXTURES" and
// answers the all-zero record.
//
// Ownership: a `RawImageData` or `PNGData` answered here owns its buffer
// (malloc'ed); the holder frees it with `Textures_ReleaseRawImageData` /
// `Textures_ReleasePNGData`. A `PNGData` handed to the decoder is only
// borrowed. The codec keeps no state and may run on any thread.
#pragma once

#include <string>

#include <cstddef>
#include <cstdint>

// PNG bytes. Owned by the holder when made by the encoder, borrowed when it is
// decoder input.
struct PNGData {
    int32_t length;
    unsigned char* bytes;
};

// Decoded pixels, top row first, rows packed back to back.
struct RawImageData {
    uint32_t width;
    uint32_t height;
    int32_t length;  // row bytes times height
    int32_t format;  // GL_RGBA, GL_ALPHA, GL_LUMINANCE_ALPHA; 0 when none
    unsigned char* pixels;
};

// Decoder limits. A side of 16384 is the largest texture GL implementations
// commonly offer; 16384 x 16384 RGBA is exactly 1 GiB and fits `length`.
constexpr uint32_t Textures_MaxImageSide = 16384;
constexpr size_t Textures_MaxDecodedBytes = size_t(1) << 30;

// Decodes `png` (borrowed; may be null). `requestedFormat` has no effect.
// Answers an all-zero record on any failure.
RawImageData Textures_GetRawImageDataFromPNG(const PNGData* png, int32_t requestedFormat);
// The same for a target that can use no side above `maximumSide` (a layer,
// a sticker, a brush tip): a larger image is refused, logged, from its
// header, before any pixel is decoded or allocated.
RawImageData Textures_GetRawImageDataFromPNGWithin(const PNGData* png, int32_t requestedFormat,
                                                   uint32_t maximumSide);

// The same for a decode off the engine's thread, where nothing may log: the
// lines it would log are appended to `messages` (when not null) for the
// caller to log; with null messages it logs as the others do.
RawImageData Textures_GetRawImageDataFromPNGKeepingLog(const PNGData* png, uint32_t maximumSide,
                                                       std::string* messages);

// Frees the pixels and zeroes the record; null or empty records do nothing.
void Textures_ReleaseRawImageData(RawImageData* image);

// Encodes premultiplied RGBA (4 bytes per pixel whatever `format` says; the
// caller's pixels are not changed). Answers an all-zero record on failure.
PNGData Textures_GetPNGDataFromRawImage(const RawImageData* image);

// Frees the bytes and zeroes the record; null or empty records do nothing.
void Textures_ReleasePNGData(PNGData* png);

// Premultiplies `pixelCount` RGBA pixels in place: alpha 0 clears the pixel,
// alpha 255 leaves it, else each colour becomes the exact rounding of c*a/255.
void Textures_Premultiply(unsigned char* pixels, size_t pixelCount);

// GL pixel format for a libpng colour type after the decoder's transforms
// (0 for a colour type without one).
int32_t Textures_GetGLColorFormat(int colorType);
