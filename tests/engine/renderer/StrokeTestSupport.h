// Helpers of the stroke tests: a document on the headless context, a plain
// round brush installed as the engine's renderer, and read-backs of the
// render layer.
#pragma once

#include "api/PenolithEngine.h"
#include "brushes/Brush.h"
#include "brushes/Renderer.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/StrokeSettings.h"
#include "renderer/TouchInput.h"
#include "renderer/TouchState.h"
#include "runtime/Layer.h"

#include "support/EngineDocumentTest.h"
#include "support/RecordingHandler.h"
#include "support/RoundBrush.h"

#include "foundation/String.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace stroke_test {

constexpr int ViewWidth = 96;
constexpr int ViewHeight = 64;

// RGBA bytes of a layer, rows top-first.
inline std::vector<uint8_t> LayerPixels(Layer* layer)
{
    int width = static_cast<int>(Layer_GetWidth(layer));
    int height = static_cast<int>(Layer_GetHeight(layer));
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    Layer_Use(layer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<long>((height - 1 - y) * row), row,
                    topDown.begin() + static_cast<long>(y * row));
    return topDown;
}

inline uint8_t AlphaAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

// The stroke's pixels wherever they lie: the render layer's while the stroke
// is live, the main layer's where the commit moved it (a dry preset commits
// in the frame that ends the stroke).
inline std::vector<uint8_t> PaintPixels()
{
    std::vector<uint8_t> live = LayerPixels(renderLayer);
    std::vector<uint8_t> committed = LayerPixels(DrawingRenderer_GetMainLayer());
    for (size_t i = 0; i + 3 < live.size() && i + 3 < committed.size(); i += 4)
        if (live[i + 3] == 0)
            std::copy_n(committed.begin() + static_cast<long>(i), 4, live.begin() + static_cast<long>(i));
    return live;
}

// Rows at column x whose alpha is above 0.
inline int CoveredRows(const std::vector<uint8_t>& pixels, int width, int height, int x)
{
    int rows = 0;
    for (int y = 0; y < height; ++y)
        rows += AlphaAt(pixels, width, x, y) > 0 ? 1 : 0;
    return rows;
}

class StrokeTest : public EngineDocumentTest {
protected:
    StrokeTest() : EngineDocumentTest(ViewWidth, ViewHeight) {}

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        // Strokes commit onto the drawing layer, not the opaque paper.
        PESetLayerIndex(1);
        Frame();
    }
    void TearDown() override
    {
        PECancelCurrentStroke();
        touchBegan = touchEnded = tap = stickerTouched = textTouched = false;
        usePressure = usePencil = false;
        clearRenderLayerOnTouchBegan = false;
        lineCurveArea = curveArea = RectMake(0, 0, -1, -1);
        filterEnabled = true;
        taperOutDistance = 0.0f;
        toolAsEraser = false;
        compositingMode = 0;
        Layer_Free(brushTaperOutLayer);
        brushTaperOutLayer = nullptr;
        TouchInput_SetStickerHitTest(nullptr);
        // The surface's re-creation frees the installed renderer, filter and
        // animator.
        EngineDocumentTest::TearDown();
    }

    // A round hard brush of the given width in opaque colour, as the renderer.
    Brush* InstallBrush(float width, const float rgb[3]) { return RoundBrush_Install(width, rgb); }

    // Loads a preset by path or asset name ("xmls/eraser.02.xml") through
    // the engine's entry; true when the engine reports it read.
    bool LoadPreset(const std::string& path)
    {
        auto handler = RecordingHandler::Make();
        PELoadPreset(foundation::String::Make(path).Get(), handler.Get());
        Frame();
        for (const std::string& line : handler->lines)
            if (line.rfind("onPresetLoaded true", 0) == 0)
                return true;
        return false;
    }

    static void SetEngineColour(const float rgb[3])
    {
        color[0] = rgb[0];
        color[1] = rgb[1];
        color[2] = rgb[2];
    }
};

// A document whose drawing layer takes the strokes of one shipped preset
// at a brush width: the set-up of the tests that check a medium through the
// engine's entry points.
class ShippedPresetStrokeTest : public EngineDocumentTest {
protected:
    ShippedPresetStrokeTest(int width, int height, const char* preset, float brushWidth)
        : EngineDocumentTest(width, height), preset_(preset), brushWidth_(brushWidth)
    {
    }

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        PESetLayerIndex(1);
        Frame();
        auto handler = RecordingHandler::Make();
        PELoadPreset(foundation::String::Make(preset_).Get(), handler.Get());
        Frame();
        PESetBrushWidth(brushWidth_, true);
        Frame();
    }
    void TearDown() override
    {
        PECancelCurrentStroke();
        EngineDocumentTest::TearDown();
    }

private:
    std::string preset_;
    float brushWidth_;
};

} // namespace stroke_test
