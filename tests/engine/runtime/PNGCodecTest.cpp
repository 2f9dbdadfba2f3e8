/*
 * Runs the PNG codec against files built by the test and compares the results byte by byte.
 * Decoding tests build a file from a spec or by hand, pass it through DecodeBytes, and compare
 * pixels or expect an all-zero record. Encoding tests hand over premultiplied pixels and read the
 * stored samples back with a separate reader, or decode them again for a round trip. The later
 * tests feed truncated, corrupted and randomly mutated files. Records returned by the codec are
 * given back to its release functions, while records that borrow a test's own vector are not.
 */
#include "PNGTestImages.h"
#include "support/LogCapture.h"
#include "support/TestSeed.h"

#include "runtime/PNGCodec.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Decodes from an exactly sized heap copy, so that AddressSanitizer catches
// any read past the end of the input.
RawImageData DecodeBytes(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> copy(bytes);
    // Empty input becomes a null pointer with length 0; the truncation test gets here with its
    // prefix of 0 bytes. The copy dies on return, so callers rely on the image having pixels of
    // its own.
    PNGData png = {int32_t(copy.size()), copy.empty() ? nullptr : copy.data()};
    return Textures_GetRawImageDataFromPNG(&png, GL_RGBA);
}

std::vector<uint8_t> PixelsOf(const RawImageData& image)
{
    // A refused decode yields an empty vector, so comparing it with expected pixels fails cleanly
    // instead of reading through null.
    if (!image.pixels)
        return {};
    return std::vector<uint8_t>(image.pixels, image.pixels + image.length);
}

// The state expected both of a refused decode and of a record after its release, so one check
// serves for the two.
bool IsAllZero(const RawImageData& image)
{
    return image.width == 0 && image.height == 0 && image.length == 0 && image.format == 0 &&
           image.pixels == nullptr;
}

// Round half up of v / 255 for v in [0, 255 * 255].
uint8_t RoundDiv255(unsigned v) { return uint8_t((2 * v + 255) / 510); }

// The spec is what gets written to the file; format and pixels are what decoding it must give.
struct DecodeCase {
    const char* name;
    TestPNGSpec spec;
    int32_t format;
    std::vector<uint8_t> pixels;
};

// Samples are listed one per channel and are never packed, so nine 1-bit pixels take nine entries.
// Interlacing, colour key and palette keep the defaults of TestPNGSpec, and callers set them on
// the result where needed.
TestPNGSpec Spec(uint32_t w, uint32_t h, int depth, int type, std::vector<uint32_t> samples)
{
    TestPNGSpec s;
    s.width = w;
    s.height = h;
    s.bitDepth = depth;
    s.colorType = type;
    s.samples = std::move(samples);
    return s;
}

