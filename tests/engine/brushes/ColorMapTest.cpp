// The wet colour map: layout, reads clamped to the edges, disc deposits with
// over compositing, copies for undo and export, refused rectangles.
#include "brushes/ColorMap.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The map is one global object without a handle, so each test gets a fresh map of 1000 by 800 and
// drops it afterwards.
class ColorMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ColorMap_SetMask(0);
        ColorMap_Init(PointMake(1000, 800), ColorMap_DefaultScale);
    }
    void TearDown() override { ColorMap_DeInit(); }

    static std::vector<float> Cell(int32_t x, int32_t y)
    {
        std::vector<float> cell(4);
        // The read lies one pixel inside the cell, away from its border, so rounding cannot pick a
        // neighbour: cell (10, 10) is read at (41, 41). The 4 matches the default scale and would
        // be wrong for any other.
        ColorMap_GetColor(PointMake(x * 4.0f + 1, y * 4.0f + 1), cell.data());
        return cell;
    }
};

TEST_F(ColorMapTest, ADocumentOf1000By800HasOneEmptyCellPer4By4Pixels)
{
    EXPECT_EQ(ColorMap_GetWidth(), 250);
    EXPECT_EQ(ColorMap_GetHeight(), 200);
    EXPECT_FLOAT_EQ(ColorMap_GetScale(), 4.0f);
    EXPECT_TRUE(ColorMap_IsClean());
    // An empty cell holds -1 in all four channels, a value no colour takes, so it stays distinct
    // from transparent black.
    EXPECT_EQ(Cell(0, 0), (std::vector<float>{-1, -1, -1, -1}));
    EXPECT_EQ(Cell(249, 199), (std::vector<float>{-1, -1, -1, -1}));
}

TEST_F(ColorMapTest, ReadsOutsideTheMapComeFromTheEdgeCells)
{
    float red[4] = {1, 0, 0, 1};
    float blue[4] = {0, 0, 1, 1};
    ColorMap_BlendColor(PointMake(2, 10), 4, red, 1);    // column 0, row 2
    ColorMap_BlendColor(PointMake(998, 10), 4, blue, 1); // column 249, row 2
    float colour[4];
    // Red at the left edge and blue at the right tell the two apart. Column 2000 / 4 = 500 is
    // limited to 249, and a negative column to 0.
    ColorMap_GetColor(PointMake(-5, 10), colour);
    EXPECT_FLOAT_EQ(colour[0], 1);
    ColorMap_GetColor(PointMake(2000, 10), colour);
    EXPECT_FLOAT_EQ(colour[2], 1);
}

TEST_F(ColorMapTest, ADiscDepositOfDiameter8PaintsTheCentreAndItsFourNeighbours)
{
    float paint[4] = {1, 0, 0, 1};
    // The radius is 4 pixels, or one cell. The four direct neighbours lie at distance 1 and are
    // painted, while the diagonal ones at about 1.41 are not. The loop covers one more ring, so a
    // disc that is too large raises the count.
    ColorMap_BlendColor(PointMake(40, 40), 8, paint, 0);
    int painted = 0;
    for (int32_t y = 8; y <= 12; ++y)
        for (int32_t x = 8; x <= 12; ++x)
            painted += Cell(x, y)[0] >= 0 ? 1 : 0;
    EXPECT_EQ(painted, 5);
    EXPECT_GE(Cell(10, 10)[0], 0);
    EXPECT_GE(Cell(9, 10)[0], 0);
    EXPECT_LT(Cell(9, 9)[0], 0);
    EXPECT_FALSE(ColorMap_IsClean());
}

TEST_F(ColorMapTest, DepositsCompositeOver)
{
    float red[4] = {1, 0, 0, 0.5f};
    float blue[4] = {0, 0, 1, 0.5f};
    ColorMap_BlendColor(PointMake(40, 40), 8, red, 0);
    // The first deposit on an empty cell must take the paint as it is; mixing with the -1 marker
    // would spoil the colour.
    EXPECT_EQ(Cell(10, 10), (std::vector<float>{1, 0, 0, 0.5f}));
    ColorMap_BlendColor(PointMake(40, 40), 8, blue, 0);
    std::vector<float> cell = Cell(10, 10);
    // Colours are stored without their alpha multiplied in. The new alpha is 0.5 + 0.5 * 0.5 =
    // 0.75, of which blue holds 0.5 / 0.75 = 0.667 and red 0.25 / 0.75 = 0.333.
    EXPECT_NEAR(cell[0], 0.333f, 0.001f);
    EXPECT_NEAR(cell[1], 0.0f, 0.001f);
    EXPECT_NEAR(cell[2], 0.667f, 0.001f);
    EXPECT_FLOAT_EQ(cell[3], 0.75f);
}

