// The fill animation: its three states through the public controls, what
// the view shows while it records and plays, and its end when the layer
// under it goes.
#include "FillTestSupport.h"

#include "renderer/FillAnimation.h"
#include "runtime/Shader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fill_test {
namespace {

const Pixel Red = {255, 0, 0, 255};
const Pixel White = {255, 255, 255, 255};

class FillAnimationTest : public FillTest {
protected:
    void TearDown() override
    {
        FillAnimation_Stop();
        FillTest::TearDown();
    }

    // The host's order on the fill tool's mouse-up.
    void TapWithAnimation(float x, float y)
    {
        PERecordNewAnimation(x, y);
        PEFillLayerWithColorAtPosition(1, x, y, 1.0f, 0.0f, 1.0f, nullptr, nullptr, nullptr);
        PEStopRecordCurrentAnimation();
    }

    RGBA8 Shown(int x, int y) const { return view->Pixel(x, y); }
};

const RGBA8 ShownRed = {255, 0, 0, 255};
const RGBA8 ShownWhite = {255, 255, 255, 255};

TEST_F(FillAnimationTest, PlaysFortyFramesGrowingFromTheTapPointThenShowsTheFillAlone)
{
    PESetBrushColor(1.0f, 0.0f, 0.0f);
    TapWithAnimation(4, 4);
    EXPECT_TRUE(PEIsAnimating());
    int frames = 0;
    bool halfway = false;
    while (PEIsAnimating() && frames < 100) {
        Frame();
        ++frames;
        if (frames == 20) {
            // The disc has reached neither the far corner ...
            EXPECT_EQ(Shown(4, 4), ShownRed);
            EXPECT_EQ(Shown(Width - 1, Height - 1), ShownWhite);
            halfway = true;
        }
    }
    EXPECT_TRUE(halfway);
    EXPECT_EQ(frames, FillAnimation_Steps);
    EXPECT_EQ(animationLayer, nullptr);
    EXPECT_EQ(animationState, 0);
    EXPECT_EQ(Shown(Width - 1, Height - 1), ShownRed);
    EXPECT_EQ(At(1, Width - 1, Height - 1), Red);
}

TEST_F(FillAnimationTest, RecordingShowsTheLayerAsItWasAndIsNotAnimating)
{
    PESetBrushColor(1.0f, 0.0f, 0.0f);
    PERecordNewAnimation(4, 4);
    Layer* copy = animationLayer;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(animationState, 1);
    EXPECT_FALSE(PEIsAnimating());
    PEFillLayerWithColorAtPosition(1, 4, 4, 1.0f, 0.0f, 1.0f, nullptr, nullptr, nullptr);
    Frame();
    EXPECT_EQ(At(1, 4, 4), Red) << "the layer is filled";
    EXPECT_EQ(Shown(4, 4), ShownWhite) << "the view still shows the copy";
    // A second recording and a stop of a play that is not there change nothing.
    PERecordNewAnimation(10, 10);
    PEStopCurrentAnimation();
    EXPECT_EQ(animationLayer, copy);
    EXPECT_EQ(animationState, 1);
    Frame();
    EXPECT_EQ(Shown(4, 4), ShownWhite);
    PEStopRecordCurrentAnimation();
    EXPECT_TRUE(PEIsAnimating());
    PEStopRecordCurrentAnimation();  // not recording any more: nothing
    EXPECT_TRUE(PEIsAnimating());
    PEStopCurrentAnimation();
    EXPECT_FALSE(PEIsAnimating());
    EXPECT_EQ(animationLayer, nullptr);
    Frame();
    EXPECT_EQ(Shown(4, 4), ShownRed);

    // A centre that is not a number has no disc to grow.
    LogCapture log;
    PERecordNewAnimation(NAN, 4);
    EXPECT_EQ(animationLayer, nullptr);
    EXPECT_EQ(animationState, 0);
    EXPECT_TRUE(log.Contains("RecordNewAnimation: refused the centre (nan, 4).\n"));
}

TEST_F(FillAnimationTest, StopsWhenItsSuperlayerGoesOrIsReplaced)
{
    TapWithAnimation(4, 4);
    ASSERT_NE(animationLayer, nullptr);
    EXPECT_FALSE(FillAnimation_StopIfSuperlayer(Layers_Get(0)));
    EXPECT_FALSE(FillAnimation_StopIfSuperlayer(nullptr));
    EXPECT_NE(animationLayer, nullptr);
    EXPECT_TRUE(FillAnimation_StopIfSuperlayer(Layers_Get(1)));
    EXPECT_EQ(animationLayer, nullptr);
    EXPECT_EQ(animationState, 0);
    EXPECT_FALSE(PEIsAnimating());

    // The animation layer itself counts too; freeing it is then the caller's.
    TapWithAnimation(4, 4);
    Layer* own = animationLayer;
    EXPECT_TRUE(FillAnimation_StopIfSuperlayer(own));
    EXPECT_EQ(animationLayer, nullptr);
    EXPECT_FALSE(PEIsAnimating());
    Layer_Free(own);
    Frame();  // runs the queued fills
}

TEST_F(FillAnimationTest, ANewSurfaceStopsIt)
{
    TapWithAnimation(4, 4);
    Frame();
    ASSERT_TRUE(PEIsAnimating());
    PEOnSurfaceCreated();
    EXPECT_EQ(animationLayer, nullptr);
    EXPECT_FALSE(PEIsAnimating());
    PEOnSurfaceChanged(Width, Height, 1.0f, 1.0f);
    Frame();
}

TEST_F(FillAnimationTest, AFrameDropsAnAnimationOverALayerThatIsNoLongerTheMainLayer)
{
    TapWithAnimation(4, 4);
    Frame();
    ASSERT_TRUE(PEIsAnimating());
    PESetLayerIndex(0);
    Frame();
    EXPECT_FALSE(PEIsAnimating());
    EXPECT_EQ(animationLayer, nullptr);

    // The main layer deleted under a playing animation (the sanitizer run
    // shows that nothing reads the freed layer).
    PESetLayerIndex(1);
    TapWithAnimation(4, 4);
    Frame();
    Layers_Remove(1);
    Frame();
    EXPECT_FALSE(PEIsAnimating());
}

TEST_F(FillAnimationTest, ApplySetsTheCentreProgressAndSize)
{
    Layer* layer = Layer_Create(GL_RGBA, nullptr, nullptr, 30, 20);
    ASSERT_NE(layer, nullptr);
    LayerAnimation* animation = FillAnimation_Alloc(layer, 5.0f, 7.0f);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->limit, 40);
    EXPECT_EQ(animation->elapsed, 0);
    EXPECT_STREQ(Shader_GetName(animation->shader), "fillAnimationShader");
    animation->elapsed = 10;
    Shader_Use(animation->shader);
    EXPECT_EQ(FillAnimation_Apply(animation, layer), 2);
    float reveal[4] = {};
    float size[4] = {};
    glGetUniformfv(animation->shader->program, glGetUniformLocation(animation->shader->program, "color1"), reveal);
    glGetUniformfv(animation->shader->program, glGetUniformLocation(animation->shader->program, "color2"), size);
    EXPECT_EQ(reveal[0], 5.0f);
    EXPECT_EQ(reveal[1], 7.0f);
    EXPECT_EQ(reveal[2], 0.25f);
    EXPECT_EQ(reveal[3], 30.0f);
    EXPECT_EQ(size[0], 30.0f);
    EXPECT_EQ(size[1], 20.0f);
    std::free(animation);
    Layer_Free(layer);
    FillAnimation_Stop();  // gives the program back
}

} // namespace
} // namespace fill_test
