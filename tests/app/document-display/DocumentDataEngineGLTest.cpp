// The document's data step and exports over the real engine on the headless
// context: known pixels painted into the engine's layers come out of the
// flattened image, the layered PSD and the layer folder where they belong,
// with straight colour in the files.
#include "documents/document/PenolithDocumentData.h"
#include "documents/document/PenolithDocumentExports.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"

#include "engine/renderer/StrokeTestSupport.h"

#include "PenolithEngine.h"
#include "renderer/Layers.h"
#include "runtime/Layer.h"

#include "foundation/UserDefaults.h"
#include "kit/Image.h"
#include "psdparser/reader/PsdImage.h"

#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The canvas as the exporters see it: its synchronous draw is one engine
// frame into the test view.
class FrameCanvas final : public PenolithEngineWrapperCanvas {
public:
    explicit FrameCanvas(GLTestView* view) : view(view) {}
    void setNeedsDisplay() override {}
    void displayNow() override
    {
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

private:
    GLTestView* view;
};

class DocumentDataEngine : public stroke_test::StrokeTest {
protected:
    // The program's other tests draw Qt windows with the toolkit's own GL
    // context on this thread: that one is let go before the headless one is
    // made current, and the headless one after each test, so that neither
    // draws into the other's context.
    void SetUp() override
    {
        if (QOpenGLContext* toolkit = QOpenGLContext::currentContext())
            toolkit->doneCurrent();
        StrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        char pattern[] = "/tmp/penolith-document-data-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        canvas = std::make_unique<FrameCanvas>(view.get());
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(Layers_Count());
        // Paper white; layer 1: translucent red top half (premultiplied
        // 102, 0, 0, 102, that is straight red at alpha 0.4), opaque blue
        // bottom half. GL counts rows from the bottom.
        Paint(Layers_Get(0), 0, 0, viewWidth, viewHeight, 1.0f, 1.0f, 1.0f, 1.0f);
        Layer* layer = Layers_Get(1);
        Paint(layer, 0, viewHeight / 2, viewWidth, viewHeight / 2, 102 / 255.0f, 0.0f, 0.0f, 102 / 255.0f);
        Paint(layer, 0, 0, viewWidth, viewHeight / 2, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    void TearDown() override
    {
        canvas.reset();
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
        StrokeTest::TearDown();
        GLTestContext_Release();
    }
    PenolithDocumentDataSource Source()
    {
        return {canvas.get(), wrapper.Get(), kit::Size{viewWidth + 0.6, static_cast<double>(viewHeight)}};
    }

    std::string folder;
    std::unique_ptr<FrameCanvas> canvas;
    foundation::Ref<PenolithEngineWrapper> wrapper;
};

uint32_t Word(const psdparser::PsdLayerRecord& layer, int x, int y)
{
    return layer.image_data[static_cast<size_t>(y) * layer.width + x];
}

} // namespace

TEST_F(DocumentDataEngine, ThePSDHoldsEachEngineLayerInStraightColour)
{
    PESetHidden(1, true);
    Frame();
    wrapper->configureNumberOfLayers(2);
    foundation::Ref<foundation::Dictionary> hidden = PenolithEngineWrapper::defaultLayerInfo();
    hidden->SetObjectForKey(foundation::Number::MakeBool(true).Get(), PenolithLayerInfoHiddenKey);
    wrapper->layersInfo()->ReplaceObjectAtIndex(1, hidden.Get());

    foundation::Ref<foundation::Data> file = PenolithDocumentData_PSD(Source());
    ASSERT_TRUE(file);
    psdparser::PsdImage read;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file->Bytes(), file->Length(), &read), psdparser::PsdStatusOK);
    EXPECT_EQ(read.width, viewWidth);
    EXPECT_EQ(read.height, viewHeight);
    ASSERT_EQ(read.layers.size(), 2u);
    EXPECT_TRUE(read.layers[0].visible);
    EXPECT_FALSE(read.layers[1].visible);
    EXPECT_EQ(Word(read.layers[0], 3, 3), 0xFFFFFFFFu);
    // Top row: straight red at alpha 102; bottom row: opaque blue.
    EXPECT_EQ(Word(read.layers[1], 0, 0), 0x66FF0000u);
    EXPECT_EQ(Word(read.layers[1], viewWidth - 1, viewHeight - 1), 0xFF0000FFu);
}

TEST_F(DocumentDataEngine, TheFlatImageIsTheFlattenedVisibleLayers)
{
    kit::Error error;
    foundation::Ref<foundation::Data> png = PenolithDocumentData_FlatImage(Source(), "public.png", nullptr, &error);
    ASSERT_TRUE(png) << error.localizedDescription;
    foundation::Ref<kit::Image> image = kit::Image::MakeFromData(png->Bytes(), png->Length());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels().width(), viewWidth);
    EXPECT_EQ(image->Pixels().height(), viewHeight);
    // Translucent red over white is pink; one step either way for the
    // compositing shaders' rounding.
    QColor top = image->Pixels().pixelColor(viewWidth / 2, 2);
    EXPECT_NEAR(top.red(), 255, 1);
    EXPECT_NEAR(top.green(), 153, 1);
    EXPECT_NEAR(top.blue(), 153, 1);
    QColor bottom = image->Pixels().pixelColor(viewWidth / 2, viewHeight - 3);
    EXPECT_NEAR(bottom.blue(), 255, 1);
    EXPECT_NEAR(bottom.red(), 0, 1);
}

TEST_F(DocumentDataEngine, TheLayerFolderHoldsEveryLayerAnEmptyOneTransparent)
{
    PEAddLayer(false);
    Frame();
    ASSERT_EQ(Layers_Count(), 3u);
    wrapper->configureNumberOfLayers(3);
    std::string error;
    ASSERT_TRUE(PenolithDocumentExports_SaveLayers(Source(), folder + "/Layers", &error)) << error;
    foundation::Ref<kit::Image> layer1 = kit::Image::MakeFromFile(folder + "/Layers/Layer~1.Normal.100.Visible.png");
    foundation::Ref<kit::Image> layer2 = kit::Image::MakeFromFile(folder + "/Layers/Layer~2.Normal.100.Visible.png");
    ASSERT_TRUE(layer1);
    ASSERT_TRUE(layer2);
    EXPECT_EQ(layer1->Pixels().pixelColor(0, viewHeight - 1), QColor(0, 0, 255, 255));
    QColor red = layer1->Pixels().pixelColor(0, 0);
    EXPECT_EQ(red.alpha(), 102);
    EXPECT_NEAR(red.red(), 255, 1);
    EXPECT_EQ(layer2->Pixels().width(), viewWidth);
    EXPECT_EQ(layer2->Pixels().pixelColor(1, 1).alpha(), 0);
}
