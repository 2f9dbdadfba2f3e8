// The brush sample disc of the on-canvas brush editor follows the brush:
// its alpha is the brush opacity, its diameter the brush's size on screen.
#include "ViewControllerTestSupport.h"

#include "panels/tools/PenolithBrushEditorSampleView.h"

#include <gtest/gtest.h>

namespace {

class BrushSampleTest : public ViewControllerTest {};

TEST_F(BrushSampleTest, TheSampleShowsTheBrushOpacityAndItsSizeOnScreen)
{
    MakeController();
    LoadView();
    PenolithBrushEditorSampleView* sample = controller->brushSampleView();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->Superview(), controller->brushEditorView());

    controller->setBrushOpacity(0.3);
    EXPECT_DOUBLE_EQ(sample->AlphaValue(), 0.3);

    FakePE_SetAnswer("PEGetBrushWidth", {14});
    controller->setBrushSize(0.5);
    EXPECT_DOUBLE_EQ(sample->diameter(), controller->scaledBrushSizeInPixels());
    EXPECT_GT(sample->diameter(), 0.0);

    // A new size on screen (a zoom) reaches the sample too.
    controller->currentFrameWasEdited();
    EXPECT_DOUBLE_EQ(sample->diameter(), controller->scaledBrushSizeInPixels());
}

} // namespace
