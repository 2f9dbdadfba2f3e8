// Layer content set from PNG and raw bytes, raw bytes blended onto layers,
// and the masks, through the public functions on the headless context:
// orientation and scaling, bad input leaving the layer as it was, the
// blend's single undo step in both paths and its whole layer index.
#include "PixelsTestEngine.h"

#include "runtime/PNGCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

namespace {

// Sets layer content from PNG and raw bytes, blends raw bytes onto layers and sets masks, then
// reads the layers back to see what arrived. Each call is queued and takes effect in Frame, so a
// test reads pixels, answers and undo reports after it. Input images start with their top row,
// whereas Read returns GL order, in which row 0 is the bottom and Height - 1 the top. Refused
// input is checked from several sides: the pixels stay the same, the log gives the reason, a set
// is still answered and a blend leaves no undo step.
class LayerImport : public PixelsTest {
protected:
    // Top half red, bottom half blue, top row first.
    static Pixels RedOverBlue(int w, int h)
    {
        Pixels pixels = Solid(w, h, RGBA8{0, 0, 255, 255});
        // The image starts out all blue and the first w x (h / 2) pixels are turned red: for 8 x 6
        // that is 24 pixels, or 96 of the 192 bytes. With an odd height the extra row stays blue.
        for (size_t i = 0; i < static_cast<size_t>(w * (h / 2)) * 4; i += 4) {
            pixels[i] = 255;
            pixels[i + 2] = 0;
        }
        return pixels;
    }

    static Pixels EncodePNG(const Pixels& pixels, int width, int height)
    {
        // Borrows the caller's pixels for the call, so only the encoded PNG is released, and only
        // after its bytes have been copied out.
        RawImageData image{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                           static_cast<int32_t>(pixels.size()), GL_RGBA, const_cast<unsigned char*>(pixels.data())};
        PNGData png = Textures_GetPNGDataFromRawImage(&image);
        Pixels bytes(png.bytes, png.bytes + png.length);
        Textures_ReleasePNGData(&png);
        return bytes;
    }

    // A GL-order pixel of a layer read with ReadGL.
    static RGBA8 GLAt(const Pixels& pixels, int x, int y)
    {
        // The row length is fixed to Width, so this suits reads of a whole document-sized layer
        // and not scaled answers.
        return At(pixels, Width, x, y);
    }

    int StackReports(const std::string& name) const
    {
        // Counts exact matches of the whole line, so layer#1#1 is not mistaken for layer#257#1. A
        // count of 1 proves a single undo step, 0 that nothing was stacked.
        return static_cast<int>(std::count(undoReports->lines.begin(), undoReports->lines.end(),
                                           "onUndoStackStackEvent text(" + name + ")"));
    }

    void ExpectNear(RGBA8 actual, RGBA8 expected, int tolerance, const std::string& where) const
    {
        // The channels are checked one by one, so a failure names the channel that is off and does
        // not hide the others.
        EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
        EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
    }
};

// A PNG of grey (one byte a pixel) or grey and alpha (two) samples.
Pixels EncodeGreyPNG(const Pixels& samples, int width, int height, bool withAlpha)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only finds out how much memory is needed; the second writes
    // the file and sets size to the bytes really used, to which the vector is then cut. If either
    // call fails, the caller gets an empty vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr))
        return {};
    Pixels bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, samples.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

const RGBA8 Red{255, 0, 0, 255};
const RGBA8 Blue{0, 0, 255, 255};

TEST_F(LayerImport, PNGIsScaledToTheLayerWithItsTopRowAtTheTop)
{
    // Both sides grow by the same factor of 8, from 8 x 6 to 64 x 48. The red half must end up at
    // GL row 47 and the blue one at row 0.
    auto png = Data(EncodePNG(RedOverBlue(8, 6), 8, 6));
    PESetLayerBasePNG(1, png.Get(), handler.Get());
    Frame();

    Pixels layer = Read(Layers_Get(1));
    for (int x = 0; x < Width; x += 9) {
        EXPECT_EQ(GLAt(layer, x, Height - 1), Red) << x;
        EXPECT_EQ(GLAt(layer, x, 0), Blue) << x;
    }
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));
    ASSERT_EQ(handler->lines.size(), 1u);
    EXPECT_EQ(handler->lines[0], "onLayerBasePNGSet 1");
}

