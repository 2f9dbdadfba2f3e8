/*
 * Encodes premultiplied RGBA rows as a PNG in memory through libpng. The entry function checks its
 * arguments and allocates, then a separate function makes the libpng calls, converting one row at
 * a time into a reused scratch row. Compressed bytes reach the caller's vector through a write
 * callback. An error inside libpng jumps back to the setjmp, after which the entry function frees
 * the libpng structs and empties the vector.
 */
#include "documents/PenolithLayerPNG.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

struct Output {
    std::vector<uint8_t>* bytes;
    bool failed = false;
};

void Write(png_structp png, png_bytep data, png_size_t count)
{
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    // A C++ exception must not pass through libpng's C frames, so it is caught and kept as a flag.
    // png_error is called after the handler has ended because it leaves by longjmp.
    try {
        output->bytes->insert(output->bytes->end(), data, data + count);
    } catch (...) {
        output->failed = true;
    }
    if (output->failed)
        png_error(png, "out of memory for the PNG output");
}

void Flush(png_structp) {}

int FilterMask(PenolithLayerPNGFilter filter)
{
    switch (filter) {
    case PenolithLayerPNGFilter::None:
        return PNG_FILTER_NONE;
    case PenolithLayerPNGFilter::Sub:
        return PNG_FILTER_SUB;
    case PenolithLayerPNGFilter::Up:
        return PNG_FILTER_UP;
    case PenolithLayerPNGFilter::Paeth:
        return PNG_FILTER_PAETH;
    case PenolithLayerPNGFilter::Adaptive:
        break;
    }
    // Adaptive and a value outside the enum both end here.
    return PNG_ALL_FILTERS;
}

void Error(png_structp png, png_const_charp)
{
    // libpng requires that an error handler does not return. The jump lands in the setjmp of
    // EncodeRows, which then answers false.
    png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp) {}

// Straight colour of one premultiplied row, rounded to nearest.
void Unpremultiply(const uint8_t* source, uint8_t* row, int64_t width)
{
    for (int64_t x = 0; x < width; ++x, source += 4, row += 4) {
        unsigned a = source[3];
        if (a == 255) {
            std::memcpy(row, source, 4);
            continue;
        }
        // Without this case the division below would be by zero. Colour left under zero alpha is
        // dropped.
        if (a == 0) {
            std::memset(row, 0, 4);
            continue;
        }
        // Adding a / 2 rounds to nearest: colour 50 at alpha 100 gives (12750 + 50) / 100 = 128.
        // The clamp catches colour above alpha: 120 at alpha 100 would give 306, which does not
        // fit a byte.
        for (int k = 0; k < 3; ++k)
            row[k] = static_cast<uint8_t>(std::min(255u, (source[k] * 255u + a / 2) / a));
        row[3] = static_cast<uint8_t>(a);
    }
}

// libpng's part in its own function: setjmp must not share a frame with
// objects that have destructors.
bool EncodeRows(png_structp png, png_infop info, Output* output, const uint8_t* pixels, int64_t width, int64_t height,
                size_t bytesPerRow, int level, int filters, uint8_t* row)
{
    // Has to come before the calls below, since an error in one of them returns here a second time
    // with a nonzero value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, output, Write, Flush);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int64_t y = 0; y < height; ++y) {
        Unpremultiply(pixels + static_cast<size_t>(y) * bytesPerRow, row, width);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PenolithLayerPNG_Encode(const uint8_t* premultiplied, int64_t width, int64_t height, size_t bytesPerRow,
                             int level, PenolithLayerPNGFilter filter, std::vector<uint8_t>* png)
{
    png->clear();
    if (!premultiplied || width <= 0 || height <= 0 || width > PNG_USER_WIDTH_MAX || height > PNG_USER_HEIGHT_MAX ||
        bytesPerRow < static_cast<size_t>(width) * 4 || level < 0 || level > 9)
        return false;
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<size_t>(width) * 4);
        // Painted layers compress to a few percent of their pixels.
        png->reserve(static_cast<size_t>(width) * static_cast<size_t>(height) / 8);
    } catch (...) {
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    Output output{png};
    bool encoded = writer && info && EncodeRows(writer, info, &output, premultiplied, width, height, bytesPerRow, level,
                                                FilterMask(filter), row.data());
    // Runs after success and failure alike; null stands for a struct that was not made.
    png_destroy_write_struct(writer ? &writer : nullptr, info ? &info : nullptr);
    if (!encoded || output.failed) {
        png->clear();
        return false;
    }
    return true;
}
