/*
 * The tests feed the swatch reader bytes built by hand or by the writer, and compare both the
 * colours it returns and the lines it logs. The reader takes a header, then walks the blocks by
 * their lengths and gathers colours in its own list, which a new read starts over. The low-level
 * tests call the single value readers with an index that moves through the data. A table of
 * malformed inputs closes the file.
 */
#include "ASETestSupport.h"

#include "documents/ASEReader.h"
#include "documents/ASEWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

using Colors = std::vector<PaletteColor>;

// Uses a new reader per call, so no colours carry over between reads, and returns the list by
// value because the reader ends with the function.
Colors Read(const std::vector<uint8_t>& data)
{
    ASEReader reader = ASEReader_Make();
    return ASEReader_ReadASEData(reader, data).colors;
}

// A red entry as the earlier form of our writer made it: name length 7, no
// terminating zero unit, body of 34 bytes.
std::vector<uint8_t> RedWithoutZeroUnit()
{
    ASEBytesBuilder body;
    body.U16(7);
    for (char c : std::string("Color 0"))
        body.U16(uint16_t(c));
    body.Text("RGB ").F32(1).F32(0).F32(0).U16(0);
    // The header takes 12 bytes and the block header 6, which with the 34-byte body gives the 52
    // that the test below checks.
    return ASEBytesBuilder().Header(1).Block(1, body.Get()).Get();
}

using ASEReaderTest = ASELogTest;

TEST_F(ASEReaderTest, ReadsOurRedFileAndLogsEachStep)
{
    ASEWriter writer = ASEWriter_Make();
    ASEWriter_WriteColors(writer, {PaletteColorMake(255, 0, 0)});
    EXPECT_EQ(Read(writer.data), Colors{PaletteColorMake(255, 0, 0)});
    // The whole log is compared, so order counts too. Length 36 is 2 for the name length, 16 for
    // eight units, 4 for the model, 12 for three floats and 2 for the colour type.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ASE Version: 1.0\n", "Blocks Count: 1\n", "Reading color information...\n",
                         "Block Type: 0001\n", "Block Length: 36\n", "Name Length: 8\n", "Name: Color 0\n",
                         "Color Model: RGB\n", "Color Type: 0\n"}));
}

TEST_F(ASEReaderTest, NameWithoutTerminatingZeroIsAccepted)
{
    std::vector<uint8_t> data = RedWithoutZeroUnit();
    ASSERT_EQ(data.size(), 52u);
    EXPECT_EQ(Read(data), Colors{PaletteColorMake(255, 0, 0)});
    EXPECT_TRUE(Logged("Name: Color 0\n"));
}

TEST_F(ASEReaderTest, EveryByteValueRoundTrips)
{
    Colors colors;
    // All three components run through all 256 values; 7 shares no factor with 256, so blue
    // repeats none. For i = 100 the colour is 100, 155, 188. A conversion that lands just under a
    // whole number and is cut would come back one too low.
    for (int i = 0; i < 256; ++i)
        colors.push_back(PaletteColorMake(i, 255 - i, (i * 7) % 256));
    ASEWriter writer = ASEWriter_Make();
    EXPECT_EQ(Read(ASEWriter_WriteColors(writer, colors).data), colors);
}

TEST_F(ASEReaderTest, CMYKEntriesConvertToRGB)
{
    // In the first entry cyan and black are 0, so red is (1 - 0) * (1 - 0) * 255 = 255, while full
    // magenta and yellow take green and blue to 0.
    std::vector<uint8_t> data =
        ASEBytesBuilder()
            .Header(2)
            .Block(1, ASEBytesBuilder::ColorBody("red", "CMYK", {0, 1, 1, 0}))
            .Block(1, ASEBytesBuilder::ColorBody("half", "CMYK", {0.5f, 0, 1, 0.5f}))
            .Get();
    // (1 - 0.5) * 0.5 * 255 = 63.75 and 0.5 * 255 = 127.5 truncate toward zero.
    EXPECT_EQ(Read(data), (Colors{PaletteColorMake(255, 0, 0), PaletteColorMake(63, 127, 0)}));
    EXPECT_TRUE(Logged("Color Model: CMYK\n"));
}

