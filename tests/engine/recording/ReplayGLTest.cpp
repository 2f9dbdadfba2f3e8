// Replay through the public functions on the headless context: a recorded
// stroke replayed onto a fresh surface paints the same bytes, the point
// mapping seen in what a replay records again, the header's brush settings,
// the replay handler, fill records, and a table of hostile records that are
// refused without effect.
#include "RecordingTestSupport.h"

#include "api/EntryPoints.h"
#include "brushes/BrushSpeed.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/StrokeReplay.h"
#include "engine/renderer/StrokeTestSupport.h"

#include "support/LogCapture.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace recording_test;
using namespace stroke_test;

// Chosen to land on whole bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, the values the fill
// test looks for.
const float Blue[3] = {0.2f, 0.4f, 0.6f};
// RecordStroke turns these into one begin, two moves and one end, so a recorded stroke holds four
// touch records.
const Point StrokePoints[] = {{10, 20}, {20, 20}, {30, 25}, {40, 30}};

// Replay state, brush and recording live in engine globals that outlast a test, so the fixture
// resets them on the way in and again on the way out.
class Replaying : public StrokeTest {
protected:
    void SetUp() override
    {
        StrokeTest::SetUp();
        // A failed ASSERT in the base SetUp only returns to this point; the engine calls below
        // must not go on without the set-up they need.
        if (HasFatalFailure())
            return;
        ResetReplay();
        InstallBrush(6.0f, Blue);
        PESetBrushAlpha(1.0f);
        PESetStrokeOpacity(1.0f);
    }
    void TearDown() override
    {
        // Ends a recording that a test left running, for instance after a failed ASSERT, before
        // the base class tears down.
        PEStopRecord();
        ResetReplay();
        // The tests' strokes can leave a speed in this global, which would carry over into the
        // next test's first stroke.
        Brush_Speed = 0.0f;
        StrokeTest::TearDown();
    }

    // A zero document size is the state before any header, in which taps and touches are refused.
    // The last event goes to 0, which is also the header's type, so a 0 read after a reset does
    // not prove that a header was replayed.
    static void ResetReplay()
    {
        recordDocumentSize = PointMake(0, 0);
        lastReplayedRecordEvent = 0;
        PESetReplayOrientation(0);
        PESetReplayDocumentOffset(0, 0);
    }

    // A fresh surface of the size, drawing on layer 1 with the same brush.
    void NewDocument(int width, int height)
    {
        QueueReset();
        PEOnSurfaceCreated();
        PEOnSurfaceChanged(width, height, 1.0f, 1.0f);
        PESetScreenSize(width, height, 1.0f, 1.0f);
        PESetLayerIndex(1);
        Frame();
        // The same size and colour as in SetUp, so a stroke replayed here can match one recorded
        // on the earlier surface. A test that wants other settings must change them after this
        // call.
        InstallBrush(6.0f, Blue);
    }

    // Records a mouse stroke through StrokePoints, a frame after each call.
    Bytes RecordStroke()
    {
        RecordSink sink;
        PEStartRecord(sink.Object());
        // Each input is 16 later than the one before: 1000, 1016, 1032 and 1048.
        int64_t time = 1000;
        PEOnTouchBegan(StrokePoints[0].x, StrokePoints[0].y, time);
        Frame();
        // Stops before the last point, which is kept for the end call: `i` takes 1 and 2.
        for (size_t i = 1; i + 1 < std::size(StrokePoints); ++i) {
            PEOnTouchMoved(StrokePoints[i].x, StrokePoints[i].y, time += 16);
            Frame();
        }
        PEOnTouchEnded(StrokePoints[3].x, StrokePoints[3].y, time + 16);
        Frame();
        // Stopped before `sink` leaves scope, since the handler's callback points into it.
        PEStopRecord();
        return sink.Stream();
    }