// Two tests share this table: the decoding test compares each case exactly, and the mutation test
// damages each file in turn. A new entry therefore also becomes a base for 300 mutation rounds.
std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    cases.push_back({"grey 8-bit is coverage", Spec(3, 1, 8, PNG_COLOR_TYPE_GRAY, {0, 128, 255}),
                     GL_ALPHA, {0, 128, 255}});
    // Multiplying by 257 repeats a byte in both halves of the sample: 128 * 257 is 0x8080. Scaling
    // to 8 bits then gives exactly 128, whether it rounds or drops the low byte.
    cases.push_back({"grey 16-bit scaled", Spec(3, 1, 16, PNG_COLOR_TYPE_GRAY, {0, 128 * 257, 65535}),
                     GL_ALPHA, {0, 128, 255}});
    // Nine 1-bit samples need two bytes per row, so the last one comes from the top bit of the
    // second byte.
    cases.push_back({"grey 1-bit across a byte",
                     Spec(9, 1, 1, PNG_COLOR_TYPE_GRAY, {1, 0, 1, 1, 0, 0, 0, 1, 1}), GL_ALPHA,
                     {255, 0, 255, 255, 0, 0, 0, 255, 255}});
    // Low depths stretch to the full range: a 2-bit step is worth 255 / 3 = 85 and a 4-bit step
    // 255 / 15 = 17, so 8 becomes 136 in the next case.
    cases.push_back({"grey 2-bit", Spec(3, 1, 2, PNG_COLOR_TYPE_GRAY, {3, 1, 0}), GL_ALPHA,
                     {255, 85, 0}});
    cases.push_back({"grey 4-bit", Spec(3, 1, 4, PNG_COLOR_TYPE_GRAY, {15, 8, 1}), GL_ALPHA,
                     {255, 136, 17}});
    {
        // The pixel that matches the key gets alpha 0 but keeps its grey of 7, because two-channel
        // output is not premultiplied.
        DecodeCase c = {"grey with colour key gains alpha",
                        Spec(2, 1, 8, PNG_COLOR_TYPE_GRAY, {7, 9}), GL_LUMINANCE_ALPHA,
                        {7, 0, 9, 255}};
        c.spec.hasColorKey = true;
        c.spec.keyGrey = 7;
        cases.push_back(c);
    }
    cases.push_back({"grey+alpha is not premultiplied",
                     Spec(2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {200, 128, 50, 0}),
                     GL_LUMINANCE_ALPHA, {200, 128, 50, 0}});
    cases.push_back({"grey+alpha 16-bit scaled",
                     Spec(1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {200 * 257, 128 * 257}),
                     GL_LUMINANCE_ALPHA, {200, 128}});
    {
        // Entry 0 is premultiplied at alpha 128: 200 * 128 / 255 is 100.4, giving 100, and
        // likewise 50 and 25. Entry 1 has alpha 0 and loses its colour altogether.
        DecodeCase c = {"palette with tRNS premultiplied",
                        Spec(4, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 2, 0}), GL_RGBA,
                        {100, 50, 25, 128, 0, 0, 0, 0, 255, 255, 255, 255, 100, 50, 25, 128}};
        c.spec.palette = {200, 100, 50, 10, 20, 30, 255, 255, 255};
        c.spec.paletteAlpha = {128, 0};  // entry 2 has no tRNS entry: opaque
        cases.push_back(c);
    }
    {
        DecodeCase c = {"palette 1-bit opaque", Spec(3, 1, 1, PNG_COLOR_TYPE_PALETTE, {1, 0, 1}),
                        GL_RGBA, {255, 0, 0, 255, 0, 0, 9, 255, 255, 0, 0, 255}};
        c.spec.palette = {0, 0, 9, 255, 0, 0};
        cases.push_back(c);
    }
    cases.push_back({"rgb gains opaque alpha", Spec(2, 1, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 250, 251, 252}),
                     GL_RGBA, {1, 2, 3, 255, 250, 251, 252, 255}});
    {
        // Unlike the grey key above, this output is premultiplied, so the matching pixel loses its
        // colour as well as its alpha.
        DecodeCase c = {"rgb colour key becomes transparent",
                        Spec(2, 1, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 250, 251, 252}), GL_RGBA,
                        {0, 0, 0, 0, 250, 251, 252, 255}};
        c.spec.hasColorKey = true;
        c.spec.keyRed = 1;
        c.spec.keyGreen = 2;
        c.spec.keyBlue = 3;
        cases.push_back(c);
    }
    cases.push_back({"rgba 8-bit premultiplied",
                     Spec(2, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {200, 100, 50, 128, 200, 100, 50, 0}),
                     GL_RGBA, {100, 50, 25, 128, 0, 0, 0, 0}});
    cases.push_back({"rgba 16-bit scaled then premultiplied",
                     Spec(1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {200 * 257, 100 * 257, 50 * 257, 128 * 257}),
                     GL_RGBA, {100, 50, 25, 128}});
    cases.push_back({"rgb 16-bit scaled", Spec(1, 1, 16, PNG_COLOR_TYPE_RGB, {65535, 0, 77 * 257}),
                     GL_RGBA, {255, 0, 77, 255}});
    return cases;
}

TEST(PNGCodec, DecodesEveryColourType)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = TestPNG_Write(c.spec);
        ASSERT_FALSE(bytes.empty());
        // DecodeBytes asks for GL_RGBA each time, yet the format expected here follows the file:
        // GL_ALPHA for plain grey, GL_LUMINANCE_ALPHA for grey with alpha or a key, GL_RGBA for
        // the rest.
        RawImageData image = DecodeBytes(bytes);
        EXPECT_EQ(image.width, c.spec.width);
        EXPECT_EQ(image.height, c.spec.height);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(size_t(image.length), c.pixels.size());
        EXPECT_EQ(PixelsOf(image), c.pixels);
        Textures_ReleaseRawImageData(&image);
        EXPECT_TRUE(IsAllZero(image));
    }
}

