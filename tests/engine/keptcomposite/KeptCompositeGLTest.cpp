// The composite kept between frames: a frame shows what a full recomposite
// shows after every kind of change (strokes, layer settings, the stack, undo,
// the paper, pan and zoom, a new surface, writes into a layer), a frame
// without a change composites nothing, and a stroke composites no more than
// the rectangle it drew.
#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/KeptComposite.h"
#include "runtime/Layer.h"

#include "support/EngineDocumentTest.h"
#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Largest difference of one channel between two pictures.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int most = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

class KeptComposite : public EngineDocumentTest {
protected:
    KeptComposite() : EngineDocumentTest(kWidth, kHeight) {}

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        keptCompositeDisabled = false;
        BuildDocument();
    }

    void TearDown() override
    {
        keptCompositeDisabled = false;
        EngineDocumentTest::TearDown();
    }

    // Three drawing layers over the paper, overlapping in the middle, the
    // middle one the main layer with one stroke on it.
    void BuildDocument()
    {
        PEOnSurfaceCreated();
        view->Bind();
        PEOnSurfaceChanged(kWidth, kHeight, 1.0f, 1.0f);
        PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
        PELoadPreset(foundation::String::Make("xmls/marker.02.xml").Get(), nullptr);
        PESetBrushWidth(6, false);
        PESetBrushColor(0.1f, 0.3f, 0.8f);
        Frame();
        PEAddLayer(false);
        PEAddLayer(false);
        Frame();
        Paint(DrawingRenderer_GetLayer(1), 10, 10, 50, 40, 0.6f, 0.0f, 0.0f, 0.6f);
        Paint(DrawingRenderer_GetLayer(2), 30, 20, 50, 40, 0.0f, 0.4f, 0.0f, 0.5f);
        Paint(DrawingRenderer_GetLayer(3), 20, 5, 30, 60, 0.1f, 0.1f, 0.5f, 0.7f);
        PESetLayerIndex(2);
        Frame();
        StrokeFrames(40, 30, 60, 36, false);
        Frame();
    }

    std::vector<uint8_t> Screen() { return view->ReadPixels(); }

    // The screen a frame that composites everything shows now; the frames
    // after it go on from that composite.
    std::vector<uint8_t> FullRecomposite()
    {
        keptCompositeDisabled = true;
        Frame();
        keptCompositeDisabled = false;
        return Screen();
    }

    // One frame, then its screen compared with a full recomposite's.
    void ExpectFrameAsFullRecomposite(const std::string& what)
    {
        Frame();
        std::vector<uint8_t> kept = Screen();
        EXPECT_LE(MaxDifference(kept, FullRecomposite()), 1) << what;
    }

    void StrokeFrames(float x0, float y0, float x1, float y1, bool checkEachFrame)
    {
        long time = 1000;
        PEOnTouchBegan(x0, y0, time);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            PEOnTouchMoved(x0 + (x1 - x0) * i / 8.0f, y0 + (y1 - y0) * i / 8.0f, time + 16 * i);
            if (checkEachFrame)
                ExpectFrameAsFullRecomposite("stroke frame " + std::to_string(i));
            else
                Frame();
        }
        PEOnTouchEnded(x1, y1, time + 16 * 9);
        Frame();
    }

    // Fills the kept composite with a colour no composite of this document
    // makes, behind the frame's back.
    void PoisonKeptComposite()
    {
        Layer* kept = KeptComposite_Layer();
        ASSERT_NE(kept, nullptr);
        Layer_Use(kept);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        KeptComposite_Seal();
    }

    static bool IsPoison(const uint8_t* pixel) { return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255; }
};

TEST_F(KeptComposite, AFrameWithoutAChangeShowsWhatAFullRecompositeShows)
{
    std::vector<uint8_t> reference = FullRecomposite();
    Frame();
    EXPECT_EQ(MaxDifference(Screen(), reference), 0);
    // A frame without a change draws nothing: the view's framebuffer keeps
    // the last frame. A host whose view lost it sets the screen again, and
    // the next frame draws the whole view.
    view->Bind();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Frame();
    std::vector<uint8_t> cleared = Screen();
    ASSERT_EQ(cleared[1], 255);
    EXPECT_EQ(cleared[0], 0);
    PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
    Frame();
    EXPECT_EQ(MaxDifference(Screen(), reference), 0);
    // Another framebuffer holds nothing of the last frame: it is drawn whole.
    GLTestView other(kWidth, kHeight);
    other.Bind();
    PEOnDrawFrame();
    glFinish();
    EXPECT_EQ(MaxDifference(other.ReadPixels(), reference), 0);
}

