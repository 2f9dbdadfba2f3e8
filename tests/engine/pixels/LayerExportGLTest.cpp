// Layer, preview and colour-map reads through the public functions on the
// headless context: what is sent for the paper and for empty layers, row
// order and scaling, a set and a read in the same turn, the preview's
// layers, checker and erased background, refused sizes and the handler's
// life.
#include "PixelsTestEngine.h"

#include "brushes/ColorMap.h"
#include "runtime/PNGCodec.h"

#include "support/TestSeed.h"

#include <cstdlib>
#include <random>

namespace {

// Queues reads of layers, of the flattened preview and of the colour map, lets Frame carry them
// out and compares what the handler was sent. The fixture collects the answers in the order the
// reads were queued, so the indices into answers follow the order of the calls in each test.
// Layers are painted in GL coordinates, with y growing upwards, while answered bytes start with
// the top row. The helpers turn PNG answers into raw pixels and back, make seeded premultiplied
// input and measure how far two images differ.
class LayerExport : public PixelsTest {};

RGBA8 Red{255, 0, 0, 255};
RGBA8 Blue{0, 0, 255, 255};
RGBA8 White{255, 255, 255, 255};

// Unpacks a PNG answer to RGBA so that it can be compared with raw bytes. The PNGData only borrows
// the vector's memory, hence the const_cast, and must not be released here; the decoded image is
// released as soon as its pixels are copied.
Pixels DecodePNG(const Pixels& bytes, int* width, int* height)
{
    PNGData png{static_cast<int32_t>(bytes.size()), const_cast<unsigned char*>(bytes.data())};
    RawImageData image = Textures_GetRawImageDataFromPNG(&png, GL_RGBA);
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    Pixels pixels(image.pixels, image.pixels + image.length);
    Textures_ReleaseRawImageData(&image);
    return pixels;
}

// Takes premultiplied RGBA with the top row first. The raw image borrows the caller's pixels,
// while the encoder's result is copied into a vector before its release, so callers have nothing
// to free.
Pixels EncodePNG(const Pixels& pixels, int width, int height)
{
    RawImageData image{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                       static_cast<int32_t>(pixels.size()), GL_RGBA, const_cast<unsigned char*>(pixels.data())};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    Pixels bytes(png.bytes, png.bytes + png.length);
    Textures_ReleasePNGData(&png);
    return bytes;
}

// Premultiplied pixels with every alpha, from a printed seed.
Pixels RandomPremultiplied(int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        auto alpha = static_cast<uint8_t>(random() % 256);
        // The remainder by alpha + 1 keeps each colour between 0 and alpha, as premultiplied
        // pixels require: alpha 128 allows 0 to 128. A colour above its alpha would not survive
        // the un-premultiplied form a PNG holds.
        for (int k = 0; k < 3; ++k)
            pixels[i + k] = static_cast<uint8_t>(alpha ? random() % (alpha + 1u) : 0);
        pixels[i + 3] = alpha;
    }
    return pixels;
}

int MaxDifference(const Pixels& a, const Pixels& b)
{
    // Two bytes differ by 255 at most, so 256 fails whatever tolerance a test allows, and an
    // answer without bytes cannot pass as a match.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return worst;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // With a start position of 0, rfind can match only at the very beginning and does not search
    // the rest of the text.
    return text.rfind(prefix, 0) == 0;
}

TEST_F(LayerExport, PaperAlwaysAnswersDataEmptyLayersNull)
{
    PEAddLayer(false);
    Frame();
    ASSERT_EQ(Layers_Count(), 3u);
    // Reads the paper and two layers nobody has drawn on. The paper must answer with white pixels,
    // the others with null rather than a buffer of transparent ones.
    for (long index = 0; index < 3; ++index)
        PEGetLayerCurrentRawData(index, handler.Get(), Width, Height, false);
    PEGetLayerCurrentPNG(2, handler.Get(), Width, Height, false);
    Frame();

    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(StartsWith(answers[0].line, "onLayerRawDataReady 0 "));
    ASSERT_TRUE(answers[0].hasData);
    EXPECT_EQ(answers[0].bytes, Solid(Width, Height, White));
    EXPECT_EQ(answers[1].line, "onLayerRawDataReady 1 null");
    EXPECT_EQ(answers[2].line, "onLayerRawDataReady 2 null");
    EXPECT_EQ(answers[3].line, "onLayerPNGReady 2 null");
}