TEST_F(ColorMapTest, DepositsThatCannotPaintLeaveTheMapClean)
{
    float paint[4] = {1, 0, 0, 1};
    float clear[4] = {1, 0, 0, 0};
    ColorMap_BlendColor(PointMake(40, 40), 0, paint, 0);
    ColorMap_BlendColor(PointMake(40, 40), 8, clear, 0);
    ColorMap_BlendColor(PointMake(-100, -100), 8, paint, 0);
    ColorMap_BlendColor(PointMake(5000, 40), 8, paint, 0);
    // 1e30 does not fit an int32_t, and converting it is undefined in C++, so the position has to
    // be ruled out while it is still a float.
    ColorMap_BlendColor(PointMake(1e30f, 1e30f), 8, paint, 0);
    EXPECT_TRUE(ColorMap_IsClean());
}

TEST_F(ColorMapTest, InitialisingAgainOrClearingEmptiesTheMap)
{
    float paint[4] = {1, 0, 0, 1};
    ColorMap_BlendColor(PointMake(40, 40), 8, paint, 0);
    // The size is unchanged, yet initialising must still empty the cells and not keep the old map.
    ColorMap_Init(PointMake(1000, 800), ColorMap_DefaultScale);
    EXPECT_LT(Cell(10, 10)[0], 0);
    EXPECT_TRUE(ColorMap_IsClean());
    ColorMap_BlendColor(PointMake(40, 40), 8, paint, 0);
    ColorMap_Clear();
    EXPECT_LT(Cell(10, 10)[0], 0);
    EXPECT_TRUE(ColorMap_IsClean());
}

TEST_F(ColorMapTest, TheStackCopyAndTheLiveMapExchangeRectangles)
{
    float paint[4] = {0, 1, 0, 1};
    ColorMap_BlendColor(PointMake(40, 40), 8, paint, 0);
    ColorMap_StoreStackTemp();
    EXPECT_FALSE(ColorMap_IsStackTempClean());
    // Clearing the live map must leave the stored copy intact, since the rectangle below is read
    // from that copy.
    ColorMap_Clear();

    std::vector<float> saved(3 * 3 * 4);
    ASSERT_TRUE(ColorMap_GetTempStackBytes(9, 9, 3, 3, saved.data()));
    // The rectangle starts at (9, 9), so the centre is column 1 of row 1. With rows of 3 cells and
    // 4 floats per cell that is float 16, and its green channel is 17.
    EXPECT_FLOAT_EQ(saved[(1 + 3 * 1) * 4 + 1], 1); // the centre, cell (10, 10)
    ASSERT_TRUE(ColorMap_SetBytes(9, 9, 3, 3, saved.data()));
    EXPECT_EQ(Cell(10, 10), (std::vector<float>{0, 1, 0, 1}));
    // Empty cells travel through the copy as -1 as well, so writing the rectangle back does not
    // turn them into paint.
    EXPECT_LT(Cell(9, 9)[0], 0);
}

TEST_F(ColorMapTest, RectanglesOutsideTheMapAreRefused)
{
    LogCapture log;
    std::vector<float> buffer(16);
    // A rectangle must fit entirely: 249 + 2 passes the width of 250 by one, and 199 + 2 below
    // passes the height of 200. Nothing is cut to size, and each refusal logs one message, a null
    // buffer included.
    EXPECT_FALSE(ColorMap_GetTempStackBytes(249, 0, 2, 1, buffer.data()));
    EXPECT_FALSE(ColorMap_SetBytes(-1, 0, 1, 1, buffer.data()));
    EXPECT_FALSE(ColorMap_SetBytes(0, 199, 1, 2, buffer.data()));
    EXPECT_FALSE(ColorMap_SetBytes(0, 0, 1, 1, nullptr));
    EXPECT_EQ(log.Messages().size(), 4u);
}

TEST_F(ColorMapTest, AnEmptyMapCopiesAsBytesOfValue1)
{
    // The buffer starts at 0, so a byte that the copy skips fails the check.
    std::vector<uint8_t> bytes(250 * 200 * 4);
    ColorMap_CopyBytes(bytes.data());
    for (uint8_t byte : bytes)
        ASSERT_EQ(byte, 1);
}