TEST_F(KeptComposite, AFrameWithoutAChangeCompositesNothing)
{
    FullRecomposite();
    PoisonKeptComposite();
    PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
    Frame();
    std::vector<uint8_t> screen = Screen();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5)
            ASSERT_TRUE(IsPoison(&screen[(size_t(y) * kWidth + x) * 4])) << x << ", " << y;
}

// Reading layers and the preview back (exports, thumbnails, at full and at
// reduced size) writes nothing, so the next frame composites nothing.
TEST_F(KeptComposite, ReadingLayersBackKeepsTheKeptComposite)
{
    FullRecomposite();
    PoisonKeptComposite();
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    PEGetLayerCurrentRawData(1, handler.Get(), kWidth, kHeight, false);
    PEGetLayerCurrentRawData(2, handler.Get(), kWidth / 2, kHeight / 2, false);
    PEGetPreviewRawData(handler.Get(), kWidth / 2, kHeight / 2, true);
    PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
    Frame();
    ASSERT_EQ(handler->lines.size(), 3u);
    EXPECT_EQ(handler->lines[0].rfind("onLayerRawDataReady", 0), 0u) << handler->lines[0];
    std::vector<uint8_t> screen = Screen();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5)
            ASSERT_TRUE(IsPoison(&screen[(size_t(y) * kWidth + x) * 4])) << x << ", " << y;
}

TEST_F(KeptComposite, AStrokeCompositesOnlyAroundWhatItDrew)
{
    // A short stroke in the top left corner (points, origin top left); the
    // kept composite is poisoned once the stroke has begun drawing.
    PEOnTouchBegan(6, 6, 1000);
    Frame();
    PEOnTouchMoved(8, 7, 1016);
    Frame();
    PoisonKeptComposite();
    for (int i = 1; i <= 5; ++i) {
        PEOnTouchMoved(8.0f + 2.0f * i, 7.0f + 0.5f * i, 1016 + 16 * i);
        Frame();
    }
    PEOnTouchEnded(18, 10, 1200);
    Frame();
    PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
    Frame();
    std::vector<uint8_t> screen = Screen();
    auto at = [&](int x, int y) { return &screen[(size_t(y) * kWidth + x) * 4]; };
    // Composited again along the stroke ...
    EXPECT_FALSE(IsPoison(at(12, 8)));
    EXPECT_FALSE(IsPoison(at(17, 10)));
    // ... and nowhere far from it.
    for (int y = 34; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            ASSERT_TRUE(IsPoison(at(x, y))) << x << ", " << y;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 40; x < kWidth; x += 3)
            ASSERT_TRUE(IsPoison(at(x, y))) << x << ", " << y;
}

// A careful pen moves less than a stamp's spacing between frames: such a
// frame places no stamp and must composite nothing (it once composited the
// whole document), while the stroke still ends up as a full recomposite
// shows it.
TEST_F(KeptComposite, FramesOfASlowPenCompositeNothingFarFromIt)
{
    PEOnTouchBegan(10, 50, 1000);
    Frame();
    PEOnTouchMoved(12, 50, 1016);
    Frame();
    PoisonKeptComposite();
    long time = 1016;
    for (int i = 1; i <= 40; ++i) {
        PEOnTouchMoved(12.0f + 0.1f * i, 50, time += 16);
        Frame();
    }
    PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
    Frame();
    std::vector<uint8_t> screen = Screen();
    auto at = [&](int x, int y) { return &screen[(size_t(y) * kWidth + x) * 4]; };
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            ASSERT_TRUE(IsPoison(at(x, y))) << x << ", " << y;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 40; x < kWidth; x += 3)
            ASSERT_TRUE(IsPoison(at(x, y))) << x << ", " << y;
    PEOnTouchEnded(16, 50, time + 16);
    FullRecomposite();
    PESetLayerIndex(2);
    StrokeFrames(60, 40, 60.5f, 40.2f, true);
    ExpectFrameAsFullRecomposite("the frame after a slow stroke's commit");
}

