// PSDLayer: one layer as the PSD writer holds it.
//
// `imageData` is the part of the layer on the canvas: rect width x rect
// height pixels of 4 bytes R, G, B, A, rows top first (premultiplied as
// added; straight once the writer has un-premultiplied it). `rect` is its
// place on the canvas from the top-left, in whole pixels. `blendMode` indexes
// the writer's blend-key table (PSDBlendKey). The layer owns its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PSDRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class PSDLayer {
public:
    std::string name;  // UTF-8, written as PSDLayerName.h says
    std::vector<uint8_t> imageData;
    float opacity = 1.0f;  // 0 to 1
    bool visible = true;
    int32_t blendMode = 1;
    PSDRect rect;

    bool isVisible() const { return visible; }
    // Writes the four-byte key of `blendMode` into `key` when it lies in
    // 0-27 and leaves `key` as the caller filled it otherwise.
    void getBlendModeString(char key[4]) const;
};
