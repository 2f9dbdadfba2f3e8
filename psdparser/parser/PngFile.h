// PngFile: writing and reading 8-bit RGBA PNG files with libpng.
//
// `PngFile_WriteRGBA` encodes width x height pixels of 4 bytes (R, G, B, A,
// rows top first, `stride` bytes apart) with an sRGB chunk and no other
// properties, into a temporary file beside `path` that then replaces `path`
// (so a reader never sees half a file). The pixels come premultiplied, as
// the export's bitmap holds them; PNG stores straight alpha, so each colour
// is divided by its alpha on the way out (the engine premultiplies again
// when it loads the file).
// `PngFile_ReadRGBA` reads any PNG back as 8-bit RGBA rows (tests and the
// import read exported layers with it). Neither keeps the caller's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace psdparser {

bool PngFile_WriteRGBA(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels,
                       size_t stride);
bool PngFile_ReadRGBA(const std::string& path, uint32_t* width, uint32_t* height, std::vector<uint8_t>* pixels);

} // namespace psdparser
