// The layer panel's thumbnails: the size rule, the requests the engine gets
// and the pictures made of its answers.
#include "LayerPanelTestSupport.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"

#include <vector>

using foundation::Ref;

namespace {

// A document size and the thumbnail size expected for it, in points.
struct SizeCase {
    double width, height, thumbnailWidth, thumbnailHeight;
};

TEST(PenolithLayerPanelThumbnailSize, TheLongSideIsOneHundredAndTwentyEightPointsWithTheDocumentsAspect)
{
    // The longer side becomes 128 and the other is scaled by the same factor: 3000 * 128 / 4000 =
    // 96. The last case gives 3 * 128 / 1000 = 0.384, so the short side is neither rounded nor
    // raised to a minimum. An empty document yields a full square instead of a division by zero.
    const SizeCase cases[] = {
        {4000, 3000, 128, 96}, {3000, 4000, 96, 128}, {1, 1, 128, 128}, {0, 0, 128, 128}, {1000, 3, 128, 0.384},
    };
    for (const SizeCase& c : cases) {
        kit::Size size = PenolithLayerPanelViewController::thumbnailSizeFromDocSize(kit::Size{c.width, c.height});
        EXPECT_DOUBLE_EQ(size.width, c.thumbnailWidth) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(size.height, c.thumbnailHeight) << c.width << " x " << c.height;
    }
}

// Builds an answer in the form onLayerRawDataReady reads: the layer's index first, then its
// pixels, or the Null object for a layer without any.
Ref<foundation::Array> Answer(long long index, foundation::Object* pixels)
{
    Ref<foundation::Array> answer = foundation::Array::Make();
    answer->AddObject(foundation::Number::MakeLongLong(index).Get());
    answer->AddObject(pixels);
    return answer;
}

// Opaque pixels of one colour, premultiplied RGBA.
Ref<foundation::Data> Pixels(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    // The cast comes first so that the whole product is computed in size_t and not in int.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = red;
        bytes[i + 1] = green;
        bytes[i + 2] = blue;
        // With full alpha the premultiplied colour values equal the plain ones, so the caller's
        // colours go in unchanged.
        bytes[i + 3] = 255;
    }
    return foundation::Data::Make(bytes.data(), bytes.size());
}

// Two factors of 2 meet here. The row is 128 x 96 points, which is 256 x 192 pixels on a screen of
// scale 2, and the engine is asked for twice that, 512 x 384, so that the picture can be scaled
// down smoothly.
TEST_F(LayerPanelTest, AFullRefreshAsksEveryLayerAtTwiceTheMainScreensScaleAndDrawsHalfOfIt)
{
    // The scale is set before the panel is shown, so that everything sized from it sees the same
    // value.
    scale = 2.0;
    Show(3, 1);
    // Empties the record of what showing the panel caused, so the three reads counted below belong
    // to the refresh.
    FakePE_TakeCalls();
    panel->refreshThumbnails();
    std::vector<std::string> reads = Calls("PEGetLayerCurrentRawData");
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0], "PEGetLayerCurrentRawData(0, <PenolithLayerPanelViewController>, 512, 384, false)");
    EXPECT_EQ(reads[2], "PEGetLayerCurrentRawData(2, <PenolithLayerPanelViewController>, 512, 384, false)");
    // Answered inside the call: every row has its picture, at the backing
    // scale's resolution.
    for (const auto& row : panel->thumbnails()) {
        kit::Image* image = row->thumbnailButton()->GetImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Pixels().width(), 256);
        EXPECT_EQ(image->Pixels().height(), 192);
    }
    // The flag falls when the last row has been answered. The fake engine answers within the call,
    // so it is already down when refreshThumbnails returns.
    EXPECT_FALSE(panel->updatingAllThumbnails());
}

