// The pixel exporters over the real engine on the headless context: known
// pixels painted into the engine's layers come back from one forced frame as
// images of the delivered bytes (premultiplied, top row first, the size
// asked for); empty layers and held-back requests give no image, a late
// answer still fills the exporter, and answers that do not fit are refused.
#include "canvas/LayerExporter.h"
#include "canvas/LayersExporter.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "canvas/PreviewExporter.h"

#include "engine/renderer/StrokeTestSupport.h"

#include "PenolithEngine.h"
#include "renderer/Layers.h"
#include "runtime/Layer.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/UserDefaults.h"
#include "kit/Image.h"
#include "support/ConsoleLogCapture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// The canvas as the exporters see it: its synchronous draw is one engine
// frame into the test view.
class FrameCanvas final : public PenolithEngineWrapperCanvas {
public:
    explicit FrameCanvas(GLTestView* view) : view(view) {}
    void setNeedsDisplay() override {}
    void displayNow() override
    {
        ++frames;
        view->Bind();
        PEOnDrawFrame();
    }
    void markLayerDirty() override { displayNow(); }
    void markDocumentDirty() override { displayNow(); }
    void rebuildCursorRects() override {}
    void setMode(int) override {}
    void createStickerFromCurrentLayer() override {}
    kit::Color currentColor() const override { return kit::Color{0.0, 0.0, 0.0, 1.0}; }
    kit::Window* window() const override { return nullptr; }

    int frames = 0;

private:
    GLTestView* view;
};

// Premultiplied bytes painted into layer 1: a translucent red top half and
// an opaque blue bottom half (values k / 255, so the bytes are exact).
constexpr uint8_t TopRed[4] = {102, 0, 0, 102};
constexpr uint8_t BottomBlue[4] = {0, 0, 255, 255};

const uint8_t* PixelAt(const kit::Image* image, int x, int y)
{
    return image->Pixels().constBits() + static_cast<size_t>(y) * image->Pixels().bytesPerLine() + x * 4;
}

