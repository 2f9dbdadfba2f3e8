/*
 * Computes each channel from position and seed by small modular sums, without any random source.
 */
#include "support/TestPattern.h"

#include <cstddef>

std::vector<uint8_t> TestPattern_Premultiplied(int width, int height, int seed)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            int a = (x * 7 + y * 3 + seed * 41) % 256;
            // The modulus a + 1 keeps colour within alpha and is never zero. At x = 1, y = 2, seed
            // 0, alpha is 13 and red, green, blue are 13, 8, 1.
            p[0] = static_cast<uint8_t>((x * 13 + seed * 5) % (a + 1));
            p[1] = static_cast<uint8_t>((y * 11 + seed * 17) % (a + 1));
            p[2] = static_cast<uint8_t>(((x + y) * 5 + seed) % (a + 1));
            p[3] = static_cast<uint8_t>(a);
        }
    }
    return pixels;
}
