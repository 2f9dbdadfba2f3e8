#include "runtime/PNGCodec.h"

#include "runtime/Log.h"

#include <epoxy/gl.h>
#include <png.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>

// libpng reports errors by longjmp to the frame that called setjmp. Every
// function that can be jumped over (the setjmp frames, the steps they call and
// the libpng callbacks) is plain C-style code: no objects with destructors,
// and everything that must survive a jump lives in a state record owned by
// the caller of the setjmp frame, which cleans up after it returns.

namespace {

// Deflate cannot expand by more than 1032:1, so an image whose filtered rows
// exceed this many times the whole file cannot be valid and is refused before
// its pixel buffer is allocated.
constexpr size_t MaxDeflateRatio = 1032;

// Ancillary chunks (text, profiles) are not used; keep them from taking much.
constexpr png_alloc_size_t MaxChunkBytes = 8u << 20;
constexpr png_uint_32 MaxCachedChunks = 128;

struct PNGReadSource {
    const png_byte* bytes;
    size_t length;
    size_t offset;
};

struct PNGDecodeState {
    png_structp png;
    png_infop info;
    PNGReadSource source;
    png_uint_32 maximumSide;
    png_uint_32 width;
    png_uint_32 height;
    size_t rowBytes;
    int colorType;
    png_bytep pixels;  // owned until handed to the answer
    png_bytepp rows;   // owned
    std::string* messages; // where the lines go instead of the log, or null
};

struct PNGWriteBuffer {
    png_bytep bytes;
    size_t length;
    size_t capacity;
};

struct PNGEncodeState {
    png_structp png;
    png_infop info;
    const RawImageData* image;
    PNGWriteBuffer output;
    png_bytepp rows;  // owned
};

// A line of the decoder: to the log, or kept for the caller when the
// decode runs where nothing may log.
void Textures_DecodeLog(const PNGDecodeState* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Textures_DecodeLog(const PNGDecodeState* state, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (state && state->messages) {
        char line[512];
        std::vsnprintf(line, sizeof line, format, arguments);
        state->messages->append(line);
    } else {
        LogV(0, "TEXTURES", format, arguments);
    }
    va_end(arguments);
}

void Textures_PNGError(png_structp png, png_const_charp message)
{
    // The decoder passes its state as the error pointer; the encoder none.
    Textures_DecodeLog(static_cast<const PNGDecodeState*>(png_get_error_ptr(png)), "PNG error: %s\n",
                       message ? message : "unknown");
    png_longjmp(png, 1);
}

void Textures_PNGWarning(png_structp, png_const_charp)
{
    // Warnings (unknown chunks, odd profiles, ancillary CRC errors) leave a
    // usable image; they are not worth a log line per asset.
}

void Textures_ReadPNGDataCallback(png_structp png, png_bytep out, png_size_t count)
{
    PNGReadSource* source = static_cast<PNGReadSource*>(png_get_io_ptr(png));
    if (count > source->length - source->offset)
        png_error(png, "read past the end of the PNG data");
    std::memcpy(out, source->bytes + source->offset, count);
    source->offset += count;
}

// Reads the header, refuses what the limits do not allow, sets the
// transformations and takes the resulting layout.
void Textures_ReadAndUpdateInfo(PNGDecodeState* state)
{
    png_structp png = state->png;
    png_infop info = state->info;
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > Textures_MaxImageSide || height > Textures_MaxImageSide)
        png_error(png, "image size beyond the decoder's limits");
    if (width > state->maximumSide || height > state->maximumSide) {
        Textures_DecodeLog(state, "PNG of %u x %u refused: its target takes no side above %u\n", unsigned(width),
                           unsigned(height), unsigned(state->maximumSide));
        png_error(png, "image larger than its target");
    }
    size_t rawRowBytes = png_get_rowbytes(png, info);
    size_t rawBytes = (rawRowBytes + 1) * size_t(height);  // + 1 filter byte per row
    if (rawBytes / MaxDeflateRatio > state->source.length)
        png_error(png, "image claims more pixels than its data can hold");

    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE || colorType == PNG_COLOR_TYPE_RGB)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // skipped by libpng once tRNS gave alpha
    if (bitDepth < 8)
        png_set_packing(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    state->width = width;
    state->height = height;
    state->rowBytes = png_get_rowbytes(png, info);
    state->colorType = png_get_color_type(png, info);
    if (state->rowBytes == 0 || state->rowBytes > Textures_MaxDecodedBytes / height)
        png_error(png, "decoded image too large");
}

void Textures_ReadEntirePNGImage(PNGDecodeState* state)
{
    size_t height = state->height;
    state->pixels = static_cast<png_bytep>(std::malloc(state->rowBytes * height));
    state->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (!state->pixels || !state->rows)
        png_error(state->png, "out of memory for the decoded image");
    for (size_t row = 0; row < height; ++row)
        state->rows[row] = state->pixels + row * state->rowBytes;
    png_read_image(state->png, state->rows);
}

void Textures_ReadPNGFinalize(PNGDecodeState* state)
{
    png_read_end(state->png, nullptr);
}

// The setjmp frame of the decoder. Answers false when libpng gave up.
bool Textures_DecodeInErrorFrame(PNGDecodeState* state)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    png_set_user_limits(state->png, Textures_MaxImageSide, Textures_MaxImageSide);
    png_set_chunk_malloc_max(state->png, MaxChunkBytes);
    png_set_chunk_cache_max(state->png, MaxCachedChunks);
    png_set_read_fn(state->png, &state->source, Textures_ReadPNGDataCallback);
    Textures_ReadAndUpdateInfo(state);
    Textures_ReadEntirePNGImage(state);
    Textures_ReadPNGFinalize(state);
    return true;
}