void ExpectPixel(const kit::Image* image, int x, int y, const uint8_t (&expected)[4], int tolerance)
{
    const uint8_t* pixel = PixelAt(image, x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(std::abs(pixel[c] - expected[c]), tolerance) << "pixel " << x << ", " << y << " component " << c;
}

class PixelExporters : public stroke_test::StrokeTest {
protected:
    void SetUp() override
    {
        StrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        char pattern[] = "/tmp/penolith-exporters-XXXXXX";
        if (char* made = mkdtemp(pattern))
            defaultsFolder = made;
        foundation::UserDefaults::UseStandardFile(defaultsFolder + "/defaults.plist");
        canvas = std::make_unique<FrameCanvas>(view.get());
        // Paper white, layer 1 as above.
        Paint(Layers_Get(0), 0, 0, viewWidth, viewHeight, 1.0f, 1.0f, 1.0f, 1.0f);
        Layer* layer = Layers_Get(1);
        // GL counts rows from the bottom: the upper half is the top.
        Paint(layer, 0, viewHeight / 2, viewWidth, viewHeight / 2, 102 / 255.0f, 0.0f, 0.0f, 102 / 255.0f);
        Paint(layer, 0, 0, viewWidth, viewHeight / 2, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    void TearDown() override
    {
        canvas.reset();
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        if (!defaultsFolder.empty())
            std::filesystem::remove_all(defaultsFolder, ignored);
        StrokeTest::TearDown();
    }

    // The layer's own bytes, top row first.
    static std::vector<uint8_t> TopFirst(Layer* layer)
    {
        std::vector<uint8_t> bottomUp = Read(layer);
        int width = static_cast<int>(Layer_GetWidth(layer));
        int height = static_cast<int>(Layer_GetHeight(layer));
        std::vector<uint8_t> topDown(bottomUp.size());
        size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(topDown.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
        return topDown;
    }

    std::string defaultsFolder;
    std::unique_ptr<FrameCanvas> canvas;
};

TEST_F(PixelExporters, ALayerComesBackAsItsOwnPremultipliedBytesTopRowFirst)
{
    Ref<LayerExporter> exporter = LayerExporter::exporterWithCanvas(canvas.get(), 1, viewWidth, viewHeight);
    ASSERT_TRUE(exporter);
    EXPECT_EQ(canvas->frames, 1);
    kit::Image* image = exporter->resultImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels().width(), viewWidth);
    EXPECT_EQ(image->Pixels().height(), viewHeight);
    EXPECT_EQ(image->GetSize().width, viewWidth);
    EXPECT_EQ(image->GetSize().height, viewHeight);
    EXPECT_EQ(image->Pixels().format(), QImage::Format_RGBA8888_Premultiplied);
    // Byte for byte what the engine's layer holds, with rows turned to
    // top-first: no premultiplication or flip added on the way.
    std::vector<uint8_t> expected = TopFirst(Layers_Get(1));
    ASSERT_EQ(image->Pixels().sizeInBytes(), static_cast<qsizetype>(expected.size()));
    EXPECT_EQ(std::memcmp(image->Pixels().constBits(), expected.data(), expected.size()), 0);
    ExpectPixel(image, 0, 0, TopRed, 0);
    ExpectPixel(image, viewWidth - 1, viewHeight / 2 - 1, TopRed, 0);
    ExpectPixel(image, 0, viewHeight / 2, BottomBlue, 0);
    ExpectPixel(image, viewWidth - 1, viewHeight - 1, BottomBlue, 0);
}

TEST_F(PixelExporters, AnEmptyLayerGivesNoImageButThePaperAlwaysDoes)
{
    PEAddLayer(false);
    Frame();
    ASSERT_EQ(Layers_Count(), 3u);
    EXPECT_FALSE(LayerExporter::exporterWithCanvas(canvas.get(), 2, viewWidth, viewHeight)->resultImage());
    Layer_EraseAll(Layers_Get(0));
    Layer_SetEmpty(Layers_Get(0), true);
    EXPECT_TRUE(LayerExporter::exporterWithCanvas(canvas.get(), 0, viewWidth, viewHeight)->resultImage());
}

TEST_F(PixelExporters, ThePreviewFlattensTheVisibleLayersAtTheSizeAskedFor)
{
    Ref<PreviewExporter> exporter = PreviewExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight);
    kit::Image* image = exporter->resultImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(exporter->isHalfSize());
    EXPECT_EQ(image->Pixels().width(), viewWidth);
    EXPECT_EQ(image->Pixels().height(), viewHeight);
    // Translucent red over white, premultiplied: 102 + 255 x (1 - 0.4).
    // The compositing shaders round once per layer: one step either way.
    const uint8_t pink[4] = {255, 153, 153, 255};
    ExpectPixel(image, viewWidth / 2, 2, pink, 1);
    ExpectPixel(image, viewWidth / 2, viewHeight - 3, BottomBlue, 1);

    // A hidden layer is left out.
    PESetHidden(1, true);
    Frame();
    exporter = PreviewExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight);
    image = exporter->resultImage();
    ASSERT_TRUE(image);
    const uint8_t white[4] = {255, 255, 255, 255};
    ExpectPixel(image, viewWidth / 2, 2, white, 1);
    ExpectPixel(image, viewWidth / 2, viewHeight - 3, white, 1);
}

TEST_F(PixelExporters, AHalfSizePreviewRoundsEachSideDown)
{
    struct Case {
        int64_t width, height;
        int halfWidth, halfHeight;
    };
    const Case cases[] = {{1001, 701, 500, 350}, {viewWidth, viewHeight, viewWidth / 2, viewHeight / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Ref<PreviewExporter> exporter = PreviewExporter::exporterWithCanvas(canvas.get(), c.width, c.height, true);
        EXPECT_TRUE(exporter->isHalfSize());
        EXPECT_EQ(exporter->width(), c.width);
        kit::Image* image = exporter->resultImage();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Pixels().width(), c.halfWidth);
        EXPECT_EQ(image->Pixels().height(), c.halfHeight);
        EXPECT_EQ(image->GetSize().width, c.halfWidth);
        EXPECT_EQ(image->GetSize().height, c.halfHeight);
        // Still top first after the scaling.
        const uint8_t pink[4] = {255, 153, 153, 255};
        ExpectPixel(image, c.halfWidth / 2, 1, pink, 2);
        ExpectPixel(image, c.halfWidth / 2, c.halfHeight - 2, BottomBlue, 2);
    }
}

TEST_F(PixelExporters, OneFrameAnswersEveryLayerAndEmptyOnesStayNull)
{
    Ref<PenolithEngineWrapper> wrapper = PenolithEngineWrapper::make();
    wrapper->configureNumberOfLayers(3);
    PEAddLayer(false);
    Frame();
    ASSERT_EQ(Layers_Count(), 3u);
    canvas->frames = 0;
    Ref<LayersExporter> exporter = LayersExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight,
                                                                      wrapper.Get());
    EXPECT_EQ(canvas->frames, 1);
    foundation::Array* images = exporter->resultImages();
    ASSERT_EQ(images->Count(), 3u);
    auto* paper = foundation::As<kit::Image>(images->ObjectAtIndex(0));
    auto* layer = foundation::As<kit::Image>(images->ObjectAtIndex(1));
    ASSERT_TRUE(paper);
    ASSERT_TRUE(layer);
    EXPECT_EQ(images->ObjectAtIndex(2), foundation::Null::Get());
    const uint8_t white[4] = {255, 255, 255, 255};
    ExpectPixel(paper, 3, 3, white, 0);
    std::vector<uint8_t> expected = TopFirst(Layers_Get(1));
    EXPECT_EQ(std::memcmp(layer->Pixels().constBits(), expected.data(), expected.size()), 0);
}

