// Layer: a leaf of the PSD layer tree, one PSD pixel layer.
//
// Holds the layer's place and size in document pixels (`left` and `top` may
// be negative or beyond the canvas; width and height are 0 for an empty
// layer) and its pixels: width x height words 0xAARRGGBB, rows top first,
// colour not premultiplied, as the reader gives them. The layer owns its
// pixels.
//
// `export_files` writes the layer's property list and its canvas-sized
// premultiplied PNG (see Document). It converts the pixels in place, so a
// layer is exported once.
#pragma once

#include "psdparser/parser/LayerProperties.h"
#include "psdparser/parser/Record.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace psdparser {

// 0xAARRGGBB to the bytes R, G, B, A premultiplied: each colour byte c
// becomes c x A / 255 rounded to the nearest integer (truncating would
// darken every semi-transparent pixel: by up to 127 levels of straight
// colour at alpha 2); opaque pixels keep their colour. Answers whether
// every pixel was opaque.
bool Pixels_Premultiply(uint32_t* pixels, size_t count);

class Layer : public Record {
public:
    Layer(const char* name, int32_t left, int32_t top, int32_t width, int32_t height);
    ~Layer() override;

    bool is_group() const override { return false; }

    // Copies `byte_count` bytes (a whole number of pixels; a trailing partial
    // pixel is dropped) and replaces any pixels held.
    void set_image_data(const void* bytes, size_t byte_count);

    int32_t left() const { return left_; }
    int32_t top() const { return top_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const uint32_t* image_data() const { return image_data_.get(); }
    size_t pixel_count() const { return pixel_count_; }

    // Writes `file_path` + ".plist" through `output` (when not null) and, for
    // a non-empty layer, the PNG at `file_path`, W x H. Pixels missing from a
    // layer whose data is shorter than its size stay transparent.
    void export_files(const std::string& file_path, int32_t canvas_width, int32_t canvas_height,
                      PropertyListOutput* output);

private:
    int32_t left_;
    int32_t top_;
    int32_t width_;
    int32_t height_;
    std::unique_ptr<uint32_t[]> image_data_;
    size_t pixel_count_ = 0;
};

} // namespace psdparser
