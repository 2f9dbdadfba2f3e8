// The PNG codec on a 4096 x 4096 layer that holds strokes: encode of its
// pixels as read back from the layer, and decode of that PNG.
#include "BenchDocument.h"

#include "renderer/DrawingRenderer.h"
#include "runtime/Layer.h"
#include "runtime/PNGCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Painting and read-back happen before the timed loops. The encode case times each compression
// together with the release of its result, while the decode case compresses once and unpacks that
// same PNG in every iteration.
constexpr int kSide = 4096;

// The main layer's pixels after a few strokes across it.
std::vector<uint8_t> PaintedLayerPixels()
{
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(48);
    // The strokes fan across each other: the first runs from y 200 to 3900, the last from 3500 to
    // 820.
    for (int i = 0; i < 12; ++i)
        document.Stroke(64, 200.0f + 300.0f * static_cast<float>(i), kSide - 64, 3900.0f - 280.0f * static_cast<float>(i),
                        8, 4);
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, DrawingRenderer_GetMainLayer()->framebuffer);
    // RGBA rows are a multiple of four bytes, so the default pack alignment adds no padding and
    // the buffer fits exactly.
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

PNGData Encode(std::vector<uint8_t>& pixels)
{
    // The image borrows the vector's memory; its 67,108,864 bytes fit the int32_t length.
    RawImageData image = {kSide, kSide, static_cast<int32_t>(pixels.size()), GL_RGBA, pixels.data()};
    return Textures_GetPNGDataFromRawImage(&image);
}

void PNGEncode(benchmark::State& state)
{
    std::vector<uint8_t> pixels = PaintedLayerPixels();
    for (auto _ : state) {
        PNGData png = Encode(pixels);
        if (!png.bytes) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("encode failed");
            break;
        }
        // Read before the release; each iteration overwrites the last value.
        state.counters["png_MB"] = static_cast<double>(png.length) / 1e6;
        Textures_ReleasePNGData(&png);
    }
}

void PNGDecode(benchmark::State& state)
{
    std::vector<uint8_t> pixels = PaintedLayerPixels();
    PNGData png = Encode(pixels);
    for (auto _ : state) {
        RawImageData image = Textures_GetRawImageDataFromPNG(&png, GL_RGBA);
        if (!image.pixels) {
            state.SkipWithError("decode failed");
            break;
        }
        Textures_ReleaseRawImageData(&image);
    }
    Textures_ReleasePNGData(&png);
}

} // namespace

BENCHMARK(PNGEncode)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PNGDecode)->Unit(benchmark::kMillisecond)->Repetitions(5);
