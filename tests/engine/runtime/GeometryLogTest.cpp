/*
 * Checks rectangle unions, the round trip of a float through a pointer-sized word, and what the
 * log delivers to its sink and to the console. The geometry tests compare return values directly.
 * The log tests install a sink whose lambda captures a local vector by reference, so they clear it
 * with nullptr before that vector goes out of scope.
 */
#include "runtime/Geometry.h"
#include "runtime/Log.h"

#include "foundation/ConsoleLog.h"
#include "support/StandardErrorCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

TEST(Geometry, UnionWithNullAnswersTheOtherRectangle)
{
    Rect r = RectMake(3, 4, 5, 6);
    Rect a = RectUnion(RectNull, r);
    Rect b = RectUnion(r, RectNull);
    for (Rect u : {a, b}) {
        EXPECT_EQ(u.origin.x, 3);
        EXPECT_EQ(u.origin.y, 4);
        EXPECT_EQ(u.size.width, 5);
        EXPECT_EQ(u.size.height, 6);
    }
    EXPECT_TRUE(RectIsNull(RectUnion(RectNull, RectNull)));
}

TEST(Geometry, UnionHoldsBothRectangles)
{
    // The boxes span x from -1 to 2 and y from 0 to 6, which gives origin (-1, 0) and size 3 x 6.
    Rect u = RectUnion(RectMake(0, 0, 2, 2), RectMake(-1, 5, 1, 1));
    EXPECT_EQ(u.origin.x, -1);
    EXPECT_EQ(u.origin.y, 0);
    EXPECT_EQ(u.size.width, 3);
    EXPECT_EQ(u.size.height, 6);
}

TEST(Geometry, FloatWordKeepsEveryBitPattern)
{
    const float values[] = {0.0f, -0.0f, 1.5f, -3.25e-30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min()};
    for (float v : values) {
        float back = FloatFromPtr(PtrFromFloat(v));
        // Bytes are compared because == treats 0.0f and -0.0f as equal and would miss a lost sign
        // bit.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    EXPECT_TRUE(std::isnan(FloatFromPtr(PtrFromFloat(std::nanf("")))));
}

TEST(Log, WritesTheFormattedMessageAloneToTheSink)
{
    std::vector<std::string> lines;
    Log_SetSink([&](int, const char*, const std::string& message) { lines.push_back(message); });
    Log(0, "LAYER", "Layer %d of %s\n", 3, "ten");
    // An empty message still reaches the sink as an entry of its own, so two lines are expected.
    Log(0, "SHADER", "%s", "");
    Log_SetSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Layer 3 of ten\n");
    EXPECT_EQ(lines[1], "");
}

// The engine's routine trace stays off the console by default, while its
// refusals reach it; a sink hears both, with their levels.
TEST(Log, TraceStaysOffTheConsoleButReachesTheSink)
{
    // With debug output requested, the trace line would reach the console and the first
    // expectation below could not hold.
    if (foundation::ConsoleLog_WantsDebug())
        GTEST_SKIP() << "PENOLITH_LOG=debug is set for this run";
    std::string text = StandardErrorCapture([] {
        Log(LogLevel_Debug, "DRAWING_RENDERER", "New event: %s\n", "AddLayer");
        Log(LogLevel_Default, "DRAWING_RENDERER", "AddLayer: refused size %d x %d\n", 0, 0);
    });
    EXPECT_EQ(text.find("New event"), std::string::npos) << text;
    EXPECT_NE(text.find("AddLayer: refused size 0 x 0"), std::string::npos) << text;

    std::vector<int> levels;
    Log_SetSink([&](int level, const char*, const std::string&) { levels.push_back(level); });
    Log(LogLevel_Debug, "DRAWING_RENDERER", "New event: %s\n", "AddLayer");
    Log(LogLevel_Default, "LAYER", "Incomplete frame buffer: %d\n", 1);
    Log_SetSink(nullptr);
    EXPECT_EQ(levels, (std::vector<int> {LogLevel_Debug, LogLevel_Default}));
}