// Feeds a picture of two colours through the answer handler to pin the order of rows and channels:
// a flipped picture or swapped red and blue would fail here.
TEST_F(LayerPanelTest, TheRowsPictureIsTheLayersPixelsHalvedSmoothly)
{
    Show(2, 1);
    // 256 x 192 pixels: the top half red, the bottom half blue.
    std::vector<uint8_t> bytes(256 * 192 * 4);
    // The vector starts out zeroed, so green stays 0 and needs no line of its own. The colour
    // changes at row 96, which becomes row 48 in the halved picture.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &bytes[(static_cast<size_t>(y) * 256 + x) * 4];
            p[0] = y < 96 ? 255 : 0;
            p[2] = y < 96 ? 0 : 255;
            p[3] = 255;
        }
    panel->onLayerRawDataReady(Answer(1, foundation::Data::Make(bytes.data(), bytes.size()).Get()).Get());
    kit::Image* image = panel->thumbnails()[1]->thumbnailButton()->GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Pixels().width(), 128);
    QImage pixels = image->Pixels().convertToFormat(QImage::Format_RGBA8888);
    // Rows 10 and 90 are far from the border at row 48, so the smoothing cannot have mixed the two
    // colours and the values can be compared exactly.
    EXPECT_EQ(qRed(pixels.pixel(64, 10)), 255); // rows from the top of the drawing
    EXPECT_EQ(qBlue(pixels.pixel(64, 90)), 255);
    EXPECT_EQ(qAlpha(pixels.pixel(64, 90)), 255);
}

// An answer may find its layer empty or its row gone. Null pixels take the picture away, while an
// index without a row, a null answer or an empty array must leave all as it was.
TEST_F(LayerPanelTest, AnEmptyLayerOrAnErasedOneClearsItsRowAndStrayAnswersAreIgnored)
{
    Show(3, 2);
    panel->refreshThumbnails();
    ASSERT_NE(panel->thumbnails()[2]->thumbnailButton()->GetImage(), nullptr);
    panel->onLayerRawDataReady(Answer(2, foundation::Null::Get()).Get());
    EXPECT_EQ(panel->thumbnails()[2]->thumbnailButton()->GetImage(), nullptr);
    // No row for these: nothing changes, nothing breaks.
    kit::Image* before = panel->thumbnails()[1]->thumbnailButton()->GetImage();
    // The three rows have the indexes 0 to 2, so -1 and 3 are the nearest values outside on either
    // side. Row 1 must still hold the very same picture object afterwards.
    panel->onLayerRawDataReady(Answer(-1, Pixels(256, 192, 9, 9, 9).Get()).Get());
    panel->onLayerRawDataReady(Answer(3, Pixels(256, 192, 9, 9, 9).Get()).Get());
    panel->onLayerRawDataReady(nullptr);
    panel->onLayerRawDataReady(foundation::Array::Make().Get());
    EXPECT_EQ(panel->thumbnails()[1]->thumbnailButton()->GetImage(), before);
    // The context menu's erase clears the right-clicked row.
    panel->setRightClickLayerIndex(1);
    panel->eraseLayer(nullptr);
    EXPECT_EQ(Calls("PEEraseLayer").size(), 1u);
    // The picture goes as part of the erase itself; the test sends no answer for the layer in
    // between.
    EXPECT_EQ(panel->thumbnails()[1]->thumbnailButton()->GetImage(), nullptr);
}

// The byte count is checked before the pixels are used: 256 x 191 x 4 = 195584 bytes are fewer
// than the 256 x 192 x 4 = 196608 a full thumbnail needs, and reading on would run past the end of
// the data.
TEST_F(LayerPanelTest, PixelsShorterThanTheAskedSizeAreNotRead)
{
    Show(2, 1);
    panel->refreshThumbnails();
    panel->onLayerRawDataReady(Answer(1, Pixels(256, 191, 1, 2, 3).Get()).Get());
    // The refresh had given the row a picture, so a short answer does not just get ignored: it
    // also removes the old one.
    EXPECT_EQ(panel->thumbnails()[1]->thumbnailButton()->GetImage(), nullptr);
    EXPECT_TRUE(Logged("setThumbnailImage:] : 195584 bytes for a 256 x 192 thumbnail"));
}