TEST(PNGCodec, InterlacedDecodesLikeNonInterlaced)
{
    // 11 x 7 reaches every Adam7 pass with partial blocks at the edges.
    const uint32_t w = 11, h = 7;
    for (int type : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY}) {
        for (int depth : {8, 1, 16}) {
            // PNG allows RGB with alpha only at 8 and 16 bits, so depth 1 is tried with grey
            // alone.
            if (type == PNG_COLOR_TYPE_RGB_ALPHA && depth == 1)
                continue;
            SCOPED_TRACE(testing::Message() << "type " << type << " depth " << depth);
            TestPNGSpec spec;
            spec.width = w;
            spec.height = h;
            spec.bitDepth = depth;
            spec.colorType = type;
            int channels = type == PNG_COLOR_TYPE_GRAY ? 1 : 4;
            uint32_t maxSample = (1u << depth) - 1;
            // The product wraps at 32 bits and scatters neighbouring samples, so a pixel that a
            // pass puts in the wrong place is likely to show up in the comparison. At depth 8,
            // sample 0 is 0 and sample 1 is 243.
            for (uint32_t i = 0; i < w * h * channels; ++i)
                spec.samples.push_back((i * 2654435761u >> 7) % (maxSample + 1));
            RawImageData plain = DecodeBytes(TestPNG_Write(spec));
            spec.interlaced = true;
            std::vector<unsigned char> interlacedBytes = TestPNG_Write(spec);
            // Proves that the second file really is interlaced; otherwise the test would compare
            // two plain files and pass without reaching the Adam7 code.
            ASSERT_EQ(TestPNG_Read(interlacedBytes).interlace, PNG_INTERLACE_ADAM7);
            RawImageData interlaced = DecodeBytes(interlacedBytes);
            // Two failed decodes would both give empty vectors and compare equal, so the plain one
            // must have succeeded first.
            ASSERT_NE(plain.pixels, nullptr);
            EXPECT_EQ(interlaced.width, w);
            EXPECT_EQ(interlaced.height, h);
            EXPECT_EQ(interlaced.format, plain.format);
            EXPECT_EQ(PixelsOf(interlaced), PixelsOf(plain));
            Textures_ReleaseRawImageData(&plain);
            Textures_ReleaseRawImageData(&interlaced);
        }
    }
}

TEST(PNGCodec, PremultipliesWithExactRoundingForEveryColourAndAlpha)
{
    // Pixel (x, y) holds colour x (and 255 - x) at alpha y: every pair once.
    std::vector<uint8_t> rgba;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c)
            rgba.insert(rgba.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c), uint8_t(a)});
    RawImageData image = DecodeBytes(TestPNG_WriteRGBA(256, 256, rgba));
    ASSERT_EQ(image.format, GL_RGBA);
    ASSERT_EQ(image.length, 256 * 256 * 4);
    int mismatches = 0;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned c = 0; c < 256; ++c) {
            const uint8_t* p = image.pixels + (a * 256 + c) * 4;
            // The expected value uses whole numbers only: colour 200 at alpha 128 is 25600, and
            // (51200 + 255) / 510 gives 100.
            uint8_t expected[4] = {RoundDiv255(c * a), RoundDiv255((255 - c) * a), RoundDiv255(c * a),
                                   uint8_t(a)};
            // The counter rises on each mismatch, but only the first four are printed. The total
            // is checked after the loops, so a broken formula does not flood the output with up to
            // 65536 messages.
            if (std::memcmp(p, expected, 4) != 0 && ++mismatches < 5)
                ADD_FAILURE() << "colour " << c << " alpha " << a << " gave " << int(p[0]) << ","
                              << int(p[1]) << "," << int(p[2]) << "," << int(p[3]);
        }
    }
    EXPECT_EQ(mismatches, 0);
    Textures_ReleaseRawImageData(&image);
}

TEST(PNGCodec, PremultiplyMatchesTheDocumentedPixels)
{
    uint8_t pixels[] = {200, 100, 50, 128, 77, 200, 255, 0, 9, 8, 7, 255};
    // The count is in pixels, not bytes: 3 for these 12 bytes. The transparent pixel is cleared
    // and the opaque one stays as it was.
    Textures_Premultiply(pixels, 3);
    const uint8_t expected[] = {100, 50, 25, 128, 0, 0, 0, 0, 9, 8, 7, 255};
    EXPECT_EQ(std::memcmp(pixels, expected, sizeof expected), 0);
}

