// Recording through the public functions on the headless context: the
// sequence and bytes of the records a stroke, a pen stroke and a tap make,
// the user data answer, undo notices, the fill records, and the handler's
// release.
#include "RecordingTestSupport.h"

#include "brushes/BrushSpeed.h"
#include "engine/renderer/StrokeTestSupport.h"

#include "support/LogCapture.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

namespace {

using namespace recording_test;
using namespace stroke_test;

// Starts a recording with a handler, makes strokes, taps, fills and undo steps through the public
// calls, and checks what the handler received. A sink keeps both the callback lines and the bytes
// of each record, so tests can check their order as well as their content. Records are there as
// soon as the call returns, while Frame carries out the drawing. A header record comes before each
// recorded stroke, tap or positioned fill. Tests that count from zero call Clear after
// PEStartRecord, because starting sends something too.
const float Blue[3] = {0.2f, 0.4f, 0.6f};

class Recording : public StrokeTest {
protected:
    // After a fatal failure in the base there may be no engine to give a brush to, so the rest is
    // skipped.
    void SetUp() override
    {
        StrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallBrush(6.0f, Blue);
        Brush_Speed = 120.0f;
    }
    // The sinks are locals of the test and are gone by now, so the engine is made to drop its
    // handlers before the base tears it down. Brush_Speed is a global and goes back to 0 for the
    // next test.
    void TearDown() override
    {
        PEStopRecord();
        PESetUndoStackHandler(nullptr);
        Brush_Speed = 0.0f;
        StrokeTest::TearDown();
    }