    // Steps through the stream as a host would, a frame after each input
    // record; answers the bytes stepped over.
    size_t ReplayStream(const Bytes& stream, HostObject handler = nullptr)
    {
        // Each pass hands over all the bytes that are left. PEReplay takes the first record only
        // and answers its size, which moves the offset on to the next one.
        size_t offset = 0;
        while (offset < stream.size()) {
            Bytes rest(stream.begin() + static_cast<long>(offset), stream.end());
            long consumed = Replay(rest, handler);
            // A 0 means there is no whole record at the offset; without the break the loop would
            // hand over the same bytes for ever.
            if (consumed <= 0)
                break;
            offset += static_cast<size_t>(consumed);
            // RecordStroke runs a frame after each input, and replay keeps that rhythm. A header
            // is no input, so it gets no frame.
            if (PEGetLastReplayedEvent() != RecordEventType_Header)
                Frame();
        }
        // Less than the stream's size when the stepping stopped early.
        return offset;
    }

    // The touch positions a replay of the stream records again.
    std::vector<Point> ReplayedPositions(const Bytes& stream)
    {
        // Recording while replaying makes the engine write out the points it received after
        // mapping, which shows the mapping without reading pixels.
        RecordSink sink;
        PEStartRecord(sink.Object());
        ReplayStream(stream);
        PEStopRecord();
        std::vector<Point> points;
        for (const Bytes& record : sink.records) {
            RecordEventStart start{};
            RecordTouch touch;
            // Headers are in the sink too; they do not decode as touches and so drop out, leaving
            // one point for each touch record.
            if (RecordEvent_ReadStart(record.data(), static_cast<uint32_t>(record.size()), &start) &&
                RecordEvent_DecodeTouch(record.data(), start.size, start.type, &touch))
                points.push_back(touch.point);
        }
        return points;
    }
};

TEST_F(Replaying, ARecordedStrokeReplayedOntoAFreshSurfacePaintsTheSameBytes)
{
    Bytes stream = RecordStroke();
    std::vector<uint8_t> recorded = LayerPixels(DrawingRenderer_GetMainLayer());
    // Two blank layers would also compare equal, so the recorded stroke must first be shown to
    // have left paint.
    ASSERT_GT(CoveredRows(recorded, ViewWidth, ViewHeight, 25), 0);

    NewDocument(ViewWidth, ViewHeight);
    // Red has 0 in the third channel where Blue has 0.6, so the check on `color[2]` passes only if
    // the header was applied.
    const float red[3] = {1, 0, 0};
    SetEngineColour(red); // the header gives the colour back
    EXPECT_EQ(ReplayStream(stream), stream.size());
    EXPECT_EQ(color[2], Blue[2]);
    std::vector<uint8_t> replayed = LayerPixels(DrawingRenderer_GetMainLayer());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both pixel buffers.
    EXPECT_TRUE(replayed == recorded);
}

// `expected` is a plain function pointer, so the lambdas in the table can't capture anything and
// use only constants besides their argument.
struct MappingCase {
    const char* name;
    int width, height, quarterTurns;
    Point (*expected)(Point recorded);
};

TEST_F(Replaying, ReplayedPointsAreMappedOntoTheReplayDocument)
{
    Bytes stream = RecordStroke();
    // For the recorded point (10, 20), twice the size gives (20, 40). The taller document keeps
    // the scale at 1 and puts half of its 40 spare rows above the picture, giving (10, 40).
    const MappingCase cases[] = {
        {"same document", ViewWidth, ViewHeight, 0, [](Point p) { return p; }},
        {"twice the size", 2 * ViewWidth, 2 * ViewHeight, 0, [](Point p) { return PointMake(2 * p.x, 2 * p.y); }},
        {"half turn", ViewWidth, ViewHeight, 2,
         [](Point p) { return PointMake(ViewWidth - p.x, ViewHeight - p.y); }},
        {"taller, centred", ViewWidth, ViewHeight + 40, 0, [](Point p) { return PointMake(p.x, p.y + 20); }},
    };
    for (const MappingCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The order matters: the reset clears the document size and the orientation left by the
        // previous case, so the new orientation has to be set after it.
        NewDocument(test.width, test.height);
        ResetReplay();
        PESetReplayOrientation(test.quarterTurns);
        std::vector<Point> points = ReplayedPositions(stream);
        // Has to be fatal, because the loop below uses the index of each replayed point to look up
        // StrokePoints.
        ASSERT_EQ(points.size(), std::size(StrokePoints));
        for (size_t i = 0; i < points.size(); ++i) {
            Point expected = test.expected(StrokePoints[i]);
            EXPECT_FLOAT_EQ(points[i].x, expected.x) << i;
            EXPECT_FLOAT_EQ(points[i].y, expected.y) << i;
        }
    }
}