TEST_F(LayerImport, ReadQueuedFromTheSetAnswerIsAnsweredInTheSameFrame)
{
    // A document load reads back from inside the answer of each set.
    auto png = Data(EncodePNG(RedOverBlue(8, 6), 8, 6));
    // The read is queued only from the answer of the set. Without the check on the method, the
    // answer of the read would queue another read, and so on without end.
    handler->onCall = [this](const std::string& method, foundation::Array* arguments) {
        Keep(arguments);
        if (method == "onLayerBasePNGSet")
            PEGetLayerCurrentRawData(1, handler.Get(), 2, 2, false);
    };
    PESetLayerBasePNG(1, png.Get(), handler.Get());
    Frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].line, "onLayerBasePNGSet 1");
    // A 2 x 2 answer is 16 bytes. Its first pixel comes from the red upper half and its last from
    // the blue lower half.
    ASSERT_EQ(answers[1].bytes.size(), 16u);
    EXPECT_EQ(At(answers[1].bytes, 2, 0, 0), Red);
    EXPECT_EQ(At(answers[1].bytes, 2, 1, 1), Blue);
}

// An opened document queues its layers and all their images at once; the
// images are decoded side by side, more of them than there are workers, and
// each lands on its own layer, answered in the order queued.
TEST_F(LayerImport, ManyImagesQueuedTogetherEachReachTheirOwnLayer)
{
    constexpr int Layers = 9;
    // The document already has layers 0 and 1, so seven more make nine. The paper gets no image,
    // which leaves eight for layers 1 to 8.
    for (int i = 2; i < Layers; ++i)
        PEAddLayer(false);
    std::vector<std::string> expected;
    for (int i = 1; i < Layers; ++i) {
        // Both formulas stay within a byte up to i = 8, where they give 240 and 95, and no two
        // layers share a colour. An image that lands on the wrong layer therefore shows.
        const RGBA8 colour{static_cast<uint8_t>(30 * i), static_cast<uint8_t>(255 - 20 * i), 0, 255};
        // This handle goes out of scope at the end of each round, before Frame decodes anything,
        // so the queued set cannot count on the test to keep the bytes.
        auto png = Data(EncodePNG(Solid(16, 12, colour), 16, 12));
        PESetLayerBasePNG(i, png.Get(), handler.Get());
        expected.push_back("onLayerBasePNGSet " + std::to_string(i));
    }
    Frame();
    ASSERT_EQ(Layers_Count(), static_cast<uint32_t>(Layers));
    for (int i = 1; i < Layers; ++i)
        EXPECT_EQ(GLAt(Read(Layers_Get(i)), Width / 2, Height / 2),
                  (RGBA8{static_cast<uint8_t>(30 * i), static_cast<uint8_t>(255 - 20 * i), 0, 255}))
            << "layer " << i;
    EXPECT_EQ(handler->lines, expected);
}

TEST_F(LayerImport, GreyPNGsBecomePremultipliedRGBA)
{
    // Grey alone is opaque grey; grey with alpha is premultiplied.
    auto grey = Data(EncodeGreyPNG(Pixels(16, 100), 4, 4, false));
    Pixels greyAlpha;
    // Sixteen pairs of grey 200 and alpha 128. Premultiplied, the grey becomes 200 x 128 / 255,
    // about 100, which is why the second layer is expected to hold 100 with alpha 128.
    for (int i = 0; i < 16; ++i)
        greyAlpha.insert(greyAlpha.end(), {200, 128});
    auto translucent = Data(EncodeGreyPNG(greyAlpha, 4, 4, true));
    // EncodeGreyPNG reports a failure only by returning no bytes, so the test stops here instead
    // of blaming the import for it.
    ASSERT_GT(GetLength(nullptr, grey.Get()), 0);
    PEAddLayer(false);
    PESetLayerBasePNG(1, grey.Get(), handler.Get());
    PESetLayerBasePNG(2, translucent.Get(), handler.Get());
    Frame();

    EXPECT_EQ(GLAt(Read(Layers_Get(1)), 30, 20), (RGBA8{100, 100, 100, 255}));
    ExpectNear(GLAt(Read(Layers_Get(2)), 30, 20), RGBA8{100, 100, 100, 128}, 1, "grey and alpha");
}