unsigned char Textures_UnpremultiplyComponent(unsigned int c, unsigned int a)
{
    unsigned int value = (c * 255 + a / 2) / a;
    // Colour above alpha is not valid premultiplied data; clamp it.
    return static_cast<unsigned char>(value > 255 ? 255 : value);
}

void Textures_WritePNGTransformCallback(png_structp, png_row_infop rowInfo, png_bytep data)
{
    for (png_uint_32 x = 0; x < rowInfo->width; ++x, data += 4) {
        unsigned int a = data[3];
        if (a == 255)
            continue;
        if (a == 0) {
            data[0] = data[1] = data[2] = 0;
            continue;
        }
        for (int i = 0; i < 3; ++i)
            data[i] = Textures_UnpremultiplyComponent(data[i], a);
    }
}

void Textures_WritePNGDataCallback(png_structp png, png_bytep data, png_size_t count)
{
    PNGWriteBuffer* output = static_cast<PNGWriteBuffer*>(png_get_io_ptr(png));
    if (count > SIZE_MAX - output->length)
        png_error(png, "PNG output too large");
    size_t needed = output->length + count;
    if (needed > output->capacity) {
        size_t capacity = output->capacity;
        while (capacity < needed)
            capacity = capacity > SIZE_MAX / 2 ? needed : capacity * 2;
        png_bytep grown = static_cast<png_bytep>(std::realloc(output->bytes, capacity));
        if (!grown)
            png_error(png, "out of memory for the PNG output");
        output->bytes = grown;
        output->capacity = capacity;
    }
    std::memcpy(output->bytes + output->length, data, count);
    output->length = needed;
}

void Textures_FlushPNGDataCallback(png_structp) {}

// The setjmp frame of the encoder. Answers false when libpng gave up.
bool Textures_EncodeInErrorFrame(PNGEncodeState* state)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    const RawImageData* image = state->image;
    png_set_write_fn(state->png, &state->output, Textures_WritePNGDataCallback,
                     Textures_FlushPNGDataCallback);
    png_set_IHDR(state->png, state->info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_write_user_transform_fn(state->png, Textures_WritePNGTransformCallback);
    png_write_info(state->png, state->info);
    png_write_image(state->png, state->rows);
    png_write_end(state->png, nullptr);
    return true;
}

bool Textures_IsEncodable(const RawImageData* image)
{
    if (!image || !image->pixels || image->width == 0 || image->height == 0 || image->length <= 0) {
        Log(0, "TEXTURES", "PNG encode refused: empty image\n");
        return false;
    }
    if (image->width > PNG_USER_WIDTH_MAX || image->height > PNG_USER_HEIGHT_MAX ||
        size_t(image->width) * 4 > size_t(image->length) / image->height) {
        Log(0, "TEXTURES", "PNG encode refused: %u x %u RGBA does not fit %d bytes\n", image->width,
            image->height, image->length);
        return false;
    }
    return true;
}

} // namespace

