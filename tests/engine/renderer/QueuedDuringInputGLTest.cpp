// Queued calls and pending input: a call queued while a stroke, a tap or a
// sticker drag is pending runs only once that input has ended, in
// a frame that finds nothing pending (or in the second pass of a flushed
// frame). The order is read from a log that the test and the host's
// undo-stack callbacks write into.
#include "StrokeTestSupport.h"

#include "api/HostHandlers.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/Layers.h"

#include "support/RecordingHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace stroke_test;

const float Blue[3] = {0.0f, 0.0f, 1.0f};

bool HitEverywhere(Point)
{
    return true;
}

class QueuedDuringInput : public StrokeTest {
protected:
    void SetUp() override
    {
        StrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        handler = RecordingHandler::Make();
        handler->onCall = [this](const std::string& method, foundation::Array*) {
            log.push_back(method + (allPoints || tap || stickerTouched ? " while input pending" : ""));
        };
        PESetUndoStackHandler(handler.Get());
        InstallBrush(6.0f, Blue);
    }
    void TearDown() override
    {
        PESetUndoStackHandler(nullptr);
        StrokeTest::TearDown();
    }

    void LoggedFrame(const std::string& name)
    {
        log.push_back(name);
        Frame();
    }

    // A queued layer addition that stacks an undo record, so that running
    // it shows in the log as the host's "onUndoStackStackEvent".
    static void QueueUndoableAdd()
    {
        PEAddLayerWH(0, 0, true);
    }

    foundation::Ref<RecordingHandler> handler;
    std::vector<std::string> log;
};

TEST_F(QueuedDuringInput, ACallQueuedDuringAStrokeRunsInTheFirstFrameAfterItEnds)
{
    PEOnTouchBegan(10, 20, 1000);
    LoggedFrame("stroke begins");
    QueueUndoableAdd();
    PEOnTouchMoved(40, 20, 1016);
    LoggedFrame("stroke moves");
    EXPECT_EQ(PEGetLayerCount(), 2);
    PEOnTouchMoved(60, 22, 1032);
    PEOnTouchEnded(60, 22, 1048);
    LoggedFrame("stroke ends");
    EXPECT_EQ(allPoints, nullptr);
    EXPECT_EQ(PEGetLayerCount(), 2);
    LoggedFrame("idle");
    EXPECT_EQ(PEGetLayerCount(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"stroke begins", "stroke moves", "stroke ends", "idle",
                                             "onUndoStackStackEvent"}));
}

TEST_F(QueuedDuringInput, ACallQueuedWithATapRunsInTheFrameAfterTheTap)
{
    PETap(30, 30);
    QueueUndoableAdd();
    LoggedFrame("tap");
    EXPECT_FALSE(tap);
    EXPECT_EQ(PEGetLayerCount(), 2);
    LoggedFrame("idle");
    EXPECT_EQ(log, (std::vector<std::string>{"tap", "idle", "onUndoStackStackEvent"}));
}

TEST_F(QueuedDuringInput, AFlushDuringAStrokeEndsItThenDrainsInASecondPass)
{
    PEOnTouchBegan(10, 20, 1000);
    LoggedFrame("stroke begins");
    PEOnTouchMoved(50, 20, 1016);
    QueueUndoableAdd();
    EXPECT_TRUE(PEFlushAllEvents());
    LoggedFrame("flushed");
    EXPECT_EQ(allPoints, nullptr);
    EXPECT_FALSE(flushAllEvents);
    EXPECT_EQ(PEGetLayerCount(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"stroke begins", "flushed", "onUndoStackStackEvent"}));
    // The first pass drew the stroke to its end before the drain.
    EXPECT_GT(AlphaAt(PaintPixels(), ViewWidth, 45, 20), 0);
}

// A flush cannot end a sticker drag: the frame runs its pass, keeps the
// queued call and returns; the call runs once the drag has ended.
TEST_F(QueuedDuringInput, AFlushDuringAStickerDragEndsTheFrameAndKeepsTheQueue)
{
    TouchInput_SetStickerHitTest(HitEverywhere);
    PEOnTouchBegan(10, 10, 50);
    ASSERT_TRUE(stickerTouched);
    QueueUndoableAdd();
    EXPECT_TRUE(PEFlushAllEvents());
    LoggedFrame("drag, flushed");
    EXPECT_TRUE(stickerTouched);
    EXPECT_TRUE(DrawingRenderer_HasQueuedEvents());
    PEOnTouchMoved(20, 12, 66);
    PEOnTouchEnded(20, 12, 80);
    LoggedFrame("drag ends");
    EXPECT_FALSE(stickerTouched);
    EXPECT_EQ(PEGetLayerCount(), 2);
    LoggedFrame("idle");
    EXPECT_EQ(PEGetLayerCount(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"drag, flushed", "drag ends", "idle", "onUndoStackStackEvent"}));
}

} // namespace