TEST_F(Replaying, APenStrokeReplayedWhileRecordingIsRecordedAgainAsItWas)
{
    RecordSink first;
    // The sink gives these three bytes when the engine asks for user data, and the begin record
    // then carries them.
    first.userData = {'p', 'e', 'n'};
    PEStartRecord(first.Object());
    PEOnStylusTouchBegan(12, 14, 500, 0.25f, true, 1.0f, 0.6f, 0.8f);
    Frame();
    PEOnStylusTouchMoved(22, 16, 516, 0.5f, 1.25f, 0.8f, 0.6f);
    Frame();
    PEOnStylusTouchEnded(32, 18, 532, 0.75f, 1.5f, 1.0f, 0.0f);
    Frame();
    PEStopRecord();

    NewDocument(ViewWidth, ViewHeight);
    RecordSink again;
    // The second recording asks its own handler for user data, so it needs the same answer for the
    // begin records to match.
    again.userData = first.userData;
    auto replayHandler = RecordingHandler::Make();
    PEStartRecord(again.Object());
    ReplayStream(first.Stream(), replayHandler.Get());
    PEStopRecord();
    // Only input records are compared, each as its text from Describe; headers are filtered out by
    // their leading word.
    auto inputs = [](const RecordSink& sink) {
        std::vector<std::string> lines;
        for (const Bytes& record : sink.records)
            if (Describe(record).rfind("header", 0) != 0)
                lines.push_back(Describe(record));
        return lines;
    };
    EXPECT_EQ(inputs(again), inputs(first));
    // Guards the comparison above, which two empty lists would also pass.
    EXPECT_EQ(inputs(first).size(), 3u);
    // One call for three records: the begin has user data to report, the move and the end do not.
    EXPECT_EQ(replayHandler->lines, std::vector<std::string>{"onReplayNeeded data(3)"});
}

TEST_F(Replaying, AnEndReplayedInDryAutoModeDriesAndFlushes)
{
    // The header supplies the document size without which the touches below would be refused.
    Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight), "", Blue));
    Replay(TouchRecord(RecordEventType_TouchBegan, PointMake(10, 10), 10));
    Frame();
    Replay(TouchRecord(RecordEventType_TouchEnded, PointMake(20, 10), 20));
    EXPECT_FALSE(flushAllEvents); // dry presets leave the flush to the host
    Frame();

    // Sets the global directly, so the second stroke differs from the first in its wet mode as
    // well as in being a pen stroke.
    wetMode = 3;
    Replay(TouchRecord(RecordEventType_StylusBegan, PointMake(10, 30), 30));
    Frame();
    Replay(TouchRecord(RecordEventType_StylusEnded, PointMake(20, 30), 40));
    // Read before the next frame runs, so it shows what the replayed end itself did.
    EXPECT_TRUE(flushAllEvents);
    Frame();
    // A global that ResetReplay does not touch, so the test puts it back itself.
    wetMode = 0;
}

TEST_F(Replaying, TheHeaderScalesTheWidthAndTurnsTheAngleWithTheReplay)
{
    // Both settings are made before recording so that the stream's header carries them: angle 0.25
    // and width 0.5.
    PESetBrushAngle(0.25f);
    PESetBrushWidth(0.5f, false);
    Bytes stream = RecordStroke();
    NewDocument(2 * ViewWidth, 2 * ViewHeight);
    PESetReplayOrientation(1);
    RecordEventStart start{};
    ASSERT_TRUE(RecordEvent_ReadStart(stream.data(), static_cast<uint32_t>(stream.size()), &start));
    // Only the header is cut out of the stream and replayed, so no stroke can influence the values
    // checked below.
    EXPECT_EQ(Replay(Bytes(stream.begin(), stream.begin() + start.size)), 564);
    // The replay document is twice as large, so the recorded 0.5 becomes 1.0.
    EXPECT_FLOAT_EQ(currentBrushWidth, 1.0f);
    // One quarter turn adds half of pi: 0.25 + 1.5708 is about 1.8208. The sum is formed in double
    // and rounded to float once.
    EXPECT_FLOAT_EQ(PEGetBrushAngle(), static_cast<float>(0.25 + 1.5707963267948966));
    // The size remembered is the recorded document's, not the doubled one, since later points are
    // mapped from it.
    EXPECT_EQ(recordDocumentSize.x, ViewWidth);
    EXPECT_EQ(recordDocumentSize.y, ViewHeight);
}

