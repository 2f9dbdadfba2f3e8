// Helpers of the fill tests: a small document on the headless context with
// layer 1 as the main layer, layer pixels set from character pictures and
// read back top row first.
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/Layers.h"
#include "runtime/Layer.h"

#include "support/QueueReset.h"
#include "support/EngineDocumentTest.h"

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace fill_test {

using Pixel = std::array<uint8_t, 4>;

constexpr int Width = 24;
constexpr int Height = 16;

class FillTest : public EngineDocumentTest {
protected:
    FillTest() : EngineDocumentTest(Width, Height) {}

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        PESetLayerIndex(1);
        PESetBrushCompositingMode(0);
        Frame();
    }
    void TearDown() override
    {
        QueueReset();
        PESetBrushCompositingMode(0);
        EngineDocumentTest::TearDown();
    }

    // Sets a layer from a picture (rows top first) whose characters name
    // premultiplied colours in `palette`; '.' is transparent.
    static void SetPicture(int32_t index, const std::vector<std::string>& rows, const std::map<char, Pixel>& palette)
    {
        Layer* layer = Layers_Get(index);
        std::vector<uint8_t> bottomUp(static_cast<size_t>(Width) * Height * 4, 0);
        for (int top = 0; top < Height && top < static_cast<int>(rows.size()); ++top)
            for (int x = 0; x < Width && x < static_cast<int>(rows[top].size()); ++x) {
                auto found = palette.find(rows[top][x]);
                if (found == palette.end())
                    continue;
                size_t at = (static_cast<size_t>(Height - 1 - top) * Width + x) * 4;
                for (int c = 0; c < 4; ++c)
                    bottomUp[at + c] = found->second[c];
            }
        Layer_SetData(layer, bottomUp.data());
        Layer_SetEmpty(layer, false);
    }

    // The layer's pixel at x from the left, y from the top.
    static Pixel At(int32_t index, int x, int y)
    {
        Pixel pixel{};
        Layer_Use(Layers_Get(index));
        glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    static std::vector<uint8_t> Read(int32_t index) { return EngineDocumentTest::Read(Layers_Get(index)); }

    // The bucket fill of the fill tool at a point (backing pixels).
    void Tap(float x, float y, float opacity = 1.0f)
    {
        PEFillLayerWithColorAtPosition(1, x, y, opacity, 0.0f, 1.0f, nullptr, nullptr, nullptr);
        Frame();
    }
};

inline bool Near(const Pixel& a, const Pixel& b, int tolerance)
{
    for (int c = 0; c < 4; ++c)
        if (a[c] - b[c] > tolerance || b[c] - a[c] > tolerance)
            return false;
    return true;
}

} // namespace fill_test

namespace std {
inline void PrintTo(const array<uint8_t, 4>& p, ostream* out)
{
    *out << "(" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << ")";
}
} // namespace std
