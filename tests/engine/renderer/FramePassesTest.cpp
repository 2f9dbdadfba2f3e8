// How many passes a frame runs: one normally; with a flush requested and
// events queued, another after the pass that ended the stroke; never an
// endless repetition while a drag keeps input pending.
#include "renderer/DrawingRendererEvent.h"
#include "renderer/FramePasses.h"

#include "support/QueueReset.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>


namespace {

void Nothing(DrawingRendererEvent*)
{
}

void QueueAgain(DrawingRendererEvent*)
{
    DrawingRenderer_AddInEventQueue(QueueAgain, nullptr);
}

// A pass as the frame runs it: advances pending input if any, else drains.
struct ScriptedInput {
    int inputPasses;       // passes that still find input to advance
    bool dragNeverEnds;    // a sticker drag: input stays pending
};

FramePassResult Pass(JNIEnv* env, void* context)
{
    auto* input = static_cast<ScriptedInput*>(context);
    if (input->dragNeverEnds)
        return FramePassResult{true};
    if (input->inputPasses > 0) {
        --input->inputPasses;
        return FramePassResult{input->inputPasses > 0};
    }
    DrawingRenderer_ManageEventQueue(env);
    return FramePassResult{false};
}

struct Case {
    const char* name;
    bool flush;
    bool queued;
    ScriptedInput input;
    int32_t passes;
    bool queueLeft;
};

TEST(FramePasses, RepeatOnlyWhileAFlushCanStillDrain)
{
    const Case cases[] = {
        {"idle frame", false, true, {0, false}, 1, false},
        {"stroke ending, no flush", false, true, {1, false}, 1, true},
        {"flush with nothing queued", true, false, {1, false}, 1, false},
        {"flush ends the stroke, then drains", true, true, {1, false}, 2, false},
        {"flush during a sticker drag", true, true, {0, true}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueReset();
        if (c.queued)
            DrawingRenderer_AddInEventQueue(Nothing, nullptr);
        ScriptedInput input = c.input;
        EXPECT_EQ(FramePasses_Run(nullptr, c.flush, Pass, &input), c.passes);
        EXPECT_EQ(DrawingRenderer_HasQueuedEvents(), c.queueLeft);
    }
    QueueReset();
}

TEST(FramePasses, AFlushAgainstAHostThatAlwaysQueuesStopsAtTheCap)
{
    QueueReset();
    LogCapture log;
    DrawingRenderer_AddInEventQueue(QueueAgain, nullptr);
    ScriptedInput input{0, false};
    EXPECT_EQ(FramePasses_Run(nullptr, true, Pass, &input), FramePasses_MaxPasses);
    EXPECT_TRUE(log.Contains("after 8 passes"));
    QueueReset();
}

} // namespace