void Textures_Premultiply(unsigned char* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i, pixels += 4) {
        unsigned int a = pixels[3];
        if (a == 255)
            continue;
        for (int k = 0; k < 3; ++k) {
            unsigned int ca = pixels[k] * a;
            pixels[k] = static_cast<unsigned char>((ca + ((ca + 128) >> 8) + 128) >> 8);
        }
    }
}

int32_t Textures_GetGLColorFormat(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        return GL_ALPHA;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return GL_LUMINANCE_ALPHA;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return GL_RGBA;
    default:
        return 0;
    }
}

RawImageData Textures_GetRawImageDataFromPNG(const PNGData* png, int32_t requestedFormat)
{
    return Textures_GetRawImageDataFromPNGWithin(png, requestedFormat, Textures_MaxImageSide);
}

RawImageData Textures_GetRawImageDataFromPNGWithin(const PNGData* png, int32_t requestedFormat, uint32_t maximumSide)
{
    (void)requestedFormat;
    return Textures_GetRawImageDataFromPNGKeepingLog(png, maximumSide, nullptr);
}

RawImageData Textures_GetRawImageDataFromPNGKeepingLog(const PNGData* png, uint32_t maximumSide, std::string* messages)
{
    RawImageData result = {};
    PNGDecodeState state = {};
    state.messages = messages;
    if (!png || !png->bytes || png->length <= 0) {
        Textures_DecodeLog(&state, "PNG decode refused: no data\n");
        return result;
    }
    state.source = {png->bytes, size_t(png->length), 0};
    state.maximumSide = maximumSide;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, Textures_PNGError,
                                       Textures_PNGWarning);
    if (state.png)
        state.info = png_create_info_struct(state.png);
    bool decoded = state.png && state.info && Textures_DecodeInErrorFrame(&state);
    png_destroy_read_struct(state.png ? &state.png : nullptr, state.info ? &state.info : nullptr,
                            nullptr);
    std::free(state.rows);
    if (!decoded) {
        std::free(state.pixels);
        return result;
    }
    result.width = state.width;
    result.height = state.height;
    result.length = int32_t(state.rowBytes * state.height);
    result.format = Textures_GetGLColorFormat(state.colorType);
    result.pixels = state.pixels;
    if (state.colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        Textures_Premultiply(result.pixels, size_t(state.width) * state.height);
    return result;
}

void Textures_ReleaseRawImageData(RawImageData* image)
{
    if (!image)
        return;
    std::free(image->pixels);
    *image = RawImageData{};
}

PNGData Textures_GetPNGDataFromRawImage(const RawImageData* image)
{
    PNGData result = {};
    if (!Textures_IsEncodable(image))
        return result;
    PNGEncodeState state = {};
    state.image = image;
    state.output.capacity = size_t(image->width) * image->height * 4;
    state.output.bytes = static_cast<png_bytep>(std::malloc(state.output.capacity));
    state.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * image->height));
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Textures_PNGError,
                                        Textures_PNGWarning);
    if (state.png)
        state.info = png_create_info_struct(state.png);
    bool encoded = false;
    if (state.output.bytes && state.rows && state.png && state.info) {
        // libpng copies each row before transforming it, so the caller's
        // pixels are only read.
        for (size_t row = 0; row < image->height; ++row)
            state.rows[row] = image->pixels + row * size_t(image->width) * 4;
        encoded = Textures_EncodeInErrorFrame(&state);
    } else {
        Log(0, "TEXTURES", "PNG encode failed: out of memory\n");
    }
    png_destroy_write_struct(state.png ? &state.png : nullptr, state.info ? &state.info : nullptr);
    std::free(state.rows);
    if (encoded && state.output.length > size_t(INT32_MAX)) {
        Log(0, "TEXTURES", "PNG encode failed: output too large\n");
        encoded = false;
    }
    if (encoded) {
        result.bytes = static_cast<unsigned char*>(std::malloc(state.output.length));
        if (result.bytes) {
            std::memcpy(result.bytes, state.output.bytes, state.output.length);
            result.length = int32_t(state.output.length);
        } else {
            Log(0, "TEXTURES", "PNG encode failed: out of memory\n");
        }
    }
    std::free(state.output.bytes);
    return result;
}

void Textures_ReleasePNGData(PNGData* png)
{
    if (!png)
        return;
    std::free(png->bytes);
    *png = PNGData{};
}
