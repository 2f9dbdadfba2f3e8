// Helpers of the layer tests: layers made from pixel vectors, read-back in
// GL row order, random premultiplied pixels, and a private folder for PNG
// assets written by the test.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "runtime/Layer.h"

// RGBA bytes of the layer's framebuffer, GL rows (bottom row first).
std::vector<uint8_t> LayerTest_Read(Layer* layer);

// One RGBA pixel of the layer at GL coordinates.
std::vector<uint8_t> LayerTest_Pixel(Layer* layer, int x, int y);

// A transparent-background RGBA layer holding the pixels (GL rows).
Layer* LayerTest_Make(int width, int height, const std::vector<uint8_t>& pixels);

// Valid premultiplied RGBA pixels (colour never above alpha); about one in
// eight pixels is transparent or opaque so the edges of formulas are met.
std::vector<uint8_t> LayerTest_RandomPremultiplied(std::mt19937& random, int count);

// PNG assets in a scratch folder, removed with it.
class LayerTestAssets {
public:
    // Writes an 8-bit RGBA PNG (straight alpha, rows top-first); answers its path.
    std::string WriteRGBA(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);
    // Writes an 8-bit grey PNG; answers its path.
    std::string WriteGrey(const std::string& name, int width, int height, const std::vector<uint8_t>& grey);

private:
    TestFolder folder;
};
