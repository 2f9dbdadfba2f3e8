/*
 * Writes premultiplied RGBA pixels through libpng's row-by-row API and reads files back through
 * its simplified one. The writer encodes into a sibling temporary file and renames it over the
 * target only once encoding, flush and close have all succeeded; a failure after the file is
 * opened removes it again. Colours are converted in a one-row buffer, so the caller's pixels stay
 * unchanged.
 */
#include "psdparser/parser/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <unistd.h>

namespace psdparser {

namespace {

// PNG keeps colour straight: each premultiplied component is divided by its
// alpha, rounded, and held to 255.
void Unpremultiply(const uint8_t* premultiplied, uint32_t width, uint8_t* straight)
{
    for (uint32_t x = 0; x < width; ++x) {
        const uint8_t* in = premultiplied + size_t(x) * 4;
        uint8_t* out = straight + size_t(x) * 4;
        const unsigned a = in[3];
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: alpha 128 with component 64 gives (16320 + 64) / 128
            // = 128. Alpha 0 cannot be a divisor, so those pixels become black.
            unsigned value = a == 0 ? 0 : (unsigned(in[c]) * 255u + a / 2) / a;
            out[c] = uint8_t(value > 255u ? 255u : value);
        }
        out[3] = uint8_t(a);
    }
}

bool Encode(FILE* file, uint32_t width, uint32_t height, const uint8_t* pixels, size_t stride)
{
    // Declared before setjmp because a longjmp runs no destructors; here the row is still freed by
    // the ordinary return.
    std::vector<uint8_t> row(size_t(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // With no error handler supplied, an error in any libpng call below jumps back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) {
        Unpremultiply(pixels + size_t(y) * stride, width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool PngFile_WriteRGBA(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels,
                       size_t stride)
{
    if (width == 0 || height == 0 || !pixels || stride < size_t(width) * 4)
        return false;
    std::string temporary = path + ".partial";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = Encode(file, width, height, pixels, stride);
    // The call stands left of `&& ok` so that flush and close run even after a failed encode.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

bool PngFile_ReadRGBA(const std::string& path, uint32_t* width, uint32_t* height, std::vector<uint8_t>* pixels)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set before PNG_IMAGE_SIZE, which derives the buffer size from the format: four bytes per
    // pixel.
    image.format = PNG_FORMAT_RGBA;
    pixels->assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = image.width;
    *height = image.height;
    return true;
}

} // namespace psdparser