TEST_F(LayerExport, LongIndexIsCutToItsLow32Bits)
{
    // 4294967297 has 1 in its low 32 bits, so the answer names layer 1. The shift needs a long of
    // 64 bits.
    PEGetLayerCurrentRawData((1L << 32) + 1, handler.Get(), 4, 4, false);
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].line, "onLayerRawDataReady 1 null");
}

TEST_F(LayerExport, HalfSizeReadStartsWithTheTopRow)
{
    Layer* layer = Layers_Get(1);
    // Rows 24 to 47 in GL terms become rows 0 to 23 of a full answer and, at half size, rows 0 to
    // 11. Without the flip the first answered row would be blue.
    Paint(layer, 0, Height / 2, Width, Height / 2, 1, 0, 0, 1); // GL's upper half: the top
    Paint(layer, 0, 0, Width, Height / 2, 0, 0, 1, 1);
    PEGetLayerCurrentRawData(1, handler.Get(), Width / 2, Height / 2, false);
    PEGetLayerCurrentPNG(1, handler.Get(), Width / 2, Height / 2, false);
    Frame();

    ASSERT_EQ(answers.size(), 2u);
    const int w = Width / 2, h = Height / 2;
    const Pixels& raw = answers[0].bytes;
    ASSERT_EQ(raw.size(), static_cast<size_t>(w * h * 4));
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(At(raw, w, x, 0), Red) << x;
        EXPECT_EQ(At(raw, w, x, h - 1), Blue) << x;
    }
    int pngWidth = 0, pngHeight = 0;
    Pixels decoded = DecodePNG(answers[1].bytes, &pngWidth, &pngHeight);
    EXPECT_EQ(pngWidth, w);
    EXPECT_EQ(pngHeight, h);
    EXPECT_EQ(decoded, raw); // opaque colours survive the PNG exactly
}

TEST_F(LayerExport, SetThenReadInOneTurnAnswersTheNewContent)
{
    uint32_t seed = TestSeed_Get();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Pixels pixels = RandomPremultiplied(Width, Height, seed);
    auto raw = Data(pixels);
    auto png = Data(EncodePNG(pixels, Width, Height));

    // All four calls wait for the same Frame, so each read must see the set queued just before it
    // and not the layer as it was when the read was asked for.
    PESetLayerBaseRawData(1, raw.Get(), handler.Get());
    PEGetLayerCurrentRawData(1, handler.Get(), Width, Height, false);
    PESetLayerBasePNG(1, png.Get(), handler.Get());
    PEGetLayerCurrentRawData(1, handler.Get(), Width, Height, false);
    Frame();

    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].line, "onLayerBaseRawDataSet 1");
    EXPECT_EQ(MaxDifference(answers[1].bytes, pixels), 0);
    EXPECT_EQ(answers[2].line, "onLayerBasePNGSet 1");
    // The PNG holds the colours un-premultiplied; premultiplying them again
    // rounds each component by at most one step.
    EXPECT_LE(MaxDifference(answers[3].bytes, pixels), 1);
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));
}

