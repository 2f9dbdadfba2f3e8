// Strataform: writes a layered PSD file (version 1, 8-bit RGB) in memory.
//
// Fill it, then write it once:
//   Strataform writer(width, height);
//   writer.setShouldUnpremultiplyLayerData(true);   // engine pixels are premultiplied
//   writer.addLayerWithImage(bitmap, "Layer 0", 1.0f, true, 1, 0, 0);  // bottom layer first
//   std::vector<uint8_t> file = writer.createPSDData();
//
// Each layer is clipped to the canvas and keeps its name (PSDLayerName.h:
// MacRoman in the record, the whole name in a 'luni' block), opacity, visibility and blend key (PSDBlendKey index). Every
// layer record covers the whole canvas; the channels are PackBits rows of
// the canvas width, blank where the layer has no pixels. The merged image is
// composited by the writer over opaque white with each visible layer's
// opacity and blend operation; with no visible layer it is plain white.
//
// Misuse raises StrataformError with a name and a reason: "Strataform" for a
// missing or oversized document size (sides 1 to 30000), too few channels,
// no layers or a second `createPSDData`; "LayerOutOfBounds" for a layer
// outside the canvas; "PSDSectionTooLarge" when a section outgrows the
// format's 32-bit lengths. The writer owns copies of all layer pixels; the
// bitmaps passed in are borrowed for the call.
#pragma once

#include "documents/PSDComposite.h"
#include "documents/PSDLayer.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class StrataformError : public std::runtime_error {
public:
    StrataformError(const std::string& name, const std::string& reason)
        : std::runtime_error(name + ": " + reason), name_(name), reason_(reason)
    {
    }
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

inline constexpr int64_t kStrataformMaxDimension = 30000;

class Strataform {
public:
    Strataform();
    Strataform(double width, double height);

    // Adds `image` (premultiplied RGBA) with its top-left corner at
    // (offset_x, offset_y), whole pixels, y from the top.
    void addLayerWithImage(const PSDBitmap& image, const std::string& name, float opacity, bool visible,
                           int32_t blend_mode, double offset_x, double offset_y);
    // The file; empties `layers`.
    std::vector<uint8_t> createPSDData();
    void preprocess();

    double documentWidth() const { return width_; }
    double documentHeight() const { return height_; }
    void setDocumentSize(double width, double height);
    const std::vector<PSDLayer>& layers() const { return layers_; }
    void setLayers(std::vector<PSDLayer> layers) { layers_ = std::move(layers); }
    int32_t layerChannelCount() const { return layer_channel_count_; }
    void setLayerChannelCount(int32_t count) { layer_channel_count_ = count; }
    const std::vector<uint8_t>& flattenedData() const { return flattened_data_; }
    // W x H x 4 bytes R, G, B, A; replaces the writer's own composite.
    void setFlattenedData(std::vector<uint8_t> data);
    bool shouldUnpremultiplyLayerData() const { return should_unpremultiply_; }
    void setShouldUnpremultiplyLayerData(bool flag) { should_unpremultiply_ = flag; }

private:
    int64_t canvasWidth() const;
    int64_t canvasHeight() const;
    // Sides above 30000 are always refused; a zero side only where pixels
    // must be placed (compositing, writing).
    void checkCanvasSize(bool need_non_zero) const;
    void compositeLayer(const PSDBitmap& image, int64_t x, int64_t y, float opacity, int32_t blend_mode);

    double width_ = 0;
    double height_ = 0;
    std::vector<PSDLayer> layers_;
    int32_t layer_channel_count_ = 4;
    std::vector<uint8_t> flattened_data_;
    bool flattened_supplied_ = false;
    std::vector<uint8_t> composite_;  // empty until the first visible layer
    PSDBlendOperation composite_operation_ = PSDBlendNormal;
    bool should_unpremultiply_ = false;
};

// Straight alpha from premultiplied, in place: alpha 0 clears the colour,
// alpha 255 keeps it, otherwise c becomes floor(c / (A / 255) + 0.5),
// clamped to 255.
void PSDPixels_Unpremultiply(uint8_t* pixels, size_t count);
