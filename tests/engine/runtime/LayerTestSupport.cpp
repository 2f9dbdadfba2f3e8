/*
 * Turns byte vectors into GL layers and back, and writes PNG files for the layer tests to load.
 * Both readers call Layer_Use before glReadPixels, so they need a current GL context and leave the
 * layer in use afterwards. The asset writers encode in memory first, then store the bytes in the
 * scratch folder under the given name.
 */
#include "LayerTestSupport.h"

#include <epoxy/gl.h>
#include <png.h>

#include "PNGTestImages.h"

std::vector<uint8_t> LayerTest_Read(Layer* layer)
{
    int width = static_cast<int>(layer->width);
    int height = static_cast<int>(layer->height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    Layer_Use(layer);
    // Rows go into the vector with no padding between them; 4, restored below, is GL's initial
    // pack alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

std::vector<uint8_t> LayerTest_Pixel(Layer* layer, int x, int y)
{
    std::vector<uint8_t> pixel(4, 0);
    Layer_Use(layer);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

Layer* LayerTest_Make(int width, int height, const std::vector<uint8_t>& pixels)
{
    static const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    return Layer_Create(GL_RGBA, clear, pixels.empty() ? nullptr : pixels.data(), static_cast<float>(width),
                        static_cast<float>(height));
}

std::vector<uint8_t> LayerTest_RandomPremultiplied(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> pixels(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; i++) {
        int kind = byte(random) % 16;
        int alpha = kind == 0 ? 0 : (kind == 1 ? 255 : byte(random));
        // The modulo keeps colour within 0 to alpha: alpha 100 gives 0 to 100, and alpha 0 forces
        // 0.
        for (int c = 0; c < 3; c++)
            pixels[i * 4 + c] = static_cast<uint8_t>(alpha ? byte(random) % (alpha + 1) : 0);
        pixels[i * 4 + 3] = static_cast<uint8_t>(alpha);
    }
    return pixels;
}

std::string LayerTestAssets::WriteRGBA(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba)
{
    std::string path = folder.At(name);
    std::vector<unsigned char> bytes =
        TestPNG_WriteRGBA(static_cast<uint32_t>(width), static_cast<uint32_t>(height), rgba);
    // Building the string from an iterator range keeps the zero bytes that a PNG contains.
    TestFolder::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

std::string LayerTestAssets::WriteGrey(const std::string& name, int width, int height, const std::vector<uint8_t>& grey)
{
    TestPNGSpec spec;
    spec.width = static_cast<uint32_t>(width);
    spec.height = static_cast<uint32_t>(height);
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    // Each grey byte widens into one sample of the spec.
    spec.samples.assign(grey.begin(), grey.end());
    std::string path = folder.At(name);
    std::vector<unsigned char> bytes = TestPNG_Write(spec);
    TestFolder::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}