TEST_F(Replaying, TheHeaderLoadsTheRecordedPresetAtOnce)
{
    EXPECT_EQ(Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight), "xmls/pencil.02.xml", Blue)), 564);
    ASSERT_NE(loadedPreset, nullptr); // no frame ran: not queued
    EXPECT_STREQ(loadedPreset, "xmls/pencil.02.xml");
}

TEST_F(Replaying, RefreshIsNeededAfterEveryRecordButAMove)
{
    EXPECT_EQ(Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight))), 564);
    struct Step {
        Bytes record;
        long type;
        bool refresh;
    };
    // The steps run in order on one engine: each begin is closed by its end before the next begin,
    // and the header comes last, when no stroke is live.
    const Step steps[] = {
        {TouchRecord(RecordEventType_TouchBegan, PointMake(10, 10), 10), 1, true},
        {TouchRecord(RecordEventType_TouchMoved, PointMake(12, 10), 20), 2, false},
        {TouchRecord(RecordEventType_TouchEnded, PointMake(14, 10), 30), 3, true},
        {TouchRecord(RecordEventType_StylusBegan, PointMake(10, 30), 40), 4, true},
        {TouchRecord(RecordEventType_StylusMoved, PointMake(12, 30), 50), 5, false},
        {TouchRecord(RecordEventType_StylusEnded, PointMake(14, 30), 60), 6, true},
        {TapRecord(PointMake(50, 50)), 7, true},
        {HeaderRecord(PointMake(ViewWidth, ViewHeight)), 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        EXPECT_EQ(Replay(step.record), static_cast<long>(step.record.size()));
        EXPECT_EQ(PEGetLastReplayedEvent(), step.type);
        EXPECT_EQ(PEReplayShouldRefresh(), step.refresh);
        Frame();
    }
    // Leaves 7 as the last event. After the header that ended the table it would be 0, and the
    // check below could not tell "unchanged" from "cleared".
    Replay(TapRecord(PointMake(40, 40)));
    Frame();
    // Null data answers 0 like a buffer without a whole record, and the last event stays as it
    // was.
    EXPECT_EQ(PEReplay(nullptr, nullptr), 0);
    EXPECT_EQ(PEGetLastReplayedEvent(), 7);
}

TEST_F(Replaying, TheReplayHandlerHearsOnlyBeginsThatCarryUserData)
{
    auto handler = RecordingHandler::Make();
    Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight)));
    // This begin has a user data length of 0, so the handler must stay silent although it is
    // passed in.
    Replay(TouchRecord(RecordEventType_TouchBegan, PointMake(10, 10), 10), handler.Get());
    Replay(TouchRecord(RecordEventType_TouchEnded, PointMake(10, 10), 20), handler.Get());
    Frame();
    EXPECT_TRUE(handler->lines.empty());
    Replay(TouchRecord(RecordEventType_StylusBegan, PointMake(10, 10), 30, {'a', 'b', 'c'}), handler.Get());
    ASSERT_EQ(handler->lines.size(), 1u);
    EXPECT_EQ(handler->lines[0], "onReplayNeeded data(3)");

    // A length field beyond the slot reads the slot and no further.
    Bytes overlong = TouchRecord(RecordEventType_TouchBegan, PointMake(10, 10), 40, {'x'});
    // Offset 36 holds the user data length and the 512-byte slot follows at 40, which makes up the
    // 552 bytes. The record's own size stays right; only the inner length is wrong.
    PutWord(&overlong, 36, 5000);
    // Closes the pen stroke begun above, so that the next begin does not meet a live one.
    Replay(TouchRecord(RecordEventType_StylusEnded, PointMake(10, 10), 35));
    Frame();
    handler->lines.clear();
    EXPECT_EQ(Replay(overlong, handler.Get()), 552);
    ASSERT_EQ(handler->lines.size(), 1u);
    EXPECT_EQ(handler->lines[0], "onReplayNeeded data(512)");
    // The begin still starts a stroke: the length is limited to the slot, and the record is not
    // refused for it.
    EXPECT_NE(allPoints, nullptr);
    Replay(TouchRecord(RecordEventType_TouchEnded, PointMake(10, 10), 50));
    Frame();
}