TEST_F(KeptComposite, EveryStrokeFrameShowsWhatAFullRecompositeShows)
{
    for (const char* preset : {"xmls/marker.02.xml", "xmls/pencil.01.xml", "xmls/ink.02.xml", "xmls/eraser.02.xml"}) {
        SCOPED_TRACE(preset);
        PELoadPreset(foundation::String::Make(preset).Get(), nullptr);
        PESetBrushWidth(6, false);
        PESetLayerIndex(2);
        Frame();
        StrokeFrames(70, 60, 90, 66, true);
        ExpectFrameAsFullRecomposite("the frame after the commit");
        PESetLayerIndex(3);
        StrokeFrames(5, 5, 40, 30, true);
        ExpectFrameAsFullRecomposite("the frame after a stroke over the top layer");
        PETap(50, 20);
        ExpectFrameAsFullRecomposite("a tap");
    }
}

struct Change {
    const char* name;
    bool visible; // the change shows on the screen
    std::function<void()> apply;
};

TEST_F(KeptComposite, AfterEachChangeAFrameShowsWhatAFullRecompositeShows)
{
    static const float paper[4] = {0.9f, 0.8f, 0.6f, 1.0f};
    const Change changes[] = {
        {"opacity", true, [] { PESetOpacity(2, 0.3f, true); }},
        {"hidden", true, [] { PESetHidden(3, true); }},
        {"shown again", false, [] { PESetHidden(3, true); PEOnDrawFrame(); PESetHidden(3, false); }},
        {"blend mode", true, [] { PESetCompositingMode(2, 1); }},
        {"alpha lock", false, [] { PESetAlphaLocked(1, true); }},
        {"main layer", false, [] { PESetLayerIndex(1); }},
        {"move", true, [] { PEMove(1, 3); }},
        {"fill", true, [] { PEFillLayerWithColor(2, 0.2f, 0.9f, 0.9f); }},
        {"erase", true, [] { PEEraseLayer(3, true); }},
        {"undo", true, [] { PEUndo(); }},
        {"redo", false, [] { PEUndo(); PEOnDrawFrame(); PERedo(); }},
        {"flip", true, [] { PEFlip(1, true); }},
        {"duplicate", false, [] { PEDuplicate(1); }},
        {"delete", true, [] { PEDeleteLayer(2); }},
        {"paper", true, [] { PESetPaper(nullptr, paper, nullptr, nullptr, nullptr, false); }},
        {"paper hidden", true, [] { PESetHidden(0, true); }},
        {"pan and zoom", true, [] { PESetDrawingFrame(-20, 10, 140, 140); }},
        {"background colour", true, [] { PESetDrawingFrame(10, 10, 40, 40); PESetBackgroundColor(0.5f, 0.1f, 0.1f); }},
        {"pixels written straight into a layer", true,
         [] { Paint(DrawingRenderer_GetLayer(3), 0, 0, 20, 20, 0.0f, 0.0f, 0.0f, 1.0f); }},
    };
    for (const Change& change : changes) {
        BuildDocument();
        std::vector<uint8_t> before = Screen();
        view->Bind();
        change.apply();
        Frame();
        std::vector<uint8_t> kept = Screen();
        if (change.visible)
            EXPECT_GT(MaxDifference(kept, before), 8) << change.name << " changed nothing to see";
        EXPECT_LE(MaxDifference(kept, FullRecomposite()), 1) << change.name;
        // A stroke after the change composites its rectangle over the right
        // composite.
        StrokeFrames(60, 40, 75, 50, false);
        ExpectFrameAsFullRecomposite(std::string("a stroke after ") + change.name);
    }
}

TEST_F(KeptComposite, ANewSurfaceShowsItsOwnDocument)
{
    FullRecomposite();
    PEOnSurfaceCreated();
    view->Bind();
    PEOnSurfaceChanged(kWidth, kHeight, 1.0f, 1.0f);
    PESetScreenSize(kWidth, kHeight, 1.0f, 1.0f);
    ExpectFrameAsFullRecomposite("new document");
    Frame();
    EXPECT_EQ(MaxDifference(Screen(), FullRecomposite()), 0) << "new document, a frame later";
    PEAddLayer(false);
    Frame();
    Paint(DrawingRenderer_GetLayer(1), 10, 10, 30, 30, 0.0f, 0.0f, 0.7f, 0.7f);
    ExpectFrameAsFullRecomposite("a layer of the new document painted");
}

} // namespace