// A refresh of one row passes true as the engine's last argument where the full refresh passes
// false. At a scale of 1 the size asked for is 256 x 192, twice the 128 x 96 points.
TEST_F(LayerPanelTest, ASingleRefreshAsksOneLayerWithWetPaintAndRefusesAnIndexWithoutRow)
{
    Show(3, 1);
    EXPECT_TRUE(panel->refreshThumbnailAtIndex(2));
    EXPECT_EQ(Calls("PEGetLayerCurrentRawData"),
              std::vector<std::string>{"PEGetLayerCurrentRawData(2, <PenolithLayerPanelViewController>, 256, 192, true)"});
    FakePE_TakeCalls();
    // With three layers, 3 is the first index without a row. The refusal shows in the result, and
    // it comes before the engine is asked.
    EXPECT_FALSE(panel->refreshThumbnailAtIndex(3));
    EXPECT_TRUE(Calls("PEGetLayerCurrentRawData").empty());
}

// The full refresh is also where the panel catches up with a layer count that changed behind its
// back: it drops rows and separators, resizes the window and corrects the current layer before it
// is done.
TEST_F(LayerPanelTest, AFullRefreshAfterLayersWentElsewhereDropsTheSurplusRowsAndBringsTheCurrentLayerBack)
{
    Show(4, 3);
    // The last two layers went without the panel hearing of it.
    wrapper->configureNumberOfLayers(2);
    // The wrapper itself leaves the index at 3 although just the layers 0 and 1 remain. This
    // precondition makes the later value of 1 the work of the refresh.
    ASSERT_EQ(wrapper->currentLayerIndex(), 3u);
    panel->refreshThumbnails();
    EXPECT_EQ(panel->thumbnails().size(), 2u);
    EXPECT_EQ(panel->separators().size(), 1u);
    EXPECT_EQ(panel->scrollView()->contentView()->Subviews().size(), 4u); // 2 rows, 1 separator, the marker
    // Two rows of 96, one separator of 1 and the fixed 80 give 273. The marker's y of 97 below is
    // one row plus one separator.
    EXPECT_EQ(panelWindow->Frame().size.height, 2 * 96 + 1 + 80.0);
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    ExpectRect(panel->selectedView()->Frame(), kit::RectMake(0, 97, 5, 96));
    EXPECT_TRUE(panel->canEditSettings());
}

// The flag is raised even when the engine cannot be asked yet, and it does not block the next
// refresh, which asks the rows and lowers it again.
TEST_F(LayerPanelTest, ARefreshBeforeTheEngineIsReadyAsksNothingAndStaysPending)
{
    Show(2, 1);
    wrapper->setReady(false);
    FakePE_TakeCalls();
    panel->refreshThumbnails();
    EXPECT_TRUE(Calls("PEGetLayerCurrentRawData").empty());
    EXPECT_TRUE(panel->updatingAllThumbnails());
    wrapper->setReady(true);
    panel->refreshThumbnails();
    EXPECT_FALSE(panel->updatingAllThumbnails());
}

// Duplicating changes the list, and three reads follow for its three rows. Flipping changes the
// pixels of one layer, so a single read is enough.
TEST_F(LayerPanelTest, DuplicatingAndFlippingRefreshTheirRows)
{
    Show(2, 1);
    panel->setRightClickLayerIndex(1);
    panel->duplicateLayer(nullptr);
    EXPECT_EQ(Calls("PEDuplicate"), std::vector<std::string>{"PEDuplicate(1)"});
    EXPECT_EQ(panel->thumbnails().size(), 3u);
    EXPECT_EQ(Calls("PEGetLayerCurrentRawData").size(), 3u);
    // The record is emptied so that the flip's one read is not counted together with the three
    // before it.
    FakePE_TakeCalls();
    panel->flipVertical(nullptr);
    EXPECT_EQ(Calls("PEFlip"), std::vector<std::string>{"PEFlip(1, false)"});
    EXPECT_EQ(Calls("PEGetLayerCurrentRawData"),
              std::vector<std::string>{"PEGetLayerCurrentRawData(1, <PenolithLayerPanelViewController>, 256, 192, true)"});
}

} // namespace