TEST_F(Replaying, AHeaderDuringALiveStrokeIsRefusedAndTheBrushStays)
{
    Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight), "", Blue));
    // The stroke comes from the live input call, not from a replayed record, and it stays open
    // while the header arrives.
    PEOnTouchBegan(10, 10, 10);
    Renderer* renderer = currentRenderer;
    LogCapture log;
    const float red[3] = {1, 0, 0};
    // Refused, yet answered with its full size, so a host stepping through a stream moves past it.
    EXPECT_EQ(Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight), "xmls/pencil.02.xml", red)), 564);
    EXPECT_TRUE(log.Contains("refused a header during a live stroke"));
    EXPECT_EQ(currentRenderer, renderer);
    EXPECT_EQ(loadedPreset, nullptr);
    // The refused header asked for red, whose first channel is 1; 0.2 shows that the colour was
    // left alone.
    EXPECT_EQ(color[0], Blue[0]);
    EXPECT_EQ(PEGetLastReplayedEvent(), RecordEventType_Header); // from the first header
    PEOnTouchEnded(12, 10, 20);
    Frame();
}

TEST_F(Replaying, AStreamWithARecordOfSizeZeroStopsTheStepping)
{
    Bytes stream = HeaderRecord(PointMake(ViewWidth, ViewHeight));
    Bytes tap = TapRecord(PointMake(20, 20));
    Bytes broken = tap;
    // Only the size word is zeroed. The tap after it is sound, but with no size to step by it
    // can't be reached.
    PutWord(&broken, 0, 0);
    stream.insert(stream.end(), tap.begin(), tap.end());
    size_t brokenAt = stream.size();
    stream.insert(stream.end(), broken.begin(), broken.end());
    stream.insert(stream.end(), tap.begin(), tap.end());
    LogCapture log;
    // The header's 564 bytes and the tap's 20 put the broken record at 584, and the stepping must
    // end there, 40 bytes before the end of the stream.
    EXPECT_EQ(ReplayStream(stream), brokenAt);
    EXPECT_TRUE(log.Contains("hold no whole record"));
}

// The record is encoded with three proper grains, then `count` and the names are patched in the
// bytes. That way a count such as 9 gets into the record whatever the encoder does with it.
Bytes FillRecord(int32_t count, bool terminated)
{
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_FillAtPosition, 1);
    RecordFill fill{};
    fill.layerIndex = 1;
    fill.point = PointMake(30, 20);
    fill.opacity = 1.0f;
    fill.scale = 1.0f;
    fill.grainCount = 3;
    for (int i = 0; i < 3; ++i) {
        std::snprintf(fill.grainNames[i], sizeof fill.grainNames[i], "grain%d.png", i);
        // The factors are 0.5, 1.0 and 1.5, so each grain can be told apart by its factor as well
        // as by its name.
        fill.grainFactors[i] = 0.5f * (i + 1);
    }
    RecordEvent_EncodeFill(&record, fill);
    Bytes bytes = Encoded(record);
    PutWord(&bytes, 36, static_cast<uint32_t>(count));
    // The three 512-byte name slots start at offset 40. Filling them completely leaves no NUL in
    // any of them.
    if (!terminated)
        std::memset(bytes.data() + 40, 'n', 3 * 512);
    return bytes;
}

// Picks out the records of one type in the order they were recorded. They come back still encoded,
// and the caller decodes them.
std::vector<Bytes> Decoded(const RecordSink& sink, uint32_t type)
{
    std::vector<Bytes> found;
    for (const Bytes& record : sink.records) {
        RecordEventStart start{};
        if (RecordEvent_ReadStart(record.data(), static_cast<uint32_t>(record.size()), &start) && start.type == type)
            found.push_back(record);
    }
    return found;
}

