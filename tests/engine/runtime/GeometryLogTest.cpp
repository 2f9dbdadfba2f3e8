#include "runtime/Geometry.h"
#include "runtime/Log.h"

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
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    EXPECT_TRUE(std::isnan(FloatFromPtr(PtrFromFloat(std::nanf("")))));
}

TEST(Log, WritesTheFormattedMessageAloneToTheSink)
{
    std::vector<std::string> lines;
    Log_SetSink([&](int, const char*, const std::string& message) { lines.push_back(message); });
    Log(0, "LAYER", "Layer %d of %s\n", 3, "ten");
    Log(0, "SHADER", "%s", "");
    Log_SetSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Layer 3 of ten\n");
    EXPECT_EQ(lines[1], "");
}
