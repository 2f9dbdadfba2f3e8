// Colours in drags: the strict reading of a colour's "#rrggbb" text, and
// the colour item made from a toolkit drag's colour data or text.
#include "kit/DraggingInfo.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QMimeData>

#include <cmath>
#include <string>

using namespace kit;

namespace {

// Rounds each channel from 0..1 to 0..255 and joins the four with commas, so a colour compares as
// exact text and a failure prints readable numbers. A channel of 0.5 gives 127.5, which lround
// takes away from zero to 128.
std::string Bytes(Color c)
{
    auto b = [](double v) { return std::to_string(std::lround(v * 255.0)); };
    return b(c.red) + "," + b(c.green) + "," + b(c.blue) + "," + b(c.alpha);
}

} // namespace

TEST(DraggingInfoColorTest, OnlyASixDigitHexColourIsRead)
{
    // The text is a std::string so that one case can hold a NUL: the explicit length of 8 keeps
    // the four bytes after it. The last case is 60 spaces and 7 characters, 67 bytes, so it is
    // refused although shorter padding is accepted.
    struct Case {
        std::string text;
        const char* expected; // null: refused
    } cases[] = {
        {"#ff8000", "255,128,0,255"},
        {"#FF8000", "255,128,0,255"},
        {"  #0a0B0c\n", "10,11,12,255"},
        {"ff8000", nullptr},
        {"#ff800", nullptr},
        {"#ff80000", nullptr},
        {"#ff80g0", nullptr},
        {"#ff 800", nullptr},
        {"", nullptr},
        {std::string("#ff\0" "8000", 8), nullptr},
        {std::string(60, ' ') + "#ff8000", nullptr}, // longer than 64 bytes in all
    };
    for (const Case& c : cases) {
        // Half grey marks the output: a refused text must leave it alone, so it still reads back
        // as four times 128.
        Color color = Color_MakeSRGB(0.5, 0.5, 0.5, 0.5);
        bool read = DraggingInfo_ColorFromText(c.text, &color);
        if (c.expected) {
            EXPECT_TRUE(read) << c.text;
            EXPECT_EQ(Bytes(color), c.expected) << c.text;
        } else {
            EXPECT_FALSE(read) << c.text;
            EXPECT_EQ(Bytes(color), "128,128,128,128") << "untouched: " << c.text;
        }
    }
    EXPECT_FALSE(DraggingInfo_ColorFromText("#ff8000", nullptr));
}

TEST(DraggingInfoColorTest, AToolkitDragOffersItsColourOrItsColourText)
{
    QMimeData colorData;
    colorData.setColorData(QColor(1, 2, 3));
    QMimeData text;
    text.setText("#A0B0C0");
    QMimeData otherText;
    otherText.setText("red");
    // A default QColor is invalid, so this drag has colour data but nothing usable in it.
    QMimeData invalid;
    invalid.setColorData(QColor());
    struct Case {
        const char* name;
        QMimeData* data;
        const char* expected; // null: no colour item
    } cases[] = {
        {"colour data", &colorData, "1,2,3,255"},
        {"colour text", &text, "160,176,192,255"},
        {"other text", &otherText, nullptr},
        {"an invalid colour", &invalid, nullptr},
    };
    for (const Case& c : cases) {
        foundation::Ref<DraggingInfo> info = DraggingInfo::MakeFromMimeData(c.data, PointMake(3, 4));
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->DraggingLocation().x, 3.0) << c.name;
        Color color;
        bool found = DraggingInfo_FirstColor(info.Get(), &color);
        EXPECT_EQ(found, c.expected != nullptr) << c.name;
        // The colour is compared just when both sides have one, since the expected text may be
        // null.
        if (found && c.expected) {
            EXPECT_EQ(Bytes(color), c.expected) << c.name;
        }
    }
}