// The premultiplied bytes go to the encoder; stored is what the file must contain after alpha has
// been divided out.
struct EncodeCase {
    const char* name;
    std::vector<uint8_t> premultiplied;
    std::vector<uint8_t> stored;
};

TEST(PNGCodec, EncodesUnpremultipliedRGBAAndLeavesTheInputAlone)
{
    // Stored colour is colour * 255 / alpha, rounded half up and capped at 255. At alpha 128, 100
    // gives 199.2, stored as 199, and 50 gives 99.6, stored as 100. At alpha 100, 10 gives 25.5,
    // stored as 26, while 200 would give 510 and is capped.
    const std::vector<EncodeCase> cases = {
        {"half alpha", {100, 50, 25, 128}, {199, 100, 50, 128}},
        {"opaque unchanged", {10, 20, 30, 255}, {10, 20, 30, 255}},
        {"transparent clears colour", {90, 80, 70, 0}, {0, 0, 0, 0}},
        {"alpha 1", {1, 0, 1, 1}, {255, 0, 255, 1}},
        {"colour above alpha clamps", {200, 10, 0, 100}, {255, 26, 0, 100}},
    };
    std::vector<uint8_t> input, expected;
    for (const EncodeCase& c : cases) {
        // The cases are joined into one image a single row high, so pixel i of the file belongs to
        // case i.
        input.insert(input.end(), c.premultiplied.begin(), c.premultiplied.end());
        expected.insert(expected.end(), c.stored.begin(), c.stored.end());
    }
    std::vector<uint8_t> original = input;
    // This record borrows the vector's memory, so only the PNG made from it is released at the
    // end.
    RawImageData image = {uint32_t(cases.size()), 1, int32_t(input.size()), GL_RGBA, input.data()};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    ASSERT_GT(png.length, 0);
    EXPECT_EQ(input, original);

    // Decoding through the codec would premultiply the colours again and hide what was stored, so
    // the file is read with the test's own reader.
    TestPNGContents contents = TestPNG_Read(std::vector<unsigned char>(png.bytes, png.bytes + png.length));
    ASSERT_TRUE(contents.ok);
    EXPECT_EQ(contents.width, cases.size());
    EXPECT_EQ(contents.height, 1u);
    EXPECT_EQ(contents.bitDepth, 8);
    EXPECT_EQ(contents.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(contents.interlace, PNG_INTERLACE_NONE);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(std::vector<uint8_t>(contents.samples.begin() + 4 * i, contents.samples.begin() + 4 * i + 4),
                  cases[i].stored);
    }
    Textures_ReleasePNGData(&png);
    EXPECT_EQ(png.bytes, nullptr);
    EXPECT_EQ(png.length, 0);
}

TEST(PNGCodec, OnePixelEncodesToACompletePNGThatDecodesBack)
{
    uint8_t pixel[4] = {12, 34, 56, 255};
    RawImageData image = {1, 1, 4, GL_RGBA, pixel};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    ASSERT_GT(png.length, 4);
    EXPECT_EQ(png_sig_cmp(png.bytes, 0, 8), 0);
    // The closing IEND chunk has no data and takes 12 bytes: length, type and checksum, 4 each.
    // Its type therefore starts 8 bytes before the end.
    EXPECT_EQ(std::memcmp(png.bytes + png.length - 8, "IEND", 4), 0);
    RawImageData back = DecodeBytes(std::vector<unsigned char>(png.bytes, png.bytes + png.length));
    EXPECT_EQ(back.width, 1u);
    EXPECT_EQ(back.height, 1u);
    EXPECT_EQ(back.format, GL_RGBA);
    EXPECT_EQ(PixelsOf(back), std::vector<uint8_t>(pixel, pixel + 4));
    Textures_ReleaseRawImageData(&back);
    Textures_ReleasePNGData(&png);
}

TEST(PNGCodec, EveryValidPremultipliedPixelSurvivesARoundTrip)
{
    // Pixel (x, y): alpha y with colours at most y, covering every pair
    // colour <= alpha; un-premultiplying then premultiplying must be exact.
    std::vector<uint8_t> rgba;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c) {
            // Colours past alpha are clamped to it, which keeps the pixel valid. The trip is exact
            // because rounding the stored value is off by at most half a step, which alpha then
            // scales down: 100 at alpha 128 is stored as 199, and 199 * 128 / 255 = 99.9 rounds
            // back to 100.
            uint8_t v = uint8_t(c <= a ? c : a);
            rgba.insert(rgba.end(), {v, uint8_t(a - v), uint8_t(v / 2), uint8_t(a)});
        }
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i + 3] == 0)
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;  // only (0,0,0,0) is valid at alpha 0
    RawImageData image = {256, 256, int32_t(rgba.size()), GL_RGBA, rgba.data()};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    ASSERT_GT(png.length, 0);
    RawImageData back = DecodeBytes(std::vector<unsigned char>(png.bytes, png.bytes + png.length));
    EXPECT_EQ(PixelsOf(back), rgba);
    Textures_ReleaseRawImageData(&back);
    Textures_ReleasePNGData(&png);
}