TEST_F(LayerImport, BytesThatAreNoPNGLeaveTheLayerAsItWasAndAreStillAnswered)
{
    Pixels valid = EncodePNG(RedOverBlue(8, 6), 8, 6);
    struct Case {
        const char* name;
        Pixels bytes;
    };
    // The three inputs fail at different depths: no PNG signature at all, a proper start whose
    // data breaks off, and a signature with nothing behind it. The truncated one shows that
    // nothing may reach the layer until the image has been read completely.
    const Case cases[] = {
        {"garbage", Pixels(300, 0x5a)},
        {"truncated", Pixels(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
        {"signature only", Pixels(valid.begin(), valid.begin() + 8)},
    };
    Paint(Layers_Get(1), 0, 0, Width / 2, Height, 0, 1, 0, 1);
    PEAddLayer(false);
    Frame();
    // Read once for all the cases, as each of them must leave both layers exactly like this. One
    // layer has content and the other is empty, because the empty flag must not change either.
    Pixels painted = Read(Layers_Get(1));
    Pixels blank = Read(Layers_Get(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler->lines.clear();
        auto data = Data(c.bytes);
        LogCapture log;
        PESetLayerBasePNG(1, data.Get(), handler.Get());
        PESetLayerBasePNG(2, data.Get(), handler.Get());
        Frame();
        EXPECT_EQ(Read(Layers_Get(1)), painted);
        EXPECT_EQ(Read(Layers_Get(2)), blank);
        EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));
        EXPECT_TRUE(Layer_IsEmpty(Layers_Get(2))) << "a layer that could not be read stays empty";
        std::string size = std::to_string(c.bytes.size());
        EXPECT_TRUE(log.Contains("SetLayerBasePNG: " + size + " bytes are no PNG image; layer 2 left unchanged."));
        EXPECT_EQ(handler->lines, (std::vector<std::string>{"onLayerBasePNGSet 1", "onLayerBasePNGSet 2"}));
    }
}

// A 1-bit grey PNG of 16384 x 16384: 32 KB of file, 1 GiB once expanded to
// RGBA. Rows of zeros, deflated as they are made.
Pixels HugeOneBitGreyPNG()
{
    const uint32_t side = 16384;
    Pixels file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Appends one chunk: the length of the data as four bytes, highest first, then type and data,
    // then the checksum. The checksum covers type and data but not the length, hence the joined
    // copy in typed.
    auto chunk = [&file](const char* type, const Pixels& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<uint8_t>(data.size() >> shift));
        Pixels typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        file.insert(file.end(), typed.begin(), typed.end());
        uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<uint8_t>(crc >> shift));
    };
    Pixels header;
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<uint8_t>(side >> shift));
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grey
    chunk("IHDR", header);
    z_stream stream{};
    deflateInit(&stream, 9);
    // A row is one filter byte and 16384 / 8 = 2048 bytes of pixels, 2049 zeros in all. The same
    // row is fed in again each time, so the 33 MB of unpacked data never exist in memory.
    Pixels row(1 + side / 8, 0), packed(1 << 16), idat;
    // Runs once more than there are rows: the last round brings no input and asks deflate to
    // finish the stream.
    for (uint32_t y = 0; y <= side; ++y) {
        stream.next_in = row.data();
        stream.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        int flush = y < side ? Z_NO_FLUSH : Z_FINISH;
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves some room in packed.
        do {
            stream.next_out = packed.data();
            stream.avail_out = static_cast<uInt>(packed.size());
            deflate(&stream, flush);
            idat.insert(idat.end(), packed.data(), packed.data() + (packed.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return file;
}

// An image is fitted to the layer, so none with a side above the layer's
// larger side is decoded: it is refused from its header, the layer is left
// as it was and the set is still answered.
TEST_F(LayerImport, APNGLargerThanTheLayerIsRefusedBeforeDecoding)
{
    const Pixels huge = HugeOneBitGreyPNG();
    // Keeps the file itself small, so that its refusal below has to come from the sides in its
    // header and not from its length in bytes.
    EXPECT_LT(huge.size(), 64u * 1024);
    struct Case {
        const char* what;
        Pixels png;
        int width, height;
        bool applied;
    } cases[] = {
        {"the layer's size", EncodePNG(RedOverBlue(Width, Height), Width, Height), Width, Height, true},
        {"the other orientation", EncodePNG(RedOverBlue(Height, Width), Height, Width), Height, Width, true},
        {"one column wider than the layer's larger side", EncodePNG(RedOverBlue(Width + 1, 4), Width + 1, 4),
         Width + 1, 4, false},
        {"16384 x 16384 of 1-bit grey", huge, 16384, 16384, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Painted anew for each case, as an accepted PNG replaces the pixels. The snapshot is
        // taken afterwards, so a refused case is compared with its own starting state.
        Paint(Layers_Get(1), 0, 0, Width, Height, 0, 0, 0, 0);
        Paint(Layers_Get(1), 0, 0, Width, Height / 2, 0, 1, 0, 1);
        const Pixels before = Read(Layers_Get(1));
        handler->lines.clear();
        LogCapture log;
        auto png = Data(c.png);
        PESetLayerBasePNG(1, png.Get(), handler.Get());
        Frame();
        if (c.applied) {
            EXPECT_EQ(GLAt(Read(Layers_Get(1)), 0, Height - 1), Red);
        } else {
            EXPECT_EQ(Read(Layers_Get(1)), before);
            EXPECT_TRUE(log.Contains("PNG of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     " refused: its target takes no side above " + std::to_string(Width)));
        }
        EXPECT_EQ(handler->lines, (std::vector<std::string>{"onLayerBasePNGSet 1"}));
    }
}

// Bytes beyond the layer's are not used: the layer takes its first bytes.
TEST_F(LayerImport, RawBytesLongerThanTheLayerSetItFromTheirStart)
{
    const size_t full = static_cast<size_t>(Width) * Height * 4;
    Pixels bytes = Solid(Width, Height, RGBA8{0, 128, 0, 255});
    // The bytes grow to three times the layer's 12288. The added 77s differ from the green image,
    // so any of them reaching the layer would break the comparison.
    bytes.resize(full * 3, 77);
    auto data = Data(bytes);
    PESetLayerBaseRawData(1, data.Get(), handler.Get());
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), Solid(Width, Height, RGBA8{0, 128, 0, 255}));
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onLayerBaseRawDataSet 1"}));
}

TEST_F(LayerImport, RawBytesOfAnotherSizeThanTheLayerAreRefused)
{
    Paint(Layers_Get(1), 0, 0, Width, Height / 2, 0, 1, 0, 1);
    Pixels before = Read(Layers_Get(1));
    const size_t full = static_cast<size_t>(Width) * Height * 4;
    // Only data that is too short is refused: 12284 bytes lack one pixel, 12287 a single byte, and
    // 3072 would fill a quarter of the layer. Nothing is scaled or filled up, and the set is still
    // answered.
    for (size_t length : {full - 4, full - 1, full / 4, size_t(4)}) {
        SCOPED_TRACE(length);
        handler->lines.clear();
        auto data = Data(Pixels(length, 200));
        LogCapture log;
        PESetLayerBaseRawData(1, data.Get(), handler.Get());
        Frame();
        EXPECT_EQ(Read(Layers_Get(1)), before);
        EXPECT_TRUE(log.Contains("SetLayerBaseRawData: refused " + std::to_string(length) + " bytes for a 64 x 48 image"));
        EXPECT_EQ(handler->lines, (std::vector<std::string>{"onLayerBaseRawDataSet 1"}));
    }
}

TEST_F(LayerImport, NoBytesEraseTheLayer)
{
    Paint(Layers_Get(1), 0, 0, Width, Height, 0, 1, 0, 1);
    // Null data is a request to clear, unlike bytes that cannot be decoded, which leave the layer
    // alone. The layer becomes transparent and is marked empty again.
    PESetLayerBasePNG(1, nullptr, nullptr);
    Frame();
    EXPECT_TRUE(Layer_IsEmpty(Layers_Get(1)));
    EXPECT_EQ(Read(Layers_Get(1)), Solid(Width, Height, RGBA8{0, 0, 0, 0}));
}

TEST_F(LayerImport, BlendInModeZeroDrawsStraightAndUndoesAsOneStep)
{
    Paint(Layers_Get(1), 0, 0, Width, Height / 2, 0, 0, 1, 1); // blue at the bottom
    Pixels before = Read(Layers_Get(1));
    auto data = Data(Solid(Width, Height, RGBA8{128, 0, 0, 128}));
    // With GL_ONE_MINUS_SRC_ALPHA the layer keeps 127 / 255 of what it held. Over blue that gives
    // red 128, blue 127 and alpha 128 + 127 = 255; over nothing the source stays as it is.
    PEBlendLayerWithRawData(1, data.Get(), 0, GL_ONE_MINUS_SRC_ALPHA, false);
    Frame();

    Pixels after = Read(Layers_Get(1));
    // Source over destination: red at half coverage over blue, and alone.
    ExpectNear(GLAt(after, 10, 5), RGBA8{128, 0, 127, 255}, 1, "over blue");
    ExpectNear(GLAt(after, 10, Height - 5), RGBA8{128, 0, 0, 128}, 1, "over nothing");
    EXPECT_EQ(StackReports("layer#1#1"), 1);

    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
}

TEST_F(LayerImport, BlendInAnotherModeCompositesOnlyWhereTheBytesLie)
{
    Paint(Layers_Get(1), 0, 0, Width, Height, 200.0f / 255, 100.0f / 255, 50.0f / 255, 1);
    Pixels before = Read(Layers_Get(1));
    // A quarter-size image: it covers the top-left quarter of the document.
    auto data = Data(Solid(Width / 2, Height / 2, RGBA8{128, 128, 255, 255}));
    // The 32 x 24 image is not stretched as a set would do: it keeps its size in the top-left
    // corner. In GL terms that is x below 32 and y from 24 up.
    PEBlendLayerWithRawDataWH(1, data.Get(), 1, GL_ONE_MINUS_SRC_ALPHA, false, Width / 2, Height / 2);
    Frame();

    Pixels after = Read(Layers_Get(1));
    // Multiply of two opaque colours: s x d.
    ExpectNear(GLAt(after, 5, Height - 5), RGBA8{100, 50, 50, 255}, 2, "top left, multiplied");
    EXPECT_EQ(GLAt(after, Width - 5, 5), GLAt(before, Width - 5, 5)) << "bottom right, untouched";
    EXPECT_EQ(GLAt(after, Width - 5, Height - 5), GLAt(before, Width - 5, Height - 5)) << "top right, untouched";
    EXPECT_EQ(StackReports("layer#1#1"), 1);

    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
}

TEST_F(LayerImport, BlendCommitsAFloatingStickerFirst)
{
    auto sticker = Data(EncodePNG(Solid(8, 8, RGBA8{0, 255, 0, 255}), 8, 8));
    PECreateSticker(sticker.Get());
    Frame();
    // Without this check the last expectation would also hold if no sticker had ever been made.
    ASSERT_TRUE(PEStickerExists());
    PEDisableUndoStack(true); // no snapshot either, which would commit it on its own
    // Transparent bytes leave the layer's pixels as they are in this blend, yet the sticker must
    // still be committed.
    auto data = Data(Solid(Width, Height, RGBA8{0, 0, 0, 0}));
    PEBlendLayerWithRawData(1, data.Get(), 0, GL_ONE_MINUS_SRC_ALPHA, false);
    Frame();
    EXPECT_FALSE(PEStickerExists()) << "no sticker survives a change of a layer's pixels";
}

TEST_F(LayerImport, BlendKeepsTheWholeLayerIndex)
{
    // Index 257 would name layer 1 if it were kept in one byte.
    for (int i = 0; i < 256; ++i)
        PEAddLayer(false);
    Frame();
    ASSERT_EQ(Layers_Count(), 258u);
    auto data = Data(Solid(Width, Height, RGBA8{255, 0, 0, 255}));
    PEBlendLayerWithRawData(257, data.Get(), 0, GL_ONE_MINUS_SRC_ALPHA, false);
    Frame();
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(257)));
    EXPECT_EQ(GLAt(Read(Layers_Get(257)), 3, 3), Red);
    EXPECT_TRUE(Layer_IsEmpty(Layers_Get(1)));
    EXPECT_EQ(GLAt(Read(Layers_Get(1)), 3, 3), (RGBA8{0, 0, 0, 0}));
    EXPECT_EQ(StackReports("layer#257#1"), 1);
}

TEST_F(LayerImport, BlendOfTooFewBytesIsRefusedBeforeAnythingIsStacked)
{
    Paint(Layers_Get(1), 0, 0, Width, Height, 0, 1, 0, 1);
    Pixels before = Read(Layers_Get(1));
    const size_t full = static_cast<size_t>(Width) * Height * 4;
    auto shortData = Data(Pixels(full - 4, 255));
    auto quarter = Data(Pixels(full / 4, 255));
    LogCapture log;
    // The three calls are measured differently. The first needs the layer's 12288 bytes and has
    // 12284; the second needs 64 x 24 x 4 = 6144 and has 3072; the third is refused for its
    // negative side, whatever its bytes.
    PEBlendLayerWithRawData(1, shortData.Get(), 0, GL_ONE_MINUS_SRC_ALPHA, false);
    PEBlendLayerWithRawDataWH(1, quarter.Get(), 0, GL_ONE_MINUS_SRC_ALPHA, false, Width, Height / 2);
    PEBlendLayerWithRawDataWH(1, quarter.Get(), 0, GL_ONE_MINUS_SRC_ALPHA, false, -Width, Height);
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
    EXPECT_TRUE(log.Contains("BlendLayerWithRawData: refused " + std::to_string(full - 4) + " bytes for a 64 x 48 image"));
    EXPECT_TRUE(log.Contains("BlendLayerWithRawData: refused " + std::to_string(full / 4) + " bytes for a 64 x 24 image"));
    EXPECT_TRUE(log.Contains("BlendLayerWithRawData: refused size -64 x 48"));
    // A refusal after the snapshot would leave an undo step that changes nothing.
    EXPECT_EQ(StackReports("layer#1#1"), 0);
}

// GL ignores a blend function with a value that is no blend factor, so the
// bytes would be drawn with whatever blend was set before, and a GL error
// was left behind.
TEST_F(LayerImport, BlendWithAValueThatIsNoBlendFactorIsRefused)
{
    Paint(Layers_Get(1), 0, 0, Width, Height, 0, 1, 0, 1);
    Pixels before = Read(Layers_Get(1));
    // Opaque white over a green layer, so the comparison notices even a draw with a leftover blend
    // function.
    auto data = Data(Pixels(static_cast<size_t>(Width) * Height * 4, 255));
    LogCapture log;
    // One bad factor goes through each of the two functions, with modes 0 and 1, so both blend
    // paths have to refuse it.
    PEBlendLayerWithRawData(1, data.Get(), 0, 12345, false);
    PEBlendLayerWithRawDataWH(1, data.Get(), 1, -1, false, Width, Height);
    Frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Read(Layers_Get(1)), before);
    EXPECT_EQ(log.Count("BlendLayerWithRawData: refused the blend factor 12345\n"), 1);
    EXPECT_EQ(log.Count("BlendLayerWithRawData: refused the blend factor -1\n"), 1);
    EXPECT_EQ(StackReports("layer#1#1"), 0);
}

TEST_F(LayerImport, MaskPixelsGoToTheRenderAndAlphaLayers)
{
    const size_t full = static_cast<size_t>(Width) * Height * 4;
    auto shortData = Data(Pixels(full - 1, 255));
    LogCapture log;
    PESetMaskPixels(shortData.Get());
    // Checked before Frame runs: the length is tested in the call itself, and the request never
    // gets as far as the queue.
    EXPECT_TRUE(log.Contains("SetMaskPixels: refused " + std::to_string(full - 1) + " bytes for a 64 x 48 image"));
    Frame();
    EXPECT_FALSE(log.Contains("New event: SetMaskPixels"));
    EXPECT_EQ(Layer_GetMaskLayer(renderLayer), nullptr);

    auto data = Data(Solid(Width, Height, RGBA8{255, 255, 255, 255}));
    PESetMaskPixels(data.Get());
    Frame();
    Layer* mask = Layer_GetMaskLayer(renderLayer);
    ASSERT_NE(mask, nullptr);
    // Both layers point to the same mask layer rather than to a copy each, and null pixels take it
    // away from both.
    EXPECT_EQ(Layer_GetMaskLayer(alphaLayer), mask);
    EXPECT_EQ(Layer_GetWidth(mask), static_cast<float>(Width));

    PESetMaskPixels(nullptr);
    Frame();
    EXPECT_EQ(Layer_GetMaskLayer(renderLayer), nullptr);
    EXPECT_EQ(Layer_GetMaskLayer(alphaLayer), nullptr);

    // The Text object lives only until the end of this statement, so the name must be kept by the
    // queued request until Frame hands it to both layers.
    PESetMaskFileName(Text("masks/circle.png").Get());
    Frame();
    ASSERT_NE(Layer_GetMaskFileName(renderLayer), nullptr);
    EXPECT_STREQ(Layer_GetMaskFileName(renderLayer), "masks/circle.png");
    EXPECT_STREQ(Layer_GetMaskFileName(alphaLayer), "masks/circle.png");
}

} // namespace
