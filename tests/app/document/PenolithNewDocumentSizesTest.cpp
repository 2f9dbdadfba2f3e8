// The size preset list: good entries, hostile ones (each left out with a
// line, never a crash), unreadable lists, and "Full Screen" from the main
// screen's backing pixels.
#include "documents/document/PenolithNewDocumentSizes.h"

#include "support/ConsoleLogCapture.h"

#include "kit/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Fixture(const char* name) { return std::string(PENOLITH_TEST_FIXTURES_DIR) + "/new-document/" + name; }

class NewDocumentSizesTest : public ::testing::Test {
protected:
    // The screen list is shared by the whole process, so a test's made-up screen must not stay for
    // the next one.
    void TearDown() override { kit::Screen::SetScreens({}); }
    void UseScreen(double width, double height, double scale)
    {
        // The width and height are in points; the scale turns them into backing pixels.
        kit::Rect frame = kit::RectMake(0, 0, width, height);
        kit::Screen::SetScreens({kit::Screen::Make(1, frame, frame, scale)});
    }
};

} // namespace

TEST_F(NewDocumentSizesTest, FullScreenIsTheMainScreenInBackingPixelsWhateverTheListSays)
{
    UseScreen(1440, 900, 2.0);
    PenolithNewDocumentSizes sizes = PenolithNewDocumentSizes_Read(Fixture("sizes.plist"));
    // 1440 x 900 at scale 2 gives 2880 x 1800, in place of the 640 x 480 that the list holds for
    // this key.
    EXPECT_EQ(sizes.SizeForKey("Full Screen"), (PenolithPixelSize{2880, 1800}));
    EXPECT_EQ(sizes.SizeForKey("A4"), (PenolithPixelSize{2480, 3508}));
    EXPECT_EQ(sizes.SizeForKey("custom"), (PenolithPixelSize{2000, 1500}));
    EXPECT_EQ(sizes.presets.size(), 5u);

    // A fractional scale is truncated per dimension.
    UseScreen(1001, 701, 1.5);
    sizes = PenolithNewDocumentSizes_Read(Fixture("sizes.plist"));
    // 1001 * 1.5 = 1501.5 and 701 * 1.5 = 1051.5; both lose their half instead of being rounded
    // up.
    EXPECT_EQ(sizes.SizeForKey("Full Screen"), (PenolithPixelSize{1501, 1051}));

    // Without a screen the list's size holds.
    kit::Screen::SetScreens({});
    // With the list emptied, the toolkit may still report a real screen, and then the fallback
    // cannot be tested.
    if (kit::Screen::Main())
        GTEST_SKIP() << "the toolkit reports a screen";
    sizes = PenolithNewDocumentSizes_Read(Fixture("sizes.plist"));
    EXPECT_EQ(sizes.SizeForKey("Full Screen"), (PenolithPixelSize{640, 480}));
}

TEST_F(NewDocumentSizesTest, EntriesThatCannotBeASizeAreLeftOutWithALine)
{
    ConsoleLogCapture log;
    PenolithNewDocumentSizes sizes = PenolithNewDocumentSizes_Read(Fixture("bad-entries.plist"));
    EXPECT_EQ(sizes.SizeForKey("Good"), (PenolithPixelSize{300, 200}));
    EXPECT_EQ(sizes.SizeForKey("Truncated"), (PenolithPixelSize{1200, 800}));
    // One bad entry must not cost the others: each is dropped alone, with a line that names its
    // key.
    for (const char* refused : {"Negative", "Boolean", "Text", "Huge", "NoHeight", "NotADictionary"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(sizes.SizeForKey(refused));
        EXPECT_TRUE(log.Contains(std::string("size preset \"") + refused + "\" left out"));
    }
    // Only "Good" and "Truncated" are left, so no refused entry hides under another key.
    EXPECT_EQ(sizes.presets.size(), 2u);
}

TEST_F(NewDocumentSizesTest, AnUnreadableListGivesNoPresets)
{
    for (const char* name : {"array-root.plist", "truncated.plist", "empty.plist", "missing.plist"}) {
        SCOPED_TRACE(name);
        // A new capture for each file, so a line logged for an earlier one cannot satisfy this
        // check.
        ConsoleLogCapture log;
        PenolithNewDocumentSizes sizes = PenolithNewDocumentSizes_Read(Fixture(name));
        EXPECT_TRUE(sizes.presets.empty());
        EXPECT_TRUE(log.Contains("cannot read the size presets"));
    }
}

TEST_F(NewDocumentSizesTest, OnlyPresetsThatExistChange)
{
    PenolithNewDocumentSizes sizes = PenolithNewDocumentSizes_Read(Fixture("no-custom.plist"));
    // Setting the size of a key that the list lacks does not add it; only an existing preset such
    // as "HD" takes a new size.
    sizes.SetSize("custom", PenolithPixelSize{10, 10});
    EXPECT_FALSE(sizes.SizeForKey("custom"));
    sizes.SetSize("HD", PenolithPixelSize{1080, 1920});
    EXPECT_EQ(sizes.SizeForKey("HD"), (PenolithPixelSize{1080, 1920}));
}