TEST(PNGCodec, EncoderRefusesRecordsItCannotRead)
{
    LogCapture log;
    // Exactly sized buffers: a read past them is an AddressSanitizer report.
    std::vector<uint8_t> short16(4 * 4 * 4 - 1, 7);
    // Sixteen bytes hold 2 x 2 pixels. The zero-sided cases claim 64 bytes over this buffer, so
    // the encoder has to refuse them before it touches any pixel.
    std::vector<uint8_t> ok(16, 7);
    struct Case {
        const char* name;
        RawImageData image;
    };
    // The short buffer has 63 bytes where 4 x 4 x 4 needs 64. The huge width times 4 is 2^33,
    // which wraps to 0 in 32 bits, so a size check done in 32 bits would let it through.
    const Case cases[] = {
        {"no pixels", {4, 4, 64, GL_RGBA, nullptr}},
        {"zero width", {0, 4, 64, GL_RGBA, ok.data()}},
        {"zero height", {4, 0, 64, GL_RGBA, ok.data()}},
        {"length short of width x height x 4", {4, 4, int32_t(short16.size()), GL_RGBA, short16.data()}},
        {"negative length", {2, 2, -16, GL_RGBA, ok.data()}},
        {"huge width", {0x80000000u, 1, 16, GL_RGBA, ok.data()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PNGData png = Textures_GetPNGDataFromRawImage(&c.image);
        EXPECT_EQ(png.length, 0);
        EXPECT_EQ(png.bytes, nullptr);
    }
    PNGData none = Textures_GetPNGDataFromRawImage(nullptr);
    EXPECT_EQ(none.bytes, nullptr);
    // One capture spans the whole test, so this shows that at least one refusal was logged, not
    // that each of them was.
    EXPECT_TRUE(log.Contains("PNG encode refused"));
}

TEST(PNGCodec, ReleasingEmptyRecordsDoesNothing)
{
    // Callers release whatever a decode or encode returned, refused or not, so null and all-zero
    // records must both be accepted.
    Textures_ReleaseRawImageData(nullptr);
    Textures_ReleasePNGData(nullptr);
    RawImageData image = {};
    PNGData png = {};
    Textures_ReleaseRawImageData(&image);
    Textures_ReleasePNGData(&png);
    EXPECT_TRUE(IsAllZero(image));
    EXPECT_EQ(png.bytes, nullptr);
}

// --- Hostile input -------------------------------------------------------

std::vector<unsigned char> SmallRGBAPNG()
{
    // Thirty pixels keep the file short enough to try each prefix of it. The largest values are
    // 232 and 157, so no byte wraps, and every alpha is partial.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 6 * 5; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 8), uint8_t(255 - i), uint8_t(i), uint8_t(128 + i)});
    return TestPNG_WriteRGBA(6, 5, rgba);
}

std::vector<unsigned char> Signature()
{
    // These eight bytes come before the first chunk, which is why ChunksOf starts at offset 8.
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}

// Builds the 13 data bytes of an IHDR chunk: both sides with the high byte first, then depth and
// type, then zeros for compression, filter and interlace. Nothing is checked, so tests can declare
// sizes, depths and types that PNG forbids.
std::vector<unsigned char> IHDRData(uint32_t w, uint32_t h, uint8_t depth, uint8_t type)
{
    std::vector<unsigned char> d;
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            d.push_back(uint8_t(v >> shift));
    d.insert(d.end(), {depth, type, 0, 0, 0});
    return d;
}

std::vector<unsigned char> Deflate(const std::vector<unsigned char>& raw)
{
    // compressBound gives the worst-case size, so the output always has room. compress then puts
    // the real length in size, and the vector is cut down to it.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<unsigned char> out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

// A file with a valid header claiming w x h and `raw` as its filtered rows.
std::vector<unsigned char> HandMadePNG(uint32_t w, uint32_t h, uint8_t depth, uint8_t type,
                                       const std::vector<unsigned char>& raw)
{
    // Header and rows are not checked against each other, which lets a test declare any size over
    // a small amount of data.
    std::vector<unsigned char> file = Signature();
    for (const auto& chunk : {TestPNG_Chunk("IHDR", IHDRData(w, h, depth, type)),
                              TestPNG_Chunk("IDAT", Deflate(raw)), TestPNG_Chunk("IEND", {})})
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

TEST(PNGCodec, RefusesEveryTruncationOfAValidFile)
{
    std::vector<unsigned char> whole = SmallRGBAPNG();
    RawImageData full = DecodeBytes(whole);
    ASSERT_EQ(full.width, 6u);
    Textures_ReleaseRawImageData(&full);
    LogCapture log;
    // Runs from no bytes up to all but the last one. Even the longest prefix, which lacks just one
    // byte of the final checksum, must be refused although its pixel data is complete.
    for (size_t length = 0; length < whole.size(); ++length) {
        RawImageData image = DecodeBytes(std::vector<unsigned char>(whole.begin(), whole.begin() + length));
        EXPECT_TRUE(IsAllZero(image)) << "prefix of " << length << " bytes";
        Textures_ReleaseRawImageData(&image);
    }
    EXPECT_TRUE(log.Contains("read past the end"));
}

TEST(PNGCodec, RefusesCorruptChunkChecksums)
{
    std::vector<unsigned char> whole = SmallRGBAPNG();
    // IHDR's CRC sits at 29..32; the first IDAT starts at 33 (length, type, data).
    const size_t idatData = 33 + 8;
    ASSERT_EQ(std::memcmp(whole.data() + 37, "IDAT", 4), 0);
    struct Case {
        const char* name;
        size_t offset;
    };
    // Offset 31 lies inside the header's checksum, and 20 is the top byte of the height. The last
    // offset steps back over the 12-byte IEND chunk and 2 bytes more, into the checksum before it.
    // XOR with a nonzero value is sure to change the byte.
    const Case cases[] = {{"IHDR checksum", 31}, {"IHDR data", 20}, {"IDAT data", idatData + 3},
                          {"IDAT checksum", whole.size() - 12 - 2}};
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bad = whole;
        bad[c.offset] ^= 0x5a;
        RawImageData image = DecodeBytes(bad);
        EXPECT_TRUE(IsAllZero(image));
        Textures_ReleaseRawImageData(&image);
    }
    EXPECT_TRUE(log.Contains("CRC"));
}

TEST(PNGCodec, RefusesImpossibleAndOversizedHeaders)
{
    const std::vector<unsigned char> tinyRows(64, 0);
    struct Case {
        const char* name;
        uint32_t width, height;
        const char* logged;  // null: any refusal
    };
    // Only one case fixes the message: both of its sides are allowed, so the refusal must come
    // from comparing the pixel count with the data. The others may be stopped by libpng or by the
    // codec, so any logged refusal will do.
    const Case cases[] = {
        {"largest legal width", 0x7fffffffu, 1, nullptr},
        {"largest legal height", 1, 0x7fffffffu, nullptr},
        {"both beyond libpng's defaults", 1000000, 1000000, nullptr},
        {"width beyond the side limit", Textures_MaxImageSide + 1, 1, nullptr},
        {"height beyond the side limit", 1, Textures_MaxImageSide + 1, nullptr},
        {"within limits but larger than the data", Textures_MaxImageSide, Textures_MaxImageSide,
         "more pixels than its data can hold"},
        {"width beyond PNG's range", 0x80000000u, 1, nullptr},
        {"zero width", 0, 4, nullptr},
        {"zero height", 4, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps a message from an earlier one from satisfying the
        // checks below.
        LogCapture log;
        RawImageData image = DecodeBytes(HandMadePNG(c.width, c.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, tinyRows));
        EXPECT_TRUE(IsAllZero(image));
        Textures_ReleaseRawImageData(&image);
        EXPECT_FALSE(log.MessagesTagged("TEXTURES").empty());
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

// A target that can use no side above a limit refuses a larger image from
// its header: the 1 MB file that declares 16384 x 16384 (or the 32 KB
// 1-bit grey one) never reaches the 1 GiB of pixels it would decode to.
TEST(PNGCodec, ATargetsLargestSideIsCheckedBeforeDecoding)
{
    // Four rows, each with filter byte 0 and 16 bytes of RGBA, make 68 bytes.
    const std::vector<unsigned char> fourByFour(4 * (1 + 4 * 4), 0);
    // The limit is inclusive: a side of 4 passes with a maximum of 4 and fails with 3. The 16384 x
    // 1 case shows that one long side is enough to refuse an image.
    struct Case {
        const char* name;
        uint32_t width, height, maximumSide;
        bool decoded;
    } cases[] = {
        {"as large as the target", 4, 4, 4, true},
        {"smaller", 4, 4, 256, true},
        {"one column too wide", 4, 4, 3, false},
        {"16384 x 16384 for a 256-pixel layer", 16384, 16384, 256, false},
        {"16384 x 1 for a 256-pixel layer", 16384, 1, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The pixel data is that of a 4 x 4 image whatever the header says,
        // so a refusal that came from decoding would say something else.
        std::vector<unsigned char> bytes = HandMadePNG(c.width, c.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, fourByFour);
        PNGData png{static_cast<int32_t>(bytes.size()), bytes.data()};
        RawImageData image = Textures_GetRawImageDataFromPNGWithin(&png, 0, c.maximumSide);
        EXPECT_EQ(image.pixels != nullptr, c.decoded);
        if (!c.decoded) {
            EXPECT_TRUE(log.Contains("PNG of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     " refused: its target takes no side above " + std::to_string(c.maximumSide)));
        }
        Textures_ReleaseRawImageData(&image);
    }
}

TEST(PNGCodec, RefusesMalformedStreams)
{
    // 4 x 4 grey: each row is a filter byte and 4 samples.
    std::vector<unsigned char> rows;
    for (int y = 0; y < 4; ++y)
        rows.insert(rows.end(), {0, 1, 2, 3, 4});
    std::vector<unsigned char> good = HandMadePNG(4, 4, 8, PNG_COLOR_TYPE_GRAY, rows);
    RawImageData ok = DecodeBytes(good);
    ASSERT_EQ(ok.format, GL_ALPHA);
    EXPECT_EQ(PixelsOf(ok), std::vector<uint8_t>({1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    Textures_ReleaseRawImageData(&ok);

    std::vector<unsigned char> badFilter = rows;
    // Rows are 5 bytes long, so index 5 is the filter byte of the second row. The first row is
    // still valid, and the error appears only once decoding is under way.
    badFilter[5] = 9;  // filter types stop at 4
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!', '!', '!'};
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Ten bytes are two of the four rows. The plain text is longer than the 8-byte signature, so
    // it has to fail on content rather than on length.
    const Case cases[] = {
        {"rows missing from the data", HandMadePNG(4, 4, 8, PNG_COLOR_TYPE_GRAY,
                                                   std::vector<unsigned char>(rows.begin(), rows.begin() + 10))},
        {"unknown filter type", HandMadePNG(4, 4, 8, PNG_COLOR_TYPE_GRAY, badFilter)},
        {"bad depth for the colour type", HandMadePNG(4, 4, 3, PNG_COLOR_TYPE_GRAY, rows)},
        {"unknown colour type", HandMadePNG(4, 4, 8, 5, rows)},
        {"palette image without a palette", HandMadePNG(4, 4, 8, PNG_COLOR_TYPE_PALETTE, rows)},
        {"not a PNG", text},
        {"signature only", Signature()},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawImageData image = DecodeBytes(c.bytes);
        EXPECT_TRUE(IsAllZero(image));
        Textures_ReleaseRawImageData(&image);
    }
    PNGData empty = {0, nullptr};
    PNGData negative = {-5, good.data()};
    PNGData noBytes = {int32_t(good.size()), nullptr};
    // These records go straight to the decoder because DecodeBytes would build a consistent one of
    // its own. The cast gives the null the same type as the other entries, which the braced list
    // needs.
    for (const PNGData* png : {&empty, &negative, &noBytes, static_cast<PNGData*>(nullptr)}) {
        RawImageData image = Textures_GetRawImageDataFromPNG(png, GL_RGBA);
        EXPECT_TRUE(IsAllZero(image));
    }
}

// Chunks of a PNG file: offset of each chunk's length field and its data size.
std::vector<std::pair<size_t, size_t>> ChunksOf(const std::vector<unsigned char>& file)
{
    std::vector<std::pair<size_t, size_t>> chunks;
    // A chunk takes 12 bytes besides its data. The walk stops when a declared length would run
    // past the end, so each pair returned lies wholly inside the file.
    for (size_t at = 8; at + 12 <= file.size();) {
        size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        if (at + 12 + length > file.size())
            break;
        chunks.push_back({at, length});
        at += 12 + length;
    }
    return chunks;
}

void FixChecksum(std::vector<unsigned char>& file, size_t chunk, size_t length)
{
    // A chunk's checksum covers its type and data but not its length field, so it starts 4 bytes
    // in. For the header at offset 8 with 13 data bytes, it covers 12 to 28 and is stored at 29 to
    // 32, high byte first.
    uLong crc = crc32(0, file.data() + chunk + 4, uInt(length + 4));
    for (int i = 0; i < 4; ++i)
        file[chunk + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
}

TEST(PNGCodec, MutatedFilesWithValidChecksumsDecodeConsistentlyOrNotAtAll)
{
    // Damage inside chunks whose checksums are then fixed reaches the header
    // checks, inflate and the filters instead of stopping at the CRC. Every
    // answer must be all zeros or a self-consistent image, and premultiplied
    // colour never exceeds its alpha.
    std::vector<std::vector<unsigned char>> bases;
    for (const DecodeCase& c : DecodeCases())
        bases.push_back(TestPNG_Write(c.spec));
    {
        // Adds an interlaced file, so that damage also reaches the Adam7 passes.
        TestPNGSpec spec = Spec(7, 5, 8, PNG_COLOR_TYPE_RGB_ALPHA, {});
        for (int i = 0; i < 7 * 5 * 4; ++i)
            spec.samples.push_back(uint32_t(i * 37 % 256));
        spec.interlaced = true;
        bases.push_back(TestPNG_Write(spec));
    }
    // The seed decides each mutation, so a failure can be repeated by running again with the same
    // seed.
    std::mt19937 random(TestSeed_Get());
    LogCapture quiet;
    int decoded = 0, refused = 0;
    for (const std::vector<unsigned char>& base : bases) {
        // The offsets are found once per base and stay valid for all rounds: each round starts
        // from a new copy, and changes hit chunk data only, never a length field.
        auto chunks = ChunksOf(base);
        ASSERT_GE(chunks.size(), 3u);
        for (int round = 0; round < 300; ++round) {
            std::vector<unsigned char> file = base;
            auto [chunk, length] = chunks[random() % chunks.size()];
            // IEND has no data, and random() % 0 would be undefined. Such a round leaves the file
            // as it was unless the cut below shortens it.
            if (length > 0) {
                int changes = 1 + int(random() % 3);
                for (int k = 0; k < changes; ++k)
                    file[chunk + 8 + random() % length] = uint8_t(random());
                FixChecksum(file, chunk, length);
            }
            // About one file in five is also cut, after its checksum was fixed, to anything from 0
            // bytes to one less than its size.
            if (random() % 5 == 0)
                file.resize(random() % file.size());
            RawImageData image = DecodeBytes(file);
            if (!image.pixels) {
                EXPECT_TRUE(IsAllZero(image));
                ++refused;
                // Nothing needs releasing here, since an all-zero record holds no pixels.
                continue;
            }
            ++decoded;
            int bytesPerPixel = image.format == GL_RGBA ? 4 : image.format == GL_LUMINANCE_ALPHA ? 2 : 1;
            EXPECT_TRUE(image.format == GL_RGBA || image.format == GL_LUMINANCE_ALPHA || image.format == GL_ALPHA);
            EXPECT_GT(image.width, 0u);
            EXPECT_GT(image.height, 0u);
            EXPECT_LE(image.width, Textures_MaxImageSide);
            EXPECT_LE(image.height, Textures_MaxImageSide);
            // Stops the test if the length does not match the sides, because the loop below trusts
            // it when reading pixels.
            ASSERT_EQ(size_t(image.length), size_t(image.width) * image.height * bytesPerPixel);
            // Only RGBA output is premultiplied; grey with alpha may rightly hold a colour above
            // its alpha, such as 200 at 128.
            if (image.format == GL_RGBA) {
                for (int32_t i = 0; i < image.length; i += 4)
                    for (int k = 0; k < 3; ++k)
                        ASSERT_LE(image.pixels[i + k], image.pixels[i + 3]);
            }
            Textures_ReleaseRawImageData(&image);
        }
    }
    // Both outcomes must occur: with no decoded file the pixel checks never ran, and with no
    // refusal the damage never reached anything that matters.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
