/*
 * The tests compare the swatch writer's output byte for byte with data worked out by hand. Writing
 * a palette replaces the writer's data with a 12-byte header and one block per colour, named by
 * its position from zero. The last tests go below the whole file, to a single block with a given
 * name and to the number writers, where text conversion and byte order are fixed.
 */
#include "ASETestSupport.h"

#include "documents/ASEWriter.h"

namespace {

// One red colour: header, then a 42-byte block whose name "Color 0" carries
// its terminating zero unit (name length 8).
const std::vector<uint8_t> kOneRedFile = {
    0x41, 0x53, 0x45, 0x46, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  // ASEF 1.0, 1 block
    0x00, 0x01, 0x00, 0x00, 0x00, 0x24,                                      // type 1, length 36
    0x00, 0x08,                                                              // name length 8
    0x00, 0x43, 0x00, 0x6F, 0x00, 0x6C, 0x00, 0x6F, 0x00, 0x72, 0x00, 0x20,  // "Color "
    0x00, 0x30, 0x00, 0x00,                                                  // "0", zero unit
    0x52, 0x47, 0x42, 0x20,                                                  // "RGB "
    0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 1.0, 0.0, 0.0
    0x00, 0x00,                                                              // colour type 0
};

TEST(ASEWriterTest, OneRedColourIsTheExactFile)
{
    ASEWriter writer = ASEWriter_Make();
    ASEWriter_WriteColors(writer, {PaletteColorMake(255, 0, 0)});
    // The header has 12 bytes and the block 6 + 36; a wrong size stops the test before the
    // contents are compared.
    ASSERT_EQ(writer.data.size(), 54u);
    EXPECT_EQ(writer.data, kOneRedFile);
}

TEST(ASEWriterTest, EmptyPaletteIsTheHeaderAlone)
{
    ASEWriter writer = ASEWriter_Make();
    ASEWriter_WriteColors(writer, {});
    EXPECT_EQ(writer.data, (std::vector<uint8_t>{'A', 'S', 'E', 'F', 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(ASEWriterTest, SecondWriteStartsAfreshAndNamesCountFromZero)
{
    ASEWriter writer = ASEWriter_Make();
    ASEWriter_WriteColors(writer, {PaletteColorMake(1, 2, 3), PaletteColorMake(4, 5, 6)});
    // Leftover bytes or a name counter still at 2 would make this file differ from the one a new
    // writer gives.
    ASEWriter_WriteColors(writer, {PaletteColorMake(255, 0, 0)});
    EXPECT_EQ(writer.data, kOneRedFile);

    // The eleventh colour's block holds "Color 10": 8 characters plus the zero.
    std::vector<PaletteColor> eleven(11, PaletteColorMake(0, 0, 0));
    ASEWriter_WriteColors(writer, eleven);
    ASSERT_EQ(writer.data.size(), 12 + 10 * 42 + 44u);
    const uint8_t* last = writer.data.data() + 12 + 10 * 42;
    EXPECT_EQ(last[5], 38);   // body length 2 + 18 + 4 + 12 + 2
    EXPECT_EQ(last[7], 9);    // name length counting the zero unit
    // Eight bytes precede the name, and the low byte of its eighth unit lies at 7 * 2 + 1 = 15;
    // the zero unit follows at 16 and 17.
    EXPECT_EQ(last[8 + 15], '0');
    EXPECT_EQ(last[8 + 16], 0);
    EXPECT_EQ(last[8 + 17], 0);
}

TEST(ASEWriterTest, ComponentsOutsideTheByteRangeAreClamped)
{
    ASEWriter writer = ASEWriter_Make();
    ASEWriter_WriteColors(writer, {PaletteColorMake(300, -5, 51)});
    // The range skips header, block header, name length, eight name units and model, 40 bytes in
    // all, and takes the 12 bytes of floats: 300 gives 1.0, -5 gives 0.0 and 51 / 255 gives 0.2.
    std::vector<uint8_t> values(writer.data.begin() + 12 + 6 + 2 + 16 + 4, writer.data.begin() + 12 + 6 + 2 + 16 + 16);
    EXPECT_EQ(values, (std::vector<uint8_t>{0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x4C, 0xCC, 0xCD}));
}

TEST(ASEWriterTest, NamesAreWrittenAsUTF16BigEndianWithTheirZero)
{
    ASEWriter writer = ASEWriter_Make();
    // e acute, an emoji outside the basic plane, and a stray continuation byte.
    ASEWriter_WriteDataBlock(writer, PaletteColorMake(0, 0, 0), "\xC3\xA9\xF0\x9F\x98\x80\x80");
    // The emoji takes two units (a surrogate pair) and the stray byte becomes U+FFFD, so with e
    // acute and the zero there are five units, 10 bytes.
    std::vector<uint8_t> expected = {0x00, 0x01, 0x00, 0x00, 0x00, 2 + 10 + 4 + 12 + 2,
                                     0x00, 0x05, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00, 0xFF, 0xFD, 0x00, 0x00};
    ASSERT_GE(writer.data.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(writer.data.begin(), writer.data.begin() + expected.size()), expected);
}

TEST(ASEWriterTest, BigEndianNumbers)
{
    std::vector<uint8_t> data;
    ASEWriter_WriteInt16(data, 0x1234);
    ASEWriter_WriteInt32(data, -2);
    ASEWriter_WriteFloat(data, -0.5f);
    EXPECT_EQ(data, (std::vector<uint8_t>{0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 0xBF, 0x00, 0x00, 0x00}));
}

} // namespace
