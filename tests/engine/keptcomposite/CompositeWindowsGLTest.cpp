// A stroke frame composites its rectangle in box-sized windows: every
// frame shows the very pixels the compositing layers themselves give, for
// the round, textured, dual and wet, and smudge brushes, on a stack
// with painted layers under, at and over the stroke (a translucent one, a
// multiply one, which the windows cannot serve, and a hidden paper).
#include "api/PenolithEngine.h"
#include "renderer/CompositeWindows.h"
#include "renderer/DrawingRenderer.h"

#include "support/EngineDocumentTest.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

using Pixels = std::vector<uint8_t>;

class CompositeWindows : public EngineDocumentTest {
protected:
    CompositeWindows() : EngineDocumentTest(kWidth, kHeight) {}

    void TearDown() override
    {
        compositeWindowsDisabled = false;
        EngineDocumentTest::TearDown();
    }

    // The screen after every frame of a stroke with the preset, on a fresh
    // document set up by `stack`.
    std::vector<Pixels> Screens(const char* preset, const std::function<void()>& stack, bool inWindows)
    {
        compositeWindowsDisabled = !inWindows;
        std::vector<Pixels> screens;
        long clock = 1000;
        PEOnSurfaceCreated();
        view->Bind();
        std::srand(5);
        PEOnSurfaceChanged(kWidth, kHeight, 1.0f, 1.0f);
        PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
        PELoadPreset(foundation::String::Make(preset).Get(), nullptr);
        PESetBrushWidth(7, false);
        PESetBrushColor(0.2f, 0.5f, 0.7f);
        PEAddLayer(false);
        PEAddLayer(false);
        Frame();
        Paint(DrawingRenderer_GetLayer(1), 10, 10, 50, 40, 0.6f, 0.0f, 0.0f, 0.6f);
        Paint(DrawingRenderer_GetLayer(2), 0, 25, 96, 30, 0.3f, 0.5f, 0.1f, 0.9f);
        Paint(DrawingRenderer_GetLayer(3), 20, 5, 30, 60, 0.1f, 0.1f, 0.5f, 0.7f);
        stack();
        PESetLayerIndex(2);
        Frame();
        const float y0 = 20.0f, y1 = 50.0f;
        PEOnTouchBegan(8, y0, clock);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            PEOnTouchMoved(8.0f + 13.0f * i, y0 + (y1 - y0) * i / 6.0f, clock += 16);
            Frame();
            screens.push_back(view->ReadPixels());
        }
        PEOnTouchEnded(88, y1, clock += 16);
        Frame();
        screens.push_back(view->ReadPixels());
        return screens;
    }
};

TEST_F(CompositeWindows, StrokeFramesShowWhatTheCompositingLayersShow)
{
    struct Stack {
        const char* name;
        std::function<void()> apply;
    };
    const Stack stacks[] = {
        {"plain layers", [] {}},
        {"a translucent layer over the stroke", [] { PESetOpacity(3, 0.5f, true); }},
        {"a multiply layer over the stroke", [] { PESetCompositingMode(3, 1); }},
        {"a multiply layer under the stroke, the paper hidden",
         [] {
             PESetCompositingMode(1, 1);
             PESetHidden(0, true);
         }},
    };
    // Every brush over the translucent layer; the other stacks with one.
    struct Case {
        const char* preset;
        const Stack* stack;
    };
    std::vector<Case> cases;
    for (const char* preset :
         {"xmls/marker.02.xml", "xmls/pencil.01.xml", "xmls/watercolor.01.xml", "xmls/smudge.01.xml"})
        cases.push_back({preset, &stacks[1]});
    for (const Stack& stack : stacks)
        if (&stack != &stacks[1])
            cases.push_back({"xmls/pencil.01.xml", &stack});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + ", " + c.stack->name);
        std::vector<Pixels> reference = Screens(c.preset, c.stack->apply, false);
        std::vector<Pixels> windowed = Screens(c.preset, c.stack->apply, true);
        ASSERT_EQ(windowed.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i)
            EXPECT_TRUE(windowed[i] == reference[i]) << "frame " << i;
        EXPECT_TRUE(reference.front() != reference.back()) << "the strokes changed nothing to see";
    }
}

} // namespace
