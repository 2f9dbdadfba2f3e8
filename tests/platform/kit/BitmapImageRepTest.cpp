// The decoded samples of image files: grey files keep one sample a pixel,
// colour files four with alpha not premultiplied; files that are no image
// decode to nothing; reads outside the image answer 0.
#include "kit/BitmapImageRep.h"
#include "kit/Cursor.h"

#include "foundation/StandardDirectories.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Each test passes its own file name, so the files do not overwrite one another in the shared
// temporary folder.
std::string TemporaryPath(const char* name) { return foundation::TemporaryDirectory() + "/bitmap-rep-" + name; }

TEST(BitmapImageRep, GreyFilesKeepOneSampleAPixelTopRowFirst)
{
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(0);
    // This format has one byte a pixel, so the index is the column. Two different values in
    // opposite corners show up a flipped row order or swapped columns.
    grey.scanLine(0)[2] = 77;  // top right
    grey.scanLine(1)[0] = 200; // bottom left
    std::string path = TemporaryPath("grey.png");
    ASSERT_TRUE(grey.save(QString::fromStdString(path), "PNG"));
    std::unique_ptr<kit::BitmapImageRep> rep = kit::BitmapImageRep::MakeFromFile(path);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->PixelsWide(), 3);
    EXPECT_EQ(rep->PixelsHigh(), 2);
    EXPECT_EQ(rep->SamplesPerPixel(), 1);
    // 3 * 2 * 1 = 6 bytes, so the rows are packed tightly. QImage itself pads each 3-byte row to
    // 4, and a plain copy of its buffer would give 8.
    EXPECT_EQ(rep->Bytes().size(), 6u);
    EXPECT_EQ(rep->SampleAt(2, 0, 0), 77);
    EXPECT_EQ(rep->SampleAt(0, 1, 0), 200);
    // Outside the image, or beyond the pixel's samples: 0.
    for (auto [x, y, i] : {std::array<int, 3>{3, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, 1, 1}, {0, 1, -1}})
        EXPECT_EQ(rep->SampleAt(x, y, i), 0);
    std::remove(path.c_str());
}

TEST(BitmapImageRep, ColourFilesKeepTheirUnpremultipliedSamples)
{
    QImage colour(2, 1, QImage::Format_RGBA8888);
    // Half-transparent on purpose: premultiplied, the red 200 would come back as about 200 * 128 /
    // 255 = 100.
    colour.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    colour.setPixelColor(1, 0, QColor(10, 20, 30, 255));
    std::string path = TemporaryPath("colour.png");
    ASSERT_TRUE(colour.save(QString::fromStdString(path), "PNG"));
    std::unique_ptr<kit::BitmapImageRep> rep = kit::BitmapImageRep::MakeFromFile(path);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->SamplesPerPixel(), 4);
    EXPECT_EQ(rep->SampleAt(0, 0, 0), 200);
    EXPECT_EQ(rep->SampleAt(0, 0, 1), 100);
    EXPECT_EQ(rep->SampleAt(0, 0, 3), 128);
    // Sample 2 of the second pixel is its blue, which checks the step of four samples from one
    // pixel to the next.
    EXPECT_EQ(rep->SampleAt(1, 0, 2), 30);
    std::remove(path.c_str());
}

TEST(BitmapImageRep, WhatIsNoImageDecodesToNothing)
{
    // The name ends in .png although the content is text, so the refusal has to come from decoding
    // and not from the extension.
    std::string path = TemporaryPath("not-an-image.png");
    FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("no picture here", file);
    std::fclose(file);
    EXPECT_EQ(kit::BitmapImageRep::MakeFromFile(path), nullptr);
    EXPECT_EQ(kit::BitmapImageRep::MakeFromFile(TemporaryPath("missing.png")), nullptr);
    EXPECT_EQ(kit::BitmapImageRep::MakeFromFile(""), nullptr);
    std::remove(path.c_str());
}

TEST(SystemCursors, TheDragCopyCursorIsSharedAndIsNoArrow)
{
    kit::Cursor* copy = kit::Cursor::DragCopy();
    ASSERT_NE(copy, nullptr);
    // The same pointer both times: callers share one cursor and may compare by address.
    EXPECT_EQ(kit::Cursor::DragCopy(), copy);
    EXPECT_TRUE(copy->IsDragCopy());
    EXPECT_FALSE(copy->IsArrow());
    // This cursor has no image, so code that draws a cursor's image has to allow for null here.
    EXPECT_EQ(copy->GetImage(), nullptr);
    EXPECT_FALSE(kit::Cursor::Arrow()->IsDragCopy());
}

} // namespace
