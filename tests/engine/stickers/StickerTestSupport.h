// Helpers of the sticker tests: small images, their PNG bytes, and layer
// pixels written and read top-down.
#pragma once

#include "runtime/Layer.h"
#include "runtime/PNGCodec.h"

#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/LogCapture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sticker_test {

// Stores the colour as given, without multiplying it by a; a caller that needs premultiplied
// pixels passes them so.
inline std::vector<uint8_t> SolidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

// A premultiplied pattern in which every pixel differs from its neighbours,
// so that a shift or a flip shows.
inline std::vector<uint8_t> PatternImage(int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Alpha runs from 128 to 255, so the remainders below never divide by zero and keep
            // each colour under alpha, as premultiplied pixels require. Pixel (1, 1) gets alpha
            // 148 and colour 5, 9, 6.
            uint8_t a = static_cast<uint8_t>(128 + (x * 7 + y * 13) % 128);
            p[0] = static_cast<uint8_t>((x * 5) % a);
            p[1] = static_cast<uint8_t>((y * 9) % a);
            p[2] = static_cast<uint8_t>(((x + y) * 3) % a);
            p[3] = a;
        }
    return pixels;
}

inline std::vector<uint8_t> EncodePNG(std::vector<uint8_t> pixels, int width, int height)
{
    // The image only points into pixels, which must therefore stay unchanged and alive until the
    // encoding is done.
    RawImageData image = {static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                          static_cast<int32_t>(pixels.size()), GL_RGBA, pixels.data()};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    // Copied out before the release below, after which png.bytes must not be read.
    std::vector<uint8_t> bytes(png.bytes, png.bytes + png.length);
    Textures_ReleasePNGData(&png);
    return bytes;
}

// Replaces the layer's pixels by rows given top-down.
inline void SetLayerTopDown(Layer* layer, const std::vector<uint8_t>& topDown)
{
    int width = static_cast<int>(Layer_GetWidth(layer));
    int height = static_cast<int>(Layer_GetHeight(layer));
    size_t row = static_cast<size_t>(width) * 4;
    // GL takes the bottom row first, so row y goes to height - 1 - y: with 3 rows, row 0 lands in
    // row 2. topDown must hold width x height x 4 bytes.
    std::vector<uint8_t> bottomUp(topDown.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown.begin() + static_cast<long>(y * row), row,
                    bottomUp.begin() + static_cast<long>((height - 1 - y) * row));
    Layer_BindTexture(layer);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Overwrites the texture's contents and keeps its storage, so the size has to be the layer's
    // own.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // The pixels went straight to the texture, so the layer's empty flag is set by hand.
    Layer_SetEmpty(layer, false);
}

} // namespace sticker_test
