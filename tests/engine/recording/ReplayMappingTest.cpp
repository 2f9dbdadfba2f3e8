// Where replayed positions land: fitted scale, centring, offset, quarter
// turns; and mappings that would divide by zero are refused.
#include "renderer/ReplayMapping.h"
#include "renderer/StrokeReplay.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds small mappings from a recorded size to a replay size, sends points through
// ReplayMapping_Map and compares the results with hand-worked positions. A point is scaled by the
// fitted factor, centred, turned about the replay centre and shifted by the offset. Mappings with
// unusable sizes or scales must return false instead of a point. A last table checks which preset
// paths a stroke replay accepts.
ReplayMapping Mapping(Point recorded, Point replay, int32_t turns = 0, Point offset = PointMake(0, 0),
                      Point scale = PointMake(1, 1))
{
    return ReplayMapping{recorded, replay, offset, turns, scale};
}

Point Map(const ReplayMapping& mapping, Point p)
{
    // Starts far from the expected positions, so a mapping that fails without writing also fails
    // the comparison in ExpectPoint.
    Point mapped = PointMake(-1000, -1000);
    EXPECT_TRUE(ReplayMapping_Map(mapping, p, &mapped));
    return mapped;
}

void ExpectPoint(Point actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

TEST(ReplayMapping, ADocumentTwiceTheSizePutsEveryPointAtTwiceItsPosition)
{
    // Both ratios, 192 / 96 and 128 / 64, are 2, so no margin is left and x = 95.5 lands at 191.
    ReplayMapping mapping = Mapping(PointMake(96, 64), PointMake(192, 128));
    for (Point p : {PointMake(0, 0), PointMake(10, 20), PointMake(95.5f, 63.0f)})
        ExpectPoint(Map(mapping, p), 2 * p.x, 2 * p.y);
}

TEST(ReplayMapping, HalfTurnTakesTheTopLeftCornerToTheBottomRight)
{
    ReplayMapping mapping = Mapping(PointMake(100, 50), PointMake(100, 50), 2);
    ExpectPoint(Map(mapping, PointMake(0, 0)), 100, 50);
    ExpectPoint(Map(mapping, PointMake(100, 50)), 0, 0);
    // A half turn mirrors both axes about the centre (50, 25): 100 - 30 = 70 and 50 - 10 = 40.
    ExpectPoint(Map(mapping, PointMake(30, 10)), 70, 40);
}

TEST(ReplayMapping, QuarterTurnsTurnAboutTheReplayCentre)
{
    // Square documents: a quarter turn keeps the corners on the document.
    ReplayMapping one = Mapping(PointMake(80, 80), PointMake(80, 80), 1);
    ReplayMapping three = Mapping(PointMake(80, 80), PointMake(80, 80), 3);
    // Turn 1: (cx + (y - cy), cy - (x - cx)).
    ExpectPoint(Map(one, PointMake(0, 0)), 0, 80);
    ExpectPoint(Map(one, PointMake(80, 0)), 0, 0);
    ExpectPoint(Map(three, PointMake(0, 0)), 80, 0);
    ExpectPoint(Map(three, PointMake(80, 0)), 80, 80);
    // Turning once and three times more is the identity.
    ReplayMapping four = Mapping(PointMake(80, 80), PointMake(80, 80), 0);
    ExpectPoint(Map(four, PointMake(13, 27)), 13, 27);
    // Seven is not reduced to three turns, which would move (13, 27) to (53, 13); the point stays
    // where it was.
    ExpectPoint(Map(Mapping(PointMake(80, 80), PointMake(80, 80), 7), PointMake(13, 27)), 13, 27);
}

TEST(ReplayMapping, ADocumentOfAnotherShapeIsFittedCentredAndOffset)
{
    // 100 x 50 into 100 x 100: s = 1, 25 points of margin above and below.
    ReplayMapping mapping = Mapping(PointMake(100, 50), PointMake(100, 100));
    ExpectPoint(Map(mapping, PointMake(0, 0)), 0, 25);
    ExpectPoint(Map(mapping, PointMake(100, 50)), 100, 75);
    ReplayMapping moved = Mapping(PointMake(100, 50), PointMake(100, 100), 0, PointMake(5, -3));
    // The offset is added after centring: 0 + 5 = 5 and 25 - 3 = 22.
    ExpectPoint(Map(moved, PointMake(0, 0)), 5, 22);
    float s = 0;
    // The smaller of 300 / 100 and 100 / 50 wins, so the whole recorded document fits.
    ASSERT_TRUE(ReplayMapping_FitScale(Mapping(PointMake(100, 50), PointMake(300, 100)), &s));
    EXPECT_FLOAT_EQ(s, 2.0f);
}

TEST(ReplayMapping, ContentScaleTurnsTheMarginsIntoPoints)
{
    // 100 x 50 pixels into 100 x 100 pixels at 2 pixels a point: 12.5 points of margin.
    ReplayMapping mapping = Mapping(PointMake(100, 50), PointMake(100, 100), 2, PointMake(0, 0), PointMake(2, 2));
    // The corner first lands at (0, 12.5) in a replay area of 50 x 50 points; the half turn about
    // (25, 25) then takes it to (50, 37.5).
    ExpectPoint(Map(mapping, PointMake(0, 0)), 50, 37.5f);
}

TEST(ReplayMapping, NoRecordedSizeOrNoContentScaleIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One zero, negative or NaN side is enough for a refusal. NaN needs its own cases because it
    // compares false with zero in both directions.
    const ReplayMapping refused[] = {
        Mapping(PointMake(0, 0), PointMake(96, 64)),          // a point before any header
        Mapping(PointMake(96, 0), PointMake(96, 64)),
        Mapping(PointMake(-96, 64), PointMake(96, 64)),
        Mapping(PointMake(nan, 64), PointMake(96, 64)),
        Mapping(PointMake(96, 64), PointMake(96, 64), 0, PointMake(0, 0), PointMake(0, 1)),
        Mapping(PointMake(96, 64), PointMake(nan, 64)),
    };
    for (const ReplayMapping& mapping : refused) {
        // A refused mapping must leave the caller's point as it was, so 7 has to survive the call.
        Point mapped = PointMake(7, 7);
        EXPECT_FALSE(ReplayMapping_Map(mapping, PointMake(1, 1), &mapped));
        EXPECT_EQ(mapped.x, 7.0f);
    }
    Point mapped;
    EXPECT_FALSE(ReplayMapping_Map(Mapping(PointMake(96, 64), PointMake(96, 64)), PointMake(nan, 1), &mapped));
}

TEST(StrokeReplay, OnlyRelativePresetPathsUnderXmlsReachTheAssetLookup)
{
    struct Case {
        const char* path;
        bool accepted;
    };
    // The prefix is case-sensitive and a file name must follow it. Path parts are compared whole:
    // "..hidden.xml" passes, while a part that is exactly "." or ".." is refused wherever it
    // stands, even last.
    const Case cases[] = {
        {"xmls/pencil.02.xml", true},
        {"xmls/sub/ink.xml", true},
        {"xmls/..hidden.xml", true},
        {"", false},
        {"xmls/", false},
        {"xmls/sub/", false},
        {"pencil.02.xml", false},
        {"/etc/passwd", false},
        {"/work/xmls/pencil.02.xml", false},
        {"xmls/../../etc/passwd", false},
        {"xmls/sub/../../x.xml", false},
        {"xmls/..", false},
        {"xmls/./pencil.02.xml", false},
        {"brushes/pencil.xml", false},
        {"XMLS/pencil.02.xml", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(StrokeReplay_IsAcceptedPresetPath(test.path), test.accepted) << test.path;
    EXPECT_FALSE(StrokeReplay_IsAcceptedPresetPath(nullptr));
}

} // namespace