TEST_F(Replaying, FillRecordsReachTheFillEntryPointsMappedAndBounded)
{
    // What the fill entry points are given, seen in what they record again.
    Replay(HeaderRecord(PointMake(ViewWidth / 2, ViewHeight / 2), "", Blue));
    RecordSink sink;
    PEStartRecord(sink.Object());
    EXPECT_EQ(Replay(FillRecord(2, true)), 1600);
    // The count of 9 must be cut to the three slots that exist, and each name must be ended by the
    // reader, as the checks on `fills[1]` show.
    EXPECT_EQ(Replay(FillRecord(9, false)), 1600); // more than three grains, none terminated
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_EraseAtPosition, 1);
    RecordEvent_EncodeErase(&record, RecordLayerFill{1, PointMake(5, 6), 0.75f, {0, 0, 0}});
    EXPECT_EQ(Replay(Encoded(record)), 28);
    RecordEvent_Init(&record, RecordEventType_FillWithColor, 1);
    RecordEvent_EncodeFillWithColor(&record, RecordLayerFill{1, PointMake(0, 0), 0, {1, 0, 0}});
    // With no document size known, a record whose point needs mapping would be refused. This one
    // must still be replayed.
    recordDocumentSize = PointMake(0, 0); // a fill with colour maps no point
    EXPECT_EQ(Replay(Encoded(record)), 28);
    EXPECT_EQ(PEGetLastReplayedEvent(), 10);
    PEStopRecord();
    Frame();
    Frame();

    std::vector<Bytes> fills = Decoded(sink, RecordEventType_FillAtPosition);
    // The checks from here on read what was recorded again, so they see the values after mapping
    // and limiting.
    ASSERT_EQ(fills.size(), 2u);
    RecordFill fill;
    ASSERT_TRUE(RecordEvent_DecodeFill(fills[0].data(), 1600, &fill));
    EXPECT_EQ(fill.point.x, 60.0f); // twice: the recorded document was half the size
    EXPECT_EQ(fill.point.y, 40.0f);
    // A count below three is kept as it is, so only the first two grains are passed on.
    ASSERT_EQ(fill.grainCount, 2);
    EXPECT_STREQ(fill.grainNames[1], "grain1.png");
    EXPECT_EQ(fill.grainFactors[1], 1.0f);
    ASSERT_TRUE(RecordEvent_DecodeFill(fills[1].data(), 1600, &fill));
    ASSERT_EQ(fill.grainCount, 3);
    // 511 characters: the slot holds 512 bytes and the last one is needed for the NUL.
    for (const auto& name : fill.grainNames)
        EXPECT_EQ(std::string(name), std::string(511, 'n'));

    std::vector<Bytes> erases = Decoded(sink, RecordEventType_EraseAtPosition);
    ASSERT_EQ(erases.size(), 1u);
    RecordLayerFill erase;
    ASSERT_TRUE(RecordEvent_DecodeErase(erases[0].data(), 28, &erase));
    // Mapped like the fill: (5, 6) in a document of half the size becomes (10, 12), while the
    // value 0.75 is not scaled.
    EXPECT_EQ(erase.point.x, 10.0f);
    EXPECT_EQ(erase.point.y, 12.0f);
    EXPECT_EQ(erase.value, 0.75f);
    std::vector<Bytes> colours = Decoded(sink, RecordEventType_FillWithColor);
    ASSERT_EQ(colours.size(), 1u);
    RecordLayerFill colour;
    ASSERT_TRUE(RecordEvent_DecodeFillWithColor(colours[0].data(), 28, &colour));
    EXPECT_EQ(colour.color[0], 1.0f);
}