TEST_F(LayerExport, ReadsOfImpossibleSizesAreRefusedAndLogged)
{
    struct Case {
        long width, height;
    };
    const Case cases[] = {{0, Height}, {Width, 0}, {-1, Height}, {Width, -48}, {16385, 1}, {4, 1L << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        LogCapture log;
        // A refused read leaves no "New event" line and no answer, so answers stays empty through
        // all the cases without being cleared.
        PEGetLayerCurrentRawData(0, handler.Get(), c.width, c.height, false);
        PEGetLayerCurrentPNG(0, handler.Get(), c.width, c.height, false);
        Frame();
        EXPECT_TRUE(answers.empty());
        std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_TRUE(log.Contains("GetLayerCurrentRawData: refused size " + size));
        EXPECT_TRUE(log.Contains("GetLayerCurrentPNG: refused size " + size));
        EXPECT_FALSE(log.Contains("New event: GetLayerCurrent"));
    }
    // A preview's 0 stands for the document's side; a negative one is refused.
    LogCapture log;
    // The refusal is logged as -3 x 48: the 0 has already been replaced by the document's height
    // when the size is checked. With 0 for both sides the answer holds 64 x 48 x 4 = 12288 bytes.
    PEGetPreviewRawData(handler.Get(), -3, 0, false);
    PEGetPreviewRawData(handler.Get(), 0, 0, false);
    Frame();
    EXPECT_TRUE(log.Contains("GetPreviewRawData: refused size -3 x 48"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].bytes.size(), static_cast<size_t>(Width * Height * 4));
}

TEST_F(LayerExport, PreviewFlattensVisibleLayersTopFirst)
{
    Paint(Layers_Get(1), 0, Height / 2, Width, Height / 2, 1, 0, 0, 1);
    PEAddLayer(false);
    Frame();
    PEAddLayer(false);
    Frame();
    Paint(Layers_Get(2), 0, 0, Width, Height, 0, 1, 0, 1);
    Layer_SetHidden(Layers_Get(2), true);
    Paint(Layers_Get(3), 0, 0, Width, Height, 0, 1, 1, 1);
    // Has to follow Paint, since a painted layer counts as holding something. The cyan stays in
    // the layer's pixels, so it would cover the whole preview if the empty flag were not
    // respected.
    Layer_SetEmpty(Layers_Get(3), true); // what an empty layer holds is not drawn
    PEGetPreviewRawData(handler.Get(), 0, 0, false);
    PEGetPreviewPNG(handler.Get(), Width / 2, Height / 2, false);
    Frame();

    ASSERT_EQ(answers.size(), 2u);
    const Pixels& full = answers[0].bytes;
    ASSERT_EQ(full.size(), static_cast<size_t>(Width * Height * 4));
    // Steps of 7 take in both edge columns, 0 and 63. Red in the first row and white in the last
    // show layer 1 over the paper, with neither green nor cyan on top.
    for (int x = 0; x < Width; x += 7) {
        EXPECT_EQ(At(full, Width, x, 0), Red) << x;
        EXPECT_EQ(At(full, Width, x, Height - 1), White) << x;
    }
    int w = 0, h = 0;
    Pixels small = DecodePNG(answers[1].bytes, &w, &h);
    ASSERT_EQ(w, Width / 2);
    ASSERT_EQ(h, Height / 2);
    EXPECT_EQ(At(small, w, 3, 0), Red);
    EXPECT_EQ(At(small, w, 3, h - 1), White);
}

TEST_F(LayerExport, HiddenPaperShowsTheCheckerOnlyWhenAskedAndNothingStaleOtherwise)
{
    // A 2 x 2 checker: black and white.
    Pixels checker = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    auto checkerData = Data(checker);
    PESetCheckerTexture(checkerData.Get(), 2, 2);
    // A first preview leaves red in GPU memory of the preview's size.
    Paint(Layers_Get(1), 0, 0, Width, Height, 1, 0, 0, 1);
    PEGetPreviewRawData(handler.Get(), Width, Height, false);
    Frame();
    // Wipes the red from layer 1 itself without hiding it or marking it empty. It still takes part
    // in the previews below but adds nothing, so red in them could only be left over from the
    // first preview.
    Layer_Use(Layers_Get(1));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Layer_SetHidden(Layers_Get(0), true);
    PEGetPreviewRawDataWithOptions(handler.Get(), Width, Height, false, true);
    PEGetPreviewRawDataWithOptions(handler.Get(), Width, Height, false, false);
    PEGetPreviewRawData(handler.Get(), Width, Height, true);
    Frame();

    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[3].bytes, answers[1].bytes) << "without options the checker is asked for";
    // Counts pixels whose red is below 64, which only the checker's black squares can give here,
    // as the paper is hidden and layer 1 is transparent.
    int dark = 0;
    for (size_t i = 0; i < answers[1].bytes.size(); i += 4)
        dark += answers[1].bytes[i] < 64 ? 1 : 0;
    EXPECT_GT(dark, 0) << "the checker shows where the paper is hidden";
    EXPECT_EQ(answers[2].bytes, Solid(Width, Height, White)) << "nothing drawn: the erased preview";
}

