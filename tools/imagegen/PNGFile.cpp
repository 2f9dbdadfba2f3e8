/*
 * Turns a Raster into PNG bytes in memory and saves such bytes as a separate step. PNGFile_Encode
 * checks the raster's shape before EncodeInto gives libpng raw row pointers, and libpng hands its
 * output back through AppendBytes, which grows the result vector.
 */
#include "imagegen/PNGFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in memory. With no callback given, libpng would use its default flush,
// which expects a FILE.
void NoFlush(png_structp)
{
}

// libpng's error path leaves through longjmp; only plain locals live here.
bool EncodeInto(const Raster& raster, int colorType, std::vector<uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(raster.height));
    // A libpng error in a call below comes back here with a nonzero value, so both structs are
    // freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width), static_cast<png_uint_32>(raster.height), 8,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(raster.width) * raster.channels;
    for (int y = 0; y < raster.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(raster.bytes.data() + y * stride);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<uint8_t> PNGFile_Encode(const Raster& raster)
{
    std::vector<uint8_t> out;
    int colorType = raster.channels == 1   ? PNG_COLOR_TYPE_GRAY
                    : raster.channels == 3 ? PNG_COLOR_TYPE_RGB
                    : raster.channels == 4 ? PNG_COLOR_TYPE_RGBA
                                           : -1;
    // libpng reads the rows by address, so the byte count must match exactly: 128 x 128 grey needs
    // 16384.
    if (colorType < 0 || raster.width <= 0 || raster.height <= 0 ||
        raster.bytes.size() != static_cast<size_t>(raster.width) * raster.height * raster.channels)
        return out;
    // Some bytes may have been appended before the failure.
    if (!EncodeInto(raster, colorType, &out))
        out.clear();
    return out;
}

bool PNGFile_Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may only
    // be written out then.
    return std::fclose(file) == 0 && written;
}