TEST_F(PixelExporters, RequestsHeldBackByAStrokeGiveNothingUntilALateAnswer)
{
    const float black[3] = {0.0f, 0.0f, 0.0f};
    InstallBrush(4.0f, black);
    Ref<PenolithEngineWrapper> wrapper = PenolithEngineWrapper::make();
    PEOnTouchBegan(10, 20, 1000);
    Frame();
    Ref<LayerExporter> layer = LayerExporter::exporterWithCanvas(canvas.get(), 1, viewWidth, viewHeight);
    Ref<PreviewExporter> preview = PreviewExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight);
    Ref<LayersExporter> layers = LayersExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight,
                                                                    wrapper.Get());
    EXPECT_FALSE(layer->resultImage());
    EXPECT_FALSE(preview->resultImage());
    ASSERT_EQ(layers->resultImages()->Count(), 2u);
    EXPECT_EQ(layers->resultImages()->ObjectAtIndex(0), foundation::Null::Get());
    EXPECT_EQ(layers->resultImages()->ObjectAtIndex(1), foundation::Null::Get());

    // The engine kept the exporters: once the stroke is over, they are filled.
    PEOnTouchEnded(12, 20, 1016);
    Frame();
    Frame();
    EXPECT_TRUE(layer->resultImage());
    EXPECT_TRUE(preview->resultImage());
    EXPECT_TRUE(foundation::Is<kit::Image>(layers->resultImages()->ObjectAtIndex(1)));
}

