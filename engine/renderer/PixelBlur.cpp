/*
 * Blurs an RGBA byte image by running one kernel along the rows and then along the columns. The
 * bytes become floats from 0 to 1 first, so rounding to bytes happens once, at the end.
 */
#include "renderer/PixelBlur.h"

#include "api/HostCallback.h"
#include "runtime/Log.h"

#include <cmath>
#include <vector>

namespace {

// Weights for taps -r to r, divided by their sum so flat areas keep their value. Sigma 1 gives r =
// 2 and five weights of about 0.054, 0.244, 0.403, 0.244 and 0.054.
std::vector<float> Kernel(float sigma, int32_t* radius)
{
    auto r = static_cast<int32_t>(std::ceil(sigma * 2.0f));
    if (r < 1) {
        *radius = 0;
        return {1.0f};
    }
    std::vector<float> k(static_cast<size_t>(2 * r + 1));
    float sum = 0.0f;
    for (int32_t i = 0; i < 2 * r + 1; ++i) {
        float t = static_cast<float>(i - r);
        k[static_cast<size_t>(i)] = std::exp(-(t * t) / (2.0f * sigma * sigma));
        sum += k[static_cast<size_t>(i)];
    }
    for (float& weight : k)
        weight /= sum;
    *radius = r;
    return k;
}

// One pass along lines of `length` samples `stride` channels apart; `count`
// lines, each `lineStride` channels after the previous.
void Pass(const std::vector<float>& kernel, int32_t radius, const float* from, float* to, int32_t length,
          size_t stride, int32_t count, size_t lineStride)
{
    for (int32_t line = 0; line < count; ++line) {
        const float* in = from + static_cast<size_t>(line) * lineStride;
        float* out = to + static_cast<size_t>(line) * lineStride;
        for (int32_t p = 0; p < length; ++p) {
            // Taps run in rising order and `held` moves only inside the line, so it sticks at the
            // ends: with length 5, p = 4 and radius 2 the taps read samples 2, 3, 4, 4, 4.
            const float* held = in;
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (size_t i = 0; i < kernel.size(); ++i) {
                int32_t c = p + static_cast<int32_t>(i) - radius;
                if (c > 0 && c < length)
                    held = in + static_cast<size_t>(c) * stride;
                for (int ch = 0; ch < 4; ++ch)
                    sum[ch] += held[ch] * kernel[i];
            }
            for (int ch = 0; ch < 4; ++ch)
                out[static_cast<size_t>(p) * stride + static_cast<size_t>(ch)] = sum[ch];
        }
    }
}

} // namespace

void DrawingRenderer_BlurPixels(uint8_t* pixels, int32_t width, int32_t height, float sigma)
{
    // The negated comparisons also refuse NaN, before sigma is turned into an integer radius.
    if (!pixels || width < 1 || height < 1 || !(sigma >= 0.0f) || !(sigma * 2.0f <= PixelBlur_MaxRadius)) {
        Log(0, DrawingRendererTag, "BlurPixels: refused %d x %d pixels with sigma %g.\n", width, height, sigma);
        return;
    }
    int32_t radius = 0;
    std::vector<float> kernel = Kernel(sigma, &radius);
    size_t channels = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<float> source(channels);
    for (size_t i = 0; i < channels; ++i)
        source[i] = static_cast<float>(pixels[i]) / 255.0f;
    std::vector<float> horizontal(channels, 0.0f);
    size_t row = static_cast<size_t>(width) * 4;
    Pass(kernel, radius, source.data(), horizontal.data(), width, 4, height, row);
    // The row pass has finished reading `source`, so it can take the column result.
    Pass(kernel, radius, horizontal.data(), source.data(), height, row, width, 4);
    for (size_t i = 0; i < channels; ++i) {
        // Adding 0.5 before the floor rounds to nearest: 127.6 becomes 128.
        float v = std::floor(255.0f * source[i] + 0.5f);
        pixels[i] = static_cast<uint8_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
    }
}