    // Five calls from (10, 20) to (40, 30) in steps of 16: a start of 1000 gives the times 1000,
    // 1016, 1032, 1032 and 1048.
    void MouseStroke(int64_t start)
    {
        PEOnTouchBegan(10, 20, start);
        Frame();
        PEOnTouchMoved(20, 20, start + 16);
        PEOnTouchMoved(30, 25, start + 32);
        Frame();
        PEOnTouchMoved(30, 25, start + 32); // same time: recorded, not drawn
        PEOnTouchEnded(40, 30, start + 48);
        Frame();
    }
};

TEST_F(Recording, AMouseStrokeMakesAHeaderABeginAndOneRecordPerMoveAndEnd)
{
    RecordSink sink;
    sink.userData = {'u', 's', 'e'};
    PEStartRecord(sink.Object());
    MouseStroke(1000);
    EXPECT_EQ(Transcript(sink), ExpectedTranscript("mouse-stroke.txt"));
    // Every record must state its own length in its first word, which lets a reader step through
    // the joined stream.
    for (const Bytes& record : sink.records)
        EXPECT_EQ(FirstWord(record), record.size());
    // The begin record carries the answered user data.
    ASSERT_GE(sink.records.size(), 3u);
    // Without a Clear after the start, the begin record is the third. Its user data starts at byte
    // 40, after the length at 36.
    EXPECT_EQ(sink.records[2][40], 'u');
    EXPECT_EQ(sink.records[2][42], 'e');
}

TEST_F(Recording, APenStrokeRecordsItsPenValuesAndATapItsPoint)
{
    RecordSink sink;
    sink.answerNull = true;
    PEStartRecord(sink.Object());
    sink.Clear();
    // The last two arguments of each pen call form a direction of length 1, as in 0.36 + 0.64 = 1.
    PEOnStylusTouchBegan(12, 14, 500, 0.25f, true, 1.0f, 0.6f, 0.8f);
    Frame();
    PEOnStylusTouchMoved(22, 16, 516, 0.5f, 1.25f, 0.8f, 0.6f);
    PEOnStylusTouchEnded(32, 18, 532, 0.75f, 1.5f, 1.0f, 0.0f);
    Frame();
    PETap(50, 40);
    Frame();
    EXPECT_EQ(Transcript(sink), ExpectedTranscript("pen-stroke-and-tap.txt"));
}

TEST_F(Recording, ATapDuringAStrokeAndMovesWithoutACurveRecordNothing)
{
    RecordSink sink;
    PEStartRecord(sink.Object());
    PEOnTouchMoved(5, 5, 10); // no curve: refused, not recorded
    PEOnTouchBegan(10, 10, 20);
    // Drops what the start and the begin sent, so that any line found below could come just from
    // the tap.
    sink.Clear();
    PETap(30, 30);
    EXPECT_TRUE(sink.Lines().empty());
    PEOnTouchEnded(12, 12, 30);
    Frame();
    sink.Clear();
    // The stroke has already ended, so a second end finds no curve and sends nothing.
    PEOnTouchEnded(12, 12, 40);
    EXPECT_TRUE(sink.Lines().empty());
}

TEST_F(Recording, UserDataIsCutTo512BytesAndAnUnansweredRequestRecordsNone)
{
    RecordSink sink;
    for (int i = 0; i < 600; ++i)
        sink.userData.push_back(static_cast<uint8_t>(i));
    PEStartRecord(sink.Object());
    PEOnTouchBegan(10, 10, 20);
    ASSERT_EQ(sink.records.size(), 3u);
    const Bytes& began = sink.records[2];
    EXPECT_EQ(began.size(), 552u);
    // The length is read from two little-endian bytes: 512 is stored as 0 and 2. With the 40 bytes
    // before the user data this gives the record size of 552.
    EXPECT_EQ(began[36] | began[37] << 8, 512);
    // The answer counts up and wraps at 256, so byte 511 holds 255; it is the last one kept out of
    // 600.
    EXPECT_EQ(began[40 + 511], static_cast<uint8_t>(511));
    PEOnTouchEnded(10, 10, 30);
    Frame();

    LogCapture log;
    sink.answer = false;
    sink.Clear();
    PEOnTouchBegan(10, 10, 40);
    // The sink was cleared, so the header is record 0 and the begin record is 1. It is still sent
    // without an answer, with a user data length of 0.
    ASSERT_EQ(sink.records.size(), 2u);
    EXPECT_EQ(sink.records[1][36], 0);
    EXPECT_TRUE(log.Contains("No answer to \"onRecordNeeded\""));
    PEOnTouchEnded(10, 10, 50);
    Frame();
}

TEST_F(Recording, AHandlerWithoutMethodsIsAskedNothingAndStrokesStillDraw)
{
    auto silent = SilentHandler::Make();
    PEStartRecord(silent.Get());
    MouseStroke(100);
    std::vector<uint8_t> pixels = PaintPixels();
    // Covered rows show that the stroke was painted although the handler could answer nothing.
    EXPECT_GT(CoveredRows(pixels, ViewWidth, ViewHeight, 25), 0);
}

TEST_F(Recording, StoppingReleasesTheHandlerAndANewStartReplacesTheOld)
{
    auto first = RecordingHandler::Make();
    // The flag is shared, so it can still be read after the handler itself is gone.
    std::shared_ptr<bool> firstGone = first->deallocated;
    PEStartRecord(first.Get());
    // Gives up the test's own reference, which leaves the engine's as the one that keeps the
    // handler alive.
    first = foundation::Ref<RecordingHandler>();
    EXPECT_FALSE(*firstGone); // the engine holds it while recording
    auto second = RecordingHandler::Make();
    std::shared_ptr<bool> secondGone = second->deallocated;
    PEStartRecord(second.Get());
    EXPECT_TRUE(*firstGone); // replaced: let go

    // Counted before the stop, so the check covers the stop itself as well as the stroke after it.
    size_t before = second->lines.size();
    PEStopRecord();
    PEOnTouchBegan(10, 10, 20);
    PEOnTouchEnded(10, 10, 30);
    Frame();
    EXPECT_EQ(second->lines.size(), before);
    second = foundation::Ref<RecordingHandler>();
    EXPECT_TRUE(*secondGone);
}

TEST_F(Recording, UndoAndRedoWhileRecordingTellTheHandlerFirst)
{
    RecordSink sink;
    // Drawn before recording starts: it gives PEUndo a step to take back without adding records to
    // the sink.
    MouseStroke(100);
    PEStartRecord(sink.Object());
    // One sink serves as both handlers, so the notices and the undo reports land in a single list
    // and their order can be compared.
    PESetUndoStackHandler(sink.Object());
    sink.Clear();
    PEUndo();
    Frame();
    PERedo();
    Frame();
    // The notice comes before the undo's reports, and the redo's before its own.
    std::vector<std::string> lines = sink.Lines();
    // Gives the index of the first line with the prefix, or -1 when there is none. A missing line
    // therefore fails the greater-than checks below.
    auto first = [&](const std::string& prefix) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0)
                return static_cast<long>(i);
        return -1L;
    };
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "undoRecord");
    EXPECT_GT(first("onUndoStackUndoEvent"), 0L);
    EXPECT_GT(first("redoRecord"), first("onUndoStackUndoEvent"));
    EXPECT_GT(first("onUndoStackRedoEvent"), first("redoRecord"));

    PEStopRecord();
    sink.Clear();
    // The redo put the stroke back, so there is a step to undo again. The undo handler is still
    // set, but with recording stopped its report comes first, with no undoRecord before it.
    PEUndo();
    Frame();
    ASSERT_FALSE(sink.Lines().empty());
    EXPECT_EQ(sink.Lines()[0].rfind("onUndoStackUndoEvent", 0), 0u);
}