TEST_F(PixelExporters, AnswersThatDoNotFitTheRequestAreRefused)
{
    ConsoleLogCapture log;
    Ref<LayerExporter> layer = LayerExporter::exporterWithCanvas(canvas.get(), 1, viewWidth, viewHeight);
    ASSERT_TRUE(layer->resultImage());
    auto answer = [](std::initializer_list<foundation::Object*> elements) {
        Ref<foundation::Array> array = foundation::Array::Make();
        for (foundation::Object* element : elements)
            array->AddObject(element);
        return array;
    };
    Ref<foundation::Number> one = foundation::Number::MakeInt(1);
    std::vector<uint8_t> bytes(static_cast<size_t>(viewWidth) * viewHeight * 4 - 4, 7);
    Ref<foundation::Data> short_ = foundation::Data::Make(bytes.data(), bytes.size());
    Ref<foundation::Data> empty = foundation::Data::Make(nullptr, 0);

    // An answer for another layer changes nothing.
    kit::Image* asked = layer->resultImage();
    std::vector<uint8_t> other(static_cast<size_t>(viewWidth) * viewHeight * 4, 5);
    Ref<foundation::Data> otherBytes = foundation::Data::Make(other.data(), other.size());
    for (Ref<foundation::Number> wrong : {foundation::Number::MakeInt(0), foundation::Number::MakeDouble(1.0)}) {
        layer->onLayerRawDataReady(answer({wrong.Get(), otherBytes.Get()}).Get());
        EXPECT_EQ(layer->resultImage(), asked);
    }
    EXPECT_TRUE(log.Contains("where layer 1 was asked for"));

    // Too few bytes, no bytes, and no array at all: no image, no crash.
    layer->onLayerRawDataReady(answer({one.Get(), short_.Get()}).Get());
    EXPECT_FALSE(layer->resultImage());
    EXPECT_TRUE(log.Contains("LayerExporter"));
    layer->onLayerRawDataReady(answer({one.Get(), empty.Get()}).Get());
    EXPECT_FALSE(layer->resultImage());
    layer->onLayerRawDataReady(nullptr);
    EXPECT_FALSE(layer->resultImage());

    Ref<PreviewExporter> preview = PreviewExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight, true);
    ASSERT_TRUE(preview->resultImage());
    preview->onPreviewRawDataReady(answer({short_.Get()}).Get());
    EXPECT_FALSE(preview->resultImage());
    preview->onPreviewRawDataReady(answer({one.Get()}).Get());
    EXPECT_FALSE(preview->resultImage());

    // An answer for a layer that was not asked for changes no entry.
    Ref<PenolithEngineWrapper> wrapper = PenolithEngineWrapper::make();
    Ref<LayersExporter> layers = LayersExporter::exporterWithCanvas(canvas.get(), viewWidth, viewHeight,
                                                                    wrapper.Get());
    ASSERT_EQ(layers->resultImages()->Count(), 2u);
    kit::Image* before = foundation::As<kit::Image>(layers->resultImages()->ObjectAtIndex(1));
    ASSERT_TRUE(before);
    std::vector<uint8_t> whole(static_cast<size_t>(viewWidth) * viewHeight * 4, 9);
    Ref<foundation::Data> fits = foundation::Data::Make(whole.data(), whole.size());
    for (long long index : {-1LL, 2LL, 1LL << 40}) {
        Ref<foundation::Number> number = foundation::Number::MakeLongLong(index);
        layers->onLayerRawDataReady(answer({number.Get(), fits.Get()}).Get());
    }
    Ref<foundation::Number> real = foundation::Number::MakeDouble(1.0);
    layers->onLayerRawDataReady(answer({real.Get(), fits.Get()}).Get());
    ASSERT_EQ(layers->resultImages()->Count(), 2u);
    EXPECT_EQ(layers->resultImages()->ObjectAtIndex(1), before);
    // A fitting answer for layer 1 replaces its entry.
    layers->onLayerRawDataReady(answer({one.Get(), fits.Get()}).Get());
    auto* replaced = foundation::As<kit::Image>(layers->resultImages()->ObjectAtIndex(1));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(PixelAt(replaced, 0, 0)[0], 9);
}

TEST_F(PixelExporters, SizesNoImageCanHaveAreNotAskedFor)
{
    ConsoleLogCapture log;
    for (int64_t side : {int64_t(0), int64_t(-3), int64_t(1) << 40}) {
        SCOPED_TRACE(side);
        canvas->frames = 0;
        EXPECT_FALSE(PreviewExporter::exporterWithCanvas(canvas.get(), side, viewHeight)->resultImage());
        EXPECT_FALSE(LayerExporter::exporterWithCanvas(canvas.get(), 1, viewWidth, side)->resultImage());
        EXPECT_EQ(LayersExporter::exporterWithCanvas(canvas.get(), side, side)->resultImages()->Count(), 0u);
        EXPECT_EQ(canvas->frames, 0);
    }
    // A side of one pixel halves to one pixel: a thin drawing keeps a preview.
    Ref<PreviewExporter> thin = PreviewExporter::exporterWithCanvas(canvas.get(), 8, 1, true);
    ASSERT_TRUE(thin->resultImage());
    EXPECT_EQ(thin->resultImage()->Pixels().width(), 4);
    EXPECT_EQ(thin->resultImage()->Pixels().height(), 1);
    EXPECT_FALSE(LayerExporter::exporterWithCanvas(canvas.get(), -1, viewWidth, viewHeight)->resultImage());
}

} // namespace