TEST_F(Replaying, AReplayedFillPaintsTheLayerInTheRecordedColour)
{
    Replay(HeaderRecord(PointMake(ViewWidth, ViewHeight), "", Blue));
    // A count of 0 fills without any grain, so the pixel checked below should hold the plain
    // colour.
    EXPECT_EQ(Replay(FillRecord(0, true)), 1600);
    Frame();
    Frame();
    std::vector<uint8_t> pixels = LayerPixels(DrawingRenderer_GetMainLayer());
    // Byte offset of the fill's own point, column 30 of row 20, at four bytes a pixel.
    size_t at = (static_cast<size_t>(20) * ViewWidth + 30) * 4;
    // The header's Blue as bytes: 51, 102 and 153, give or take one for rounding.
    EXPECT_NEAR(pixels[at], 51, 1);
    EXPECT_NEAR(pixels[at + 1], 102, 1);
    EXPECT_NEAR(pixels[at + 2], 153, 1);
    EXPECT_EQ(pixels[at + 3], 255);
}

// Hostile records: each is refused with a log line and changes nothing.
struct HostileCase {
    // `answer` separates two kinds of refusal. It is 0 when the record's extent can't be told,
    // which ends the stepping, and the record's size when only the content is bad, so that a host
    // can go on to the next record. `logged` need only be a part of the message.
    const char* fault;
    Bytes bytes;
    bool afterHeader; // a recorded document size is known
    long answer;
    const char* logged;
};

// Takes its bytes by value, so the table can derive several cases from one constant record.
Bytes WithWord(Bytes bytes, size_t offset, uint32_t value)
{
    PutWord(&bytes, offset, value);
    return bytes;
}