TEST(ColorMapUninitialised, ReadsAndDepositsWithoutCellsDoNothing)
{
    // This test has no fixture and makes no map. The call drops any map left over, and has to be
    // harmless when there is none.
    ColorMap_DeInit();
    float colour[4];
    ColorMap_GetColor(PointMake(3, 3), colour);
    EXPECT_FLOAT_EQ(colour[0], -1);
    float paint[4] = {1, 1, 1, 1};
    ColorMap_BlendColor(PointMake(3, 3), 8, paint, 0);
    EXPECT_EQ(ColorMap_GetWidth(), 0);
}

} // namespace

namespace {

// A document under 4 px along either side gives a map of no cells: reads
// answer an empty cell instead of indexing cell -1, deposits paint nothing,
// and copies to and from the stack copy are refused.
TEST(ColorMapTiny, ADocumentUnder4PixelsHasNoCellsAndReadsAnEmptyCell)
{
    // In each size at least one side is under 4 and divides down to 0 cells. 3 by 800 would give 0
    // columns and 200 rows, so checking one side alone is not enough.
    const Point sizes[] = {PointMake(3, 3), PointMake(3, 800), PointMake(800, 2), PointMake(0, 0)};
    for (Point size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        LogCapture log;
        ColorMap_Init(size, ColorMap_DefaultScale);
        EXPECT_EQ(ColorMap_GetWidth() * ColorMap_GetHeight(), 0);
        float paint[4] = {1, 0, 0, 1};
        ColorMap_BlendColor(PointMake(1, 1), 8, paint, 0);
        EXPECT_TRUE(ColorMap_IsClean());
        for (Point at : {PointMake(0, 0), PointMake(1, 1), PointMake(-50, 900), PointMake(900, -50)}) {
            // The 7s show that the read really writes the empty cell, and does not leave the
            // caller's values in place.
            float colour[4] = {7, 7, 7, 7};
            ColorMap_GetColor(at, colour);
            EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{-1, -1, -1, -1}));
        }
        ColorMap_StoreStackTemp();
        std::vector<float> buffer(4, 5.0f);
        EXPECT_FALSE(ColorMap_GetTempStackBytes(0, 0, 1, 1, buffer.data()));
        EXPECT_FALSE(ColorMap_SetBytes(0, 0, 1, 1, buffer.data()));
        // A refused copy must leave the caller's buffer as it was.
        EXPECT_EQ(buffer, std::vector<float>(4, 5.0f));
        std::vector<uint8_t> bytes(4, 9);
        // With no cells there is nothing to copy, so even this small buffer has to stay untouched.
        ColorMap_CopyBytes(bytes.data());
        EXPECT_EQ(bytes, std::vector<uint8_t>(4, 9));
        ColorMap_DeInit();
    }
}

// At 4 px the map has exactly one cell, which every read clamps to.
TEST(ColorMapTiny, ADocumentOf4PixelsHasOneCellThatEveryReadFinds)
{
    LogCapture log;
    ColorMap_SetMask(0);
    ColorMap_Init(PointMake(4, 4), ColorMap_DefaultScale);
    ASSERT_EQ(ColorMap_GetWidth(), 1);
    ASSERT_EQ(ColorMap_GetHeight(), 1);
    float paint[4] = {0, 0, 1, 1};
    // The disc of diameter 8 reaches beyond the 4 pixel map on all sides, so it has to be clipped
    // to the one cell.
    ColorMap_BlendColor(PointMake(2, 2), 8, paint, 0);
    for (Point at : {PointMake(2, 2), PointMake(-10, -10), PointMake(100, 100)}) {
        float colour[4];
        ColorMap_GetColor(at, colour);
        EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0, 0, 1, 1}));
    }
    ColorMap_StoreStackTemp();
    std::vector<float> cell(4);
    EXPECT_TRUE(ColorMap_GetTempStackBytes(0, 0, 1, 1, cell.data()));
    EXPECT_EQ(cell, (std::vector<float>{0, 0, 1, 1}));
    EXPECT_FALSE(ColorMap_GetTempStackBytes(0, 0, 2, 1, cell.data()));
    // Only the request for 2 columns is refused, so a single message also shows that the deposit,
    // reads and copy before it logged nothing.
    EXPECT_EQ(log.Messages().size(), 1u);
    ColorMap_DeInit();
}

} // namespace
