// Screen size, background colour and the main layer index rules.
#include "api/PenolithEngine.h"
#include "renderer/DrawingRendererState.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Calls the screen, background and layer index functions and compares the engine's globals, or the
// returned values and log, with what was passed in. The screen size also sets the background frame
// and the content scale but leaves the document size alone. Tests that change the screen put it
// back to 1 x 1 at scale 1, because these globals are shared. Layer indices are handled in two
// ways: one function clamps them, the other refuses them and logs.
TEST(DrawingRendererState, ScreenSizeSetsTheSizeTheBackgroundFrameAndTheScale)
{
    Point document = documentSize;
    PESetScreenSize(640, 480, 2.0f, 1.5f);
    EXPECT_FLOAT_EQ(screenSize.x, 640);
    EXPECT_FLOAT_EQ(screenSize.y, 480);
    EXPECT_FLOAT_EQ(contentScaleFactor.x, 2.0f);
    EXPECT_FLOAT_EQ(contentScaleFactor.y, 1.5f);
    EXPECT_FLOAT_EQ(backgroundTextureFrame.size.width, 640);
    EXPECT_FLOAT_EQ(backgroundTextureFrame.size.height, 480);
    EXPECT_FLOAT_EQ(documentSize.x, document.x);
    EXPECT_FLOAT_EQ(documentSize.y, document.y);
    PESetScreenSize(1, 1, 1.0f, 1.0f);
}

// Longs reach the entry points as their low 32 bits.
TEST(DrawingRendererState, LongSizesAreNarrowedTo32Bits)
{
    // Bit 32 is dropped, which leaves 640 and 1. Without the narrowing the width would be about
    // 4.29e9.
    PESetScreenSize((1L << 32) + 640, (1L << 32) + 1, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(screenSize.x, 640);
    EXPECT_FLOAT_EQ(screenSize.y, 1);
    PESetScreenSize(1, 1, 1.0f, 1.0f);
}

TEST(DrawingRendererState, BackgroundColourIsStored)
{
    PESetBackgroundColor(0.25f, 0.5f, 0.75f);
    EXPECT_FLOAT_EQ(backgroundColor[0], 0.25f);
    EXPECT_FLOAT_EQ(backgroundColor[1], 0.5f);
    EXPECT_FLOAT_EQ(backgroundColor[2], 0.75f);
}

TEST(DrawingRendererState, TheMainIndexIsClampedWhenRead)
{
    // An index outside the list, negative or too large, becomes the last layer: -7 of 3 gives 2.
    // With no layers the result is 0, which is not a usable index.
    struct Case {
        int32_t index;
        uint32_t count;
        int32_t clamped;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {-1, 2, 1}, {2, 2, 1}, {5, 0, 0}, {-7, 3, 2}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(DrawingRendererState_ClampLayerIndex(c.index, c.count), c.clamped);
    }
}

TEST(DrawingRendererState, ABadLayerIndexIsLoggedAndRefused)
{
    LogCapture log;
    EXPECT_TRUE(DrawingRendererState_CheckLayerIndex("SetHidden", 1, 2));
    EXPECT_FALSE(DrawingRendererState_CheckLayerIndex("SetHidden", 2, 2));
    EXPECT_FALSE(DrawingRendererState_CheckLayerIndex("SetHidden", -1, 2));
    EXPECT_FALSE(DrawingRendererState_CheckLayerIndex("SetHidden", 0, 0));
    // Comparing the complete list also proves that the accepted index 1 logged nothing.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"SetHidden: refused layer index 2 (2 layers)\n",
                                                        "SetHidden: refused layer index -1 (2 layers)\n",
                                                        "SetHidden: refused layer index 0 (0 layers)\n"}));
}

} // namespace