TEST_F(LayerExport, ColorMapIsSentWithItsCellCount)
{
    PEGetColorMapRawData(handler.Get());
    // A null handler gets no answer and must not disturb the request before it, so one answer is
    // expected for the two calls.
    PEGetColorMapRawData(nullptr);
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    // The map has one cell for 4 x 4 document pixels: 16 x 12 cells of 4 bytes, 768 bytes in all.
    // That size is asserted before ColorMap_CopyBytes fills a buffer of the same length.
    const int w = Width / 4, h = Height / 4;
    EXPECT_TRUE(StartsWith(answers[0].line, "onColorMapRawDataReady " + std::to_string(w) + " " + std::to_string(h)));
    ASSERT_EQ(answers[0].bytes.size(), static_cast<size_t>(w * h * 4));
    Pixels expected(answers[0].bytes.size());
    ColorMap_CopyBytes(expected.data());
    EXPECT_EQ(answers[0].bytes, expected);
}

TEST_F(LayerExport, HandlerWithoutTheMethodIsLoggedAndEveryHandlerReleased)
{
    auto silent = SilentHandler::Make();
    LogCapture log;
    PEGetLayerCurrentPNG(0, silent.Get(), 4, 4, false);
    PEGetLayerCurrentRawData(0, silent.Get(), 4, 4, false);
    PEGetPreviewPNG(silent.Get(), 4, 4, false);
    PEGetPreviewRawData(silent.Get(), 4, 4, false);
    PEGetColorMapRawData(silent.Get());
    Frame();
    for (const char* method : {"onLayerPNGReady", "onLayerRawDataReady", "onPreviewPNGReady",
                               "onPreviewRawDataReady", "onColorMapRawDataReady"})
        EXPECT_EQ(log.Count(std::string("No method \"") + method + "\" found...\n"), 1) << method;

    auto passing = RecordingHandler::Make();
    // A shared flag that outlives the handler, so it can still be read after the handler is gone.
    // Dropping the test's own reference leaves the queued request as the only holder until Frame
    // has answered it.
    std::shared_ptr<bool> gone = passing->deallocated;
    PEGetLayerCurrentRawData(0, passing.Get(), 4, 4, false);
    passing = nullptr;
    EXPECT_FALSE(*gone) << "the request holds its handler";
    Frame();
    EXPECT_TRUE(*gone) << "released once answered";
}

TEST_F(LayerExport, LiveStrokeOverTheSuperLayerOnlyWithTheFlag)
{
    PESetLayerIndex(1);
    Layer_SetSuperlayer(renderLayer, superLayer);
    // The stroke lies in renderLayer, not in layer 1. The read with the flag shows it in the last
    // answered row and transparency in the first; the read without it finds layer 1 empty and
    // answers null.
    Paint(renderLayer, 0, 0, Width, Height / 2, 1, 0, 0, 1); // the bottom half
    PEGetLayerCurrentRawData(1, handler.Get(), Width, Height, true);
    PEGetLayerCurrentRawData(1, handler.Get(), Width, Height, false);
    Frame();

    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0].hasData);
    EXPECT_EQ(At(answers[0].bytes, Width, 5, Height - 1), Red);
    EXPECT_EQ(At(answers[0].bytes, Width, 5, 0), (RGBA8{0, 0, 0, 0}));
    EXPECT_EQ(answers[1].line, "onLayerRawDataReady 1 null") << "the layer itself is still empty";
}

} // namespace
