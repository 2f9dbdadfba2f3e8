// A stroke's commit through the kept box-sized scratch leaves the layers and
// the screen with the very pixels the layer-sized compositing scratch
// leaves, for the round, textured, dual and wet, and smudge brushes: the
// same strokes, with the same random sequence, drawn once each way.
#include "renderer/BoxScratch.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Layer.h"

#include "support/EngineDocumentTest.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

using Pixels = std::vector<uint8_t>;

class StrokeBoxScratch : public EngineDocumentTest {
protected:
    StrokeBoxScratch() : EngineDocumentTest(kWidth, kHeight) {}

    void TearDown() override
    {
        boxScratchDisabled = false;
        EngineDocumentTest::TearDown();
    }

    void Stroke(float x0, float y0, float x1, float y1)
    {
        PEOnTouchBegan(x0, y0, clock);
        Frame();
        for (int i = 1; i <= 5; ++i) {
            PEOnTouchMoved(x0 + (x1 - x0) * i / 5.0f, y0 + (y1 - y0) * i / 5.0f, clock += 16);
            Frame();
        }
        PEOnTouchEnded(x1, y1, clock += 16);
        Frame();
        Frame();
    }

    // Every layer of a fresh document (and the stroke's work layers and the
    // screen) after strokes with the preset over painted pixels.
    std::vector<Pixels> Draw(const char* preset, bool throughBoxScratch)
    {
        boxScratchDisabled = !throughBoxScratch;
        clock = 1000;
        PEOnSurfaceCreated();
        view->Bind();
        std::srand(11);
        PEOnSurfaceChanged(kWidth, kHeight, 1.0f, 1.0f);
        PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
        PELoadPreset(foundation::String::Make(preset).Get(), nullptr);
        PESetBrushWidth(8, false);
        PESetBrushColor(0.7f, 0.2f, 0.3f);
        PEAddLayer(false);
        Frame();
        Paint(DrawingRenderer_GetLayer(1), 20, 10, 40, 30, 0.1f, 0.4f, 0.2f, 0.8f);
        PESetLayerIndex(1);
        Frame();
        Stroke(10, 20, 70, 40);
        PESetLayerIndex(2);
        Frame();
        Stroke(5, 5, 90, 60);
        std::vector<Pixels> pictures;
        for (int i = 0; i < 3; ++i)
            pictures.push_back(Read(DrawingRenderer_GetLayer(i)));
        for (Layer* work : {renderLayer, superLayer, alphaLayer})
            pictures.push_back(Read(work));
        PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
        Frame();
        pictures.push_back(view->ReadPixels());
        return pictures;
    }

    long clock = 1000;
};

TEST_F(StrokeBoxScratch, CommitsLeaveThePixelsOfTheLayerSizedScratch)
{
    const char* names[] = {"layer 0", "layer 1", "layer 2", "render layer", "super layer", "alpha layer", "screen"};
    for (const char* preset :
         {"xmls/marker.02.xml", "xmls/pencil.01.xml", "xmls/watercolor.01.xml", "xmls/smudge.01.xml"}) {
        SCOPED_TRACE(preset);
        std::vector<Pixels> reference = Draw(preset, false);
        std::vector<Pixels> boxed = Draw(preset, true);
        ASSERT_EQ(boxed.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i)
            EXPECT_TRUE(boxed[i] == reference[i]) << names[i];
        // The strokes drew: the layers differ from a document without them.
        EXPECT_NE(reference[1], reference[2]);
    }
}

} // namespace