// Changes the buffer but not the size word inside it, so a shortened record still claims its old
// length.
Bytes Resized(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

// Writes the float's bits straight into the encoded header at offset 548, 16 bytes past the end of
// the path slot (20 + 512 = 532).
Bytes HeaderWithWidth(float width)
{
    Bytes bytes = HeaderRecord(PointMake(ViewWidth, ViewHeight));
    uint32_t bits;
    std::memcpy(&bits, &width, sizeof bits);
    PutWord(&bytes, 548, bits);
    return bytes;
}

TEST_F(Replaying, HostileRecordsAreRefusedWithoutEffect)
{
    const Point document = PointMake(ViewWidth, ViewHeight);
    // Not named `tap`, because the check near the end of the loop reads the engine's global of
    // that name and a local would hide it.
    const Bytes tapRecord = TapRecord(PointMake(20, 20));
    // The first five cases fail on the buffer or size word: 12 bytes are the least a record can
    // have, and the claimed size must fit the buffer. The next two have a fitting size that is too
    // small for their type: a move needs 40 bytes and gets 20. The others are complete records
    // with values that can't be used, or that come before a header.
    const HostileCase cases[] = {
        {"short buffer", Resized(tapRecord, 8), true, 0, "hold no whole record"},
        {"size 0", WithWord(tapRecord, 0, 0), true, 0, "hold no whole record"},
        {"size under 12", WithWord(tapRecord, 0, 11), true, 0, "hold no whole record"},
        {"truncated header", Resized(HeaderRecord(document), 300), true, 0, "hold no whole record"},
        {"oversized size", WithWord(tapRecord, 0, 0x7FFFFFFFu), true, 0, "hold no whole record"},
        {"wrong type for its size", WithWord(tapRecord, 8, RecordEventType_TouchMoved), true, 20, "too few"},
        {"header cut short", WithWord(Resized(HeaderRecord(document), 100), 0, 100), true, 100, "too few"},
        {"zero document size", HeaderRecord(PointMake(0, 0)), true, 564, "document size is 0 x 0"},
        {"negative document size", HeaderRecord(PointMake(-96, 64)), true, 564, "document size is -96 x 64"},
        {"width not a number", HeaderWithWidth(std::numeric_limits<float>::quiet_NaN()), true, 564,
         "not numbers"},
        {"tap before any header", tapRecord, false, 20, "no header gave"},
        {"began before any header", TouchRecord(RecordEventType_StylusBegan, PointMake(5, 5), 9), false, 576,
         "no header gave"},
        // Stamping towards such a point never ended: the walk's float steps
        // stop advancing long before they reach it.
        {"a move far beyond any screen", TouchRecord(RecordEventType_TouchMoved, PointMake(3e38f, -3e38f), 9), true,
         40, "lies far outside the document"},
        {"a tap far beyond any screen", TapRecord(PointMake(5, 1e9f)), true, 20, "lies far outside the document"},
    };
    for (const HostileCase& test : cases) {
        SCOPED_TRACE(test.fault);
        recordDocumentSize = test.afterHeader ? document : PointMake(0, 0);
        Point sizeBefore = recordDocumentSize;
        // No record in the table has this type, so any record that was accepted would overwrite
        // the 77.
        lastReplayedRecordEvent = 77;
        // The headers in the table carry black, so applying one would turn this channel to 0.
        color[0] = 0.5f;
        // Notes the first number drawn after seed 1234, then seeds again. If the replay neither
        // seeds the generator nor draws from it, the draw at the end of the loop gives that number
        // again.
        std::srand(1234);
        int nextRandom = std::rand();
        std::srand(1234);
        LogCapture log;
        EXPECT_EQ(Replay(test.bytes), test.answer);
        EXPECT_TRUE(log.Contains(test.logged)) << (log.Messages().empty() ? "" : log.Messages().back());
        EXPECT_EQ(lastReplayedRecordEvent, 77);
        EXPECT_EQ(recordDocumentSize.x, sizeBefore.x);
        EXPECT_EQ(color[0], 0.5f);
        EXPECT_EQ(loadedPreset, nullptr);
        EXPECT_EQ(allPoints, nullptr);
        EXPECT_FALSE(tap);
        EXPECT_EQ(std::rand(), nextRandom); // the generator was not reseeded
        Frame();
    }
}

TEST_F(Replaying, PresetPathsOutsideXmlsNeverReachTheAssetLookup)
{
    const Point document = PointMake(ViewWidth, ViewHeight);
    // One path for each rule: a right prefix that climbs out with "..", an absolute path, another
    // folder, and the folder alone without a file name.
    const char* const refused[] = {"xmls/../../etc/passwd", "/etc/passwd", "brushes/tip.xml", "xmls/"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        LogCapture log;
        const float red[3] = {1, 0, 0};
        EXPECT_EQ(Replay(HeaderRecord(document, path, red)), 564);
        EXPECT_TRUE(log.Contains("refused the preset path"));
        // This message comes from a lookup that failed; its absence shows that the path was turned
        // down before any lookup.
        EXPECT_FALSE(log.Contains("Preset XML loading failed"));
        EXPECT_EQ(loadedPreset, nullptr);
        EXPECT_EQ(color[0], 1.0f); // the rest of the header applies
        // Back to 0.2, so that the next pass again proves that its own header set the red.
        color[0] = Blue[0];
    }

    // A path filling its slot without a NUL is cut to 511 bytes, then looked up.
    Bytes header = HeaderRecord(document, "xmls/");
    // The path slot starts at offset 20 and "xmls/" takes 5 bytes, so 507 letters fill it to its
    // last byte, over the NUL.
    std::memset(header.data() + 20 + 5, 'a', 512 - 5);
    LogCapture log;
    EXPECT_EQ(Replay(header), 564);
    // The path is remembered even though its lookup fails, which lets the test measure how much of
    // it was kept.
    ASSERT_NE(loadedPreset, nullptr);
    EXPECT_EQ(std::strlen(loadedPreset), 511u);
    EXPECT_TRUE(log.Contains("Preset XML loading failed"));
    EXPECT_EQ(currentRenderer != nullptr, true); // a failed read keeps the brush
}

TEST_F(Replaying, LaterRecordTypesOnlySeedAndAreRemembered)
{
    // Twelve bytes are a bare record start: the size at 0, the seed at 4 and the type at 8, with
    // no content after it.
    Bytes later(12, 0);
    PutWord(&later, 0, 12);
    PutWord(&later, 4, 42);
    // Type 99 lies beyond the known types 0 to 10, yet the record is stepped over and remembered,
    // not refused.
    PutWord(&later, 8, 99);
    EXPECT_EQ(Replay(later), 12);
    EXPECT_EQ(PEGetLastReplayedEvent(), 99);
    // Drawn before the test seeds the generator itself. It equals the first number after seed 42
    // only if the replay seeded with the record's word.
    int replayed = std::rand();
    std::srand(42);
    EXPECT_EQ(replayed, std::rand());
}

} // namespace
