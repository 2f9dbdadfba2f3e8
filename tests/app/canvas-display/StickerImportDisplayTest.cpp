// An image file dropped on the canvas, on screen with the real engine (under
// xvfb-run): the drop passes the kit's drag conversion, the canvas trims the
// picture to its visible pixels and the engine makes it the floating sticker
// (with its outline a frame later); applied, the sticker's pixels are ink on
// the current layer, read back from the engine. A file that is no image is
// refused on entering.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "PenolithEngine.h"

#include "foundation/StandardDirectories.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

constexpr int DrawingWidth = 256;
constexpr int DrawingHeight = 128;
// The picture: 40 x 30 pixels, transparent but for a red block of 16 x 12.
constexpr int BlockWidth = 16;
constexpr int BlockHeight = 12;

class StickerImportDisplayTest : public CanvasDisplayTest {
protected:
    StickerImportDisplayTest() : CanvasDisplayTest(kit::SizeMake(320, 200), kit::SizeMake(DrawingWidth, DrawingHeight)) {}

    void TearDown() override
    {
        for (const std::string& path : written)
            std::remove(path.c_str());
        CanvasDisplayTest::TearDown();
    }

    std::string WritePicture()
    {
        QImage picture(40, 30, QImage::Format_RGBA8888);
        picture.fill(Qt::transparent);
        for (int y = 5; y < 5 + BlockHeight; ++y)
            for (int x = 10; x < 10 + BlockWidth; ++x)
                picture.setPixelColor(x, y, QColor(255, 0, 0));
        std::string path = foundation::TemporaryDirectory() + "/dropped-sticker.png";
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
        written.push_back(path);
        return path;
    }

    // Enters and drops `data` on the canvas's widget; answers whether each
    // was accepted.
    std::pair<bool, bool> DropOnCanvas(QMimeData* data)
    {
        QDragEnterEvent enter(QPoint(160, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(Widget(), &enter);
        if (!enter.isAccepted())
            return {false, false};
        QDropEvent drop(QPointF(160, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(Widget(), &drop);
        return {true, drop.isAccepted()};
    }

    std::vector<std::string> written;
};

TEST_F(StickerImportDisplayTest, ADroppedImageBecomesTheStickerAndAppliedInkOnTheLayer)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    canvas->setMode(PenolithViewModeDraw);
    ASSERT_EQ(PEGetLayerCount(), 2) << "the paper and one drawing layer";
    // The first drawing layer (the paper is layer 0).
    canvas->PerformWithContext([] { PESetLayerIndex(1); });
    ASSERT_TRUE(ReadCurrentLayer().Empty()) << "the drawing layer starts empty";

    QMimeData text;
    std::string notes = foundation::TemporaryDirectory() + "/notes.txt";
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(notes))});
    EXPECT_EQ(DropOnCanvas(&text), std::make_pair(false, false));
    EXPECT_FALSE(PEStickerExists());

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString(WritePicture()))});
    EXPECT_EQ(DropOnCanvas(&file), std::make_pair(true, true));
    ASSERT_TRUE(PEStickerExists());
    PESize size = PEGetStickerSize();
    EXPECT_EQ(size.width, BlockWidth);
    EXPECT_EQ(size.height, BlockHeight);
    // The draw handler answers the read with the sticker's rectangle; the
    // frame after shows the outline.
    canvas->performDrawRect();
    canvas->performDrawRect();
    ASSERT_NE(canvas->marchingAnts(), nullptr);
    EXPECT_TRUE(ReadCurrentLayer().Empty()) << "a floating sticker is not yet on the layer";

    canvas->PerformWithContext([] { PEApplySticker(); });
    canvas->performDrawRect();
    EXPECT_FALSE(PEStickerExists());
    EXPECT_EQ(canvas->marchingAnts(), nullptr);
    EXPECT_EQ(canvas->selection(), nullptr);

    std::vector<uint8_t> layer = ReadCurrentLayer().bytes;
    ASSERT_EQ(layer.size(), static_cast<size_t>(DrawingWidth) * DrawingHeight * 4);
    int left = DrawingWidth, right = -1, top = DrawingHeight, bottom = -1;
    double ink = 0;
    for (int y = 0; y < DrawingHeight; ++y)
        for (int x = 0; x < DrawingWidth; ++x) {
            const uint8_t* p = &layer[(static_cast<size_t>(y) * DrawingWidth + x) * 4];
            if (p[3] == 0)
                continue;
            ink += p[3] / 255.0;
            EXPECT_LE(p[1], 2) << x << "," << y;
            EXPECT_LE(p[2], 2) << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left) << "no ink on the layer";
    // The trimmed block, one drawing pixel per sticker pixel (a pixel more
    // where the sticker sits between pixels).
    EXPECT_GE(right - left + 1, BlockWidth);
    EXPECT_LE(right - left + 1, BlockWidth + 1);
    EXPECT_GE(bottom - top + 1, BlockHeight);
    EXPECT_LE(bottom - top + 1, BlockHeight + 1);
    EXPECT_NEAR(ink, BlockWidth * BlockHeight, 4.0);
    const uint8_t* middle = &layer[(static_cast<size_t>((top + bottom) / 2) * DrawingWidth + (left + right) / 2) * 4];
    EXPECT_GE(middle[0], 250);
    EXPECT_EQ(middle[3], 255);
}

} // namespace