TEST_F(Recording, FillRecordsCarryTheirGrainsAndOnlyPositionedFillsAHeader)
{
    RecordSink sink;
    PEStartRecord(sink.Object());
    sink.Clear();
    auto grain = foundation::String::Make("grain.png");
    auto paper = foundation::String::Make("paper.png");
    // The null ends the list: the two names before it give a grain count of 2, and the factors and
    // modes have one entry for each.
    HostObject names[] = {grain.Get(), paper.Get(), nullptr};
    const float factors[] = {0.5f, 0.25f};
    const int modes[] = {2, 3};
    PEFillLayerWithColorAtPosition(1, 30, 40, 0.5f, 0.25f, 2.0f, names, factors, modes);
    PEEraseLayerAtPosition(1, 8, 9, 0.75f);
    PEFillLayerWithColor(1, 0.1f, 0.2f, 0.3f);
    Frame();

    std::vector<std::string> lines = sink.Lines();
    // The two positioned fills send three lines each, pushRecord, header and fill, and the plain
    // colour fill sends one. That makes 7 lines and 5 records, with the fills at records 1, 3 and
    // 4.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "pushRecord");
    EXPECT_EQ(lines[3], "pushRecord");
    EXPECT_EQ(lines[6], "onAppendData data(28)");
    ASSERT_EQ(sink.records.size(), 5u);
    RecordFill fill;
    ASSERT_TRUE(RecordEvent_DecodeFill(sink.records[1].data(), 1600, &fill));
    EXPECT_EQ(fill.grainCount, 2);
    EXPECT_STREQ(fill.grainNames[1], "paper.png");
    EXPECT_EQ(fill.grainFactors[1], 0.25f);
    EXPECT_EQ(fill.grainModes[1], 3);
    EXPECT_EQ(fill.point.x, 30.0f);
    EXPECT_EQ(fill.scale, 2.0f);
    RecordLayerFill erase;
    ASSERT_TRUE(RecordEvent_DecodeErase(sink.records[3].data(), 28, &erase));
    EXPECT_EQ(erase.point.y, 9.0f);
    EXPECT_EQ(erase.value, 0.75f);
    RecordLayerFill colour;
    ASSERT_TRUE(RecordEvent_DecodeFillWithColor(sink.records[4].data(), 28, &colour));
    EXPECT_EQ(colour.color[2], 0.3f);
}

TEST_F(Recording, PositionsAreRecordedInLayerPointsOfTheContentScale)
{
    PESetScreenSize(ViewWidth * 2, ViewHeight * 2, 2.0f, 2.0f);
    RecordSink sink;
    PEStartRecord(sink.Object());
    sink.Clear();
    // With a content scale of 2 the backing pixel (40, 60) is recorded as the point (20, 30).
    PETap(40, 60); // backing pixels
    ASSERT_EQ(sink.records.size(), 2u);
    EXPECT_EQ(Describe(sink.records[1]), "tap 20 at 20,30");
    // Puts the screen back to the view's own size at scale 1, and a frame is run with it before
    // the teardown.
    PESetScreenSize(ViewWidth, ViewHeight, 1.0f, 1.0f);
    Frame();
}

} // namespace
