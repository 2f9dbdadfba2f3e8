/*
 * Holds a layer's pixels and exports them. export_files turns the stored words into premultiplied
 * RGBA bytes, writes the property list, copies the rows onto a transparent canvas of the
 * document's size and passes that to the PNG writer. The conversion changes the stored byte
 * layout, so set_image_data must supply fresh pixels before any further export.
 */
#include "psdparser/parser/Layer.h"

#include "psdparser/parser/PngFile.h"
#include "psdparser/parser/TextEncoding.h"

#include <cstring>
#include <new>
#include <vector>

namespace psdparser {

bool Pixels_Premultiply(uint32_t* pixels, size_t count)
{
    // Stays true for a count of 0, so a layer without pixels is reported as plain.
    bool plain = true;
    for (size_t i = 0; i < count; ++i) {
        uint32_t word = pixels[i];
        uint8_t a = uint8_t(word >> 24);
        uint8_t rgb[3] = {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
        if (a != 255) {
            plain = false;
            // c x a / 255 rounded to the nearest integer, exactly.
            for (uint8_t& c : rgb) {
                // For c 200 and a 128, t is 25728; adding t >> 8, which is 100, gives 25828, and
                // the last shift yields 100 (exactly 100.39).
                uint32_t t = uint32_t(c) * a + 128;
                c = uint8_t((t + (t >> 8)) >> 8);
            }
        }
        // Written byte by byte, so the order in memory is R, G, B, A whatever the machine's byte
        // order.
        uint8_t bytes[4] = {rgb[0], rgb[1], rgb[2], a};
        std::memcpy(&pixels[i], bytes, 4);
    }
    return plain;
}

Layer::Layer(const char* name, int32_t left, int32_t top, int32_t width, int32_t height)
    : Record(name), left_(left), top_(top), width_(width), height_(height)
{
}

Layer::~Layer() = default;

void Layer::set_image_data(const void* bytes, size_t byte_count)
{
    // The old pixels go first, so null or fewer than 4 bytes leaves the layer empty.
    image_data_.reset();
    pixel_count_ = 0;
    size_t count = byte_count / 4;
    if (!bytes || count == 0)
        return;
    image_data_.reset(new uint32_t[count]);
    std::memcpy(image_data_.get(), bytes, count * 4);
    pixel_count_ = count;
}

// Clips columns once and rows one by one. A layer 10 wide at left -3 on a canvas 5 wide has
// first_column 3 and last_column 8, so 5 pixels per row land at canvas column 0.
static void CopyOntoCanvas(const uint8_t* layer, int64_t left, int64_t top, int64_t width, int64_t rows,
                           uint8_t* canvas, int64_t canvas_width, int64_t canvas_height)
{
    // Only the part of the layer on the canvas is copied; all sums in 64 bits.
    int64_t first_column = left < 0 ? -left : 0;
    int64_t last_column = width;
    if (left + last_column > canvas_width)
        last_column = canvas_width - left;
    if (last_column <= first_column)
        return;
    for (int64_t r = 0; r < rows; ++r) {
        int64_t y = top + r;
        if (y < 0 || y >= canvas_height)
            continue;
        std::memcpy(canvas + (y * canvas_width + left + first_column) * 4, layer + (r * width + first_column) * 4,
                    size_t(last_column - first_column) * 4);
    }
}

void Layer::export_files(const std::string& file_path, int32_t canvas_width, int32_t canvas_height,
                         PropertyListOutput* output)
{
    // Comes before the property list, which records the result.
    const bool plain = Pixels_Premultiply(image_data_.get(), pixel_count_);

    LayerProperties properties;
    properties.x = left_;
    properties.y = top_;
    properties.width = width_;
    properties.height = height_;
    properties.blend_mode = blend_mode_name();
    properties.opacity = opacity();
    properties.transparency_protected = transparency_protected();
    properties.visible = visible();
    properties.plain = plain;
    properties.has_unicode_name =
        Utf16BE_ToUtf8(unicode_name(), size_t(unicode_name_length()), &properties.unicode_name);
    if (output)
        output->write_layer_properties(file_path + ".plist", properties);

    // The property list is already written, so an empty layer has one but no PNG. The check also
    // keeps the division by width_ below from dividing by zero.
    if (width_ <= 0 || height_ <= 0 || canvas_width <= 0 || canvas_height <= 0)
        return;
    std::vector<uint8_t> canvas;
    try {
        canvas.assign(size_t(canvas_width) * size_t(canvas_height) * 4, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    // A layer whose pixel data is short keeps only its whole rows.
    int64_t rows = int64_t(pixel_count_) / width_;
    if (rows > height_)
        rows = height_;
    CopyOntoCanvas(reinterpret_cast<const uint8_t*>(image_data_.get()), left_, top_, width_, rows, canvas.data(),
                   canvas_width, canvas_height);
    PngFile_WriteRGBA(file_path, uint32_t(canvas_width), uint32_t(canvas_height), canvas.data(),
                      size_t(canvas_width) * 4);
}

} // namespace psdparser