TEST_F(ASEReaderTest, GroupBlocksAreCountedAndSkipped)
{
    ASEBytesBuilder groupStart;
    groupStart.U16(7);
    for (char c : std::string("Pastel"))
        groupStart.U16(uint16_t(c));
    groupStart.U16(0);
    // The count of 4 includes the group start and end blocks. The first colour is found only if
    // the reader jumps the whole group body of 2 + 12 + 2 = 16 bytes; the end block has a body of
    // 0 bytes.
    std::vector<uint8_t> data = ASEBytesBuilder()
                                    .Header(4)
                                    .Block(0xC001, groupStart.Get())
                                    .Block(1, ASEBytesBuilder::ColorBody("a", "RGB ", {0, 1, 0}))
                                    .Block(1, ASEBytesBuilder::ColorBody("b", "RGB ", {0, 0, 1}))
                                    .Block(0xC002, {})
                                    .Get();
    EXPECT_EQ(Read(data), (Colors{PaletteColorMake(0, 255, 0), PaletteColorMake(0, 0, 255)}));
    EXPECT_TRUE(Logged("Block Type: c001\n"));
    EXPECT_TRUE(Logged("Block Type: c002\n"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Skip...\n"), 2);
}

TEST_F(ASEReaderTest, UnimplementedModelsGiveNoColourAndReadingGoesOn)
{
    // The two bodies without a result differ in size, 28 bytes for "lab" and 22 for "grey", so the
    // last colour is reached when the reader advances by block length and not by a fixed layout.
    std::vector<uint8_t> data = ASEBytesBuilder()
                                    .Header(4)
                                    .Block(1, ASEBytesBuilder::ColorBody("a", "RGB ", {1, 1, 1}))
                                    .Block(1, ASEBytesBuilder::ColorBody("lab", "LAB ", {0.5f, 10, -20}))
                                    .Block(1, ASEBytesBuilder::ColorBody("grey", "Gray", {0.5f}))
                                    .Block(1, ASEBytesBuilder::ColorBody("b", "RGB ", {0, 0, 0}))
                                    .Get();
    EXPECT_EQ(Read(data), (Colors{PaletteColorMake(255, 255, 255), PaletteColorMake(0, 0, 0)}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Unimplemented color model\n"), 2);
}

TEST_F(ASEReaderTest, SecondReadStartsAfresh)
{
    ASEReader reader = ASEReader_Make();
    ASEReader_ReadASEData(reader, RedWithoutZeroUnit());
    // A null pointer with a length of 100 has to count as no data, and the red colour from the
    // read before must be gone too.
    ASEReader_ReadASEData(reader, nullptr, 100);
    EXPECT_TRUE(reader.colors.empty());
    EXPECT_TRUE(Logged("Not a ASE file\n"));
}

TEST_F(ASEReaderTest, DescriptionListsTheColours)
{
    ASEReader reader = ASEReader_Make();
    EXPECT_EQ(ASEReader_Description(reader), "<array>\n</array>");
    ASEWriter writer = ASEWriter_Make();
    ASEReader_ReadASEData(reader, ASEWriter_WriteColors(writer, {PaletteColorMake(255, 0, 7)}).data);
    EXPECT_EQ(ASEReader_Description(reader), "<array>\n\t<array>\n\t\t<integer>255</integer>\n"
                                             "\t\t<integer>0</integer>\n\t\t<integer>7</integer>\n"
                                             "\t</array>\n</array>");
}

TEST_F(ASEReaderTest, ReadsFilesAndTreatsMissingOnesAsEmpty)
{
    // mkstemp replaces the X characters in place, so the path must be a writable array.
    char path[] = "/tmp/penolith-ase-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> data = RedWithoutZeroUnit();
    ASSERT_EQ(write(fd, data.data(), data.size()), ssize_t(data.size()));
    close(fd);

    ASEReader reader = ASEReader_Make();
    EXPECT_EQ(ASEReader_ReadASEFile(reader, path).colors, Colors{PaletteColorMake(255, 0, 0)});
    // Too large a file is not read at all (a sparse file here).
    ASSERT_EQ(truncate(path, off_t(kASEReaderMaximumFileSize) + 1), 0);
    EXPECT_TRUE(ASEReader_ReadASEFile(reader, path).colors.empty());
    // The limit is 67108864 bytes (64 MiB), and the file was stretched one byte past it.
    EXPECT_TRUE(Logged("ASE file too large: 67108865 bytes\n"));
    unlink(path);
    // Cleared so that the next match must come from reading the path just unlinked.
    lines.clear();
    EXPECT_TRUE(ASEReader_ReadASEFile(reader, path).colors.empty());
    EXPECT_TRUE(Logged("Not a ASE file\n"));
    lines.clear();
    EXPECT_TRUE(ASEReader_ReadASEFile(reader, "/tmp").colors.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"Not a ASE file\n"});
}

TEST(ASEReaderLowLevelTest, ReadsStopAtTheEndOfTheData)
{
    const uint8_t bytes[] = {0x12, 0x34, 0x56};
    ASEBytes data{bytes, sizeof bytes};
    size_t index = 0;
    EXPECT_EQ(ASEReader_ReadDataInt16(data, index), 0x1234);
    // One byte is left where four are needed: the result is 0 and the index goes to the end, not
    // past it.
    EXPECT_EQ(ASEReader_ReadDataInt32(data, index), 0);
    EXPECT_EQ(index, 3u);
    index = 1;
    EXPECT_EQ(ASEReader_ReadDataFloat(data, index), 0.0f);
    index = 0;
    // Eight bytes are asked for and three exist, so the text stops after six digits. The index
    // then stands at the end, and the copy below gets 0 bytes.
    EXPECT_EQ(ASEReader_ReadDataHex(data, index, 8), "123456");
    uint8_t buffer[8];
    EXPECT_EQ(ASEReader_ReadData(data, index, buffer, sizeof buffer), 0u);
}

TEST(ASEReaderLowLevelTest, StringsKeepTheLowByteOfEachUnit)
{
    struct Case {
        std::vector<uint8_t> bytes;
        ASEStringEncoding encoding;
        std::optional<std::string> expected;
    };
    // A zero unit ends the string, so the 'x' and the 'z' are dropped. UTF32 takes four bytes per
    // character here and UTF8 one.
    const Case cases[] = {
        {{0, 'h', 0, 'i'}, ASEStringEncoding::UTF16BigEndian, "hi"},
        {{0, 'h', 0, 0, 0, 'x'}, ASEStringEncoding::UTF16, "h"},
        {{0, 0, 0, 'A', 0, 0, 0, 'B'}, ASEStringEncoding::UTF32, "AB"},
        {{'o', 'k', 0, 'z'}, ASEStringEncoding::UTF8, "ok"},
        {{0, 0xE9}, ASEStringEncoding::UTF16BigEndian, std::nullopt},  // a lone 0xE9 is not UTF-8
        {{0, 'a', 0}, ASEStringEncoding::UTF16, std::nullopt},        // asks for 4 bytes below
    };
    for (const Case& c : cases) {
        size_t index = 0;
        // The three-byte case asks for one byte more than it has, which yields no string; the
        // others ask for exactly their size.
        size_t wanted = c.bytes.size() == 3 ? 4 : c.bytes.size();
        EXPECT_EQ(ASEReader_ReadDataString(ASEBytes{c.bytes.data(), c.bytes.size()}, index, wanted, c.encoding),
                  c.expected);
    }
}

// Hostile inputs: each must read without a crash into the expected colours,
// say what stopped it, and log a bounded number of lines.
struct HostileCase {
    const char* label;
    std::vector<uint8_t> data;
    Colors colors;
    const char* logged;  // a fragment that must appear in the log
};

// 65534 is the largest usable count, since units + 1 must fit 16 bits: 65534 gives 65535, while
// 65535 would wrap to 0.
std::vector<uint8_t> LongNameBody(uint16_t units)
{
    ASEBytesBuilder body;
    body.U16(uint16_t(units + 1));
    for (uint16_t i = 0; i < units; ++i)
        body.U16('n');
    body.U16(0).Text("RGB ").F32(0).F32(1).F32(0).U16(0);
    return body.Get();
}

std::vector<HostileCase> HostileCases()
{
    // NaN is expected to count as 0, infinity as 1 and minus infinity as 0. In the CMYK case a NaN
    // magenta therefore leaves green at 255.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // This body has 24 bytes, so the "Block Length: 29" below is the body plus the five letters of
    // "extra".
    std::vector<uint8_t> red = ASEBytesBuilder::ColorBody("r", "RGB ", {1, 0, 0});
    // Cutting 8 of these 42 bytes removes the colour type and 6 bytes of the values, leaving half
    // of the 12 that three floats need.
    std::vector<uint8_t> redFile = ASEBytesBuilder().Header(1).Block(1, red).Get();
    // Colours completed before the fault are kept: a negative length ends the read after the first
    // red, although another red block follows. A length of 1000 with 24 bytes left still gives its
    // colour, because the values are all there. A length of 6 covers just the name, so the model
    // behind it does not count even though its bytes exist.
    std::vector<HostileCase> cases = {
        {"empty", {}, {}, "Not a ASE file"},
        {"three bytes of signature", {'A', 'S', 'E'}, {}, "Not a ASE file"},
        {"wrong signature", ASEBytesBuilder().Text("ASEX").U16(1).U16(0).I32(1).Get(), {}, "Not a ASE file"},
        {"header cut in the version", {'A', 'S', 'E', 'F', 0}, {}, "Blocks Count: 0"},
        {"announced blocks missing", ASEBytesBuilder().Header(5).Get(), {}, "Blocks missing: 5 of 5"},
        {"huge block count", ASEBytesBuilder().Header(INT32_MAX).Block(1, red).Get(), {PaletteColorMake(255, 0, 0)},
         "Blocks missing: 2147483646 of 2147483647"},
        {"negative block count", ASEBytesBuilder().Header(-3).Block(1, red).Get(), {}, "Blocks Count: -3"},
        {"block header cut", ASEBytesBuilder().Header(2).Block(1, red).U16(1).U16(0).Get(),
         {PaletteColorMake(255, 0, 0)}, "Block header truncated"},
        {"negative block length",
         ASEBytesBuilder().Header(3).Block(1, red).U16(1).I32(-6).Bytes(red).Block(1, red).Get(),
         {PaletteColorMake(255, 0, 0)}, "Negative block length"},
        {"block length past the end, values complete",
         ASEBytesBuilder().Header(2).U16(1).I32(1000).Bytes(red).Get(), {PaletteColorMake(255, 0, 0)},
         "Block runs past the end of the data"},
        {"file cut inside the values",
         std::vector<uint8_t>(redFile.begin(), redFile.end() - 8), {}, "Color values truncated"},
        {"name longer than the block", ASEBytesBuilder().Header(1).Block(1, {0xFF, 0xFF, 0, 'a'}).Get(), {},
         "Color entry truncated"},
        {"name of 2000 units", ASEBytesBuilder().Header(1).Block(1, LongNameBody(2000)).Get(),
         {PaletteColorMake(0, 255, 0)}, "Name Length: 2001"},
        {"name of 65534 units", ASEBytesBuilder().Header(1).Block(1, LongNameBody(65534)).Get(),
         {PaletteColorMake(0, 255, 0)}, "Name Length: 65535"},
        {"invalid UTF-8 in the name",
         ASEBytesBuilder().Header(1).Block(1, ASEBytesBuilder::ColorBody("\xFF", "RGB ", {0, 0, 1})).Get(),
         {PaletteColorMake(0, 0, 255)}, "Name: (null)"},
        {"zero-length colour block then a colour",
         ASEBytesBuilder().Header(2).Block(1, {}).Block(1, red).Get(), {PaletteColorMake(255, 0, 0)},
         "Color entry truncated"},
        {"colour body longer than its fields",
         ASEBytesBuilder().Header(2).Block(1, ASEBytesBuilder().Bytes(red).Text("extra").Get()).Block(1, red).Get(),
         {PaletteColorMake(255, 0, 0), PaletteColorMake(255, 0, 0)}, "Block Length: 29"},
        {"block length shorter than its fields",
         ASEBytesBuilder().Header(1).U16(1).I32(6).Bytes(red).Get(), {}, "Color entry truncated"},
        {"NaN and infinite values",
         ASEBytesBuilder().Header(1).Block(1, ASEBytesBuilder::ColorBody("x", "RGB ", {nan, inf, -inf})).Get(),
         {PaletteColorMake(0, 255, 0)}, "Color Model: RGB"},
        {"values outside 0..1",
         ASEBytesBuilder().Header(1).Block(1, ASEBytesBuilder::ColorBody("x", "RGB ", {1e30f, -2, 1.5f})).Get(),
         {PaletteColorMake(255, 0, 255)}, "Color Type: 2"},
        {"CMYK outside 0..1",
         ASEBytesBuilder().Header(1).Block(1, ASEBytesBuilder::ColorBody("x", "CMYK", {-1, nan, 3, -4})).Get(),
         {PaletteColorMake(255, 255, 0)}, "Color Model: CMYK"},
        {"model cut short", ASEBytesBuilder().Header(1).Block(1, {0, 1, 0, 0, 'R', 'G'}).Get(), {},
         "Color entry truncated"},
    };
    return cases;
}

TEST_F(ASEReaderTest, HostileInputsAreBoundedByTheData)
{
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.label);
        lines.clear();
        EXPECT_EQ(Read(c.data), c.colors);
        EXPECT_TRUE(Logged(c.logged)) << "missing log fragment: " << c.logged;
        // One case announces 2147483647 blocks, so a reader that logged a line per absent block
        // would fail here.
        EXPECT_LT(lines.size(), 40u);
    }
}

} // namespace
