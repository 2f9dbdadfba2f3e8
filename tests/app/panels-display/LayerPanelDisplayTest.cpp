// The layer panel on screen over the real engine (under xvfb-run): adding a
// layer adds a row whose thumbnail shows that layer's pixels, and dragging a
// row reorders the engine's layers.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "documents/document/PenolithLayerThumbnails.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "PenolithEngine.h"

#include "foundation/Data.h"
#include "kit/Image.h"
#include "kit/WindowController.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

using foundation::Ref;

namespace {

class LayerPanelDisplayTest : public CanvasDisplayTest {
protected:
    LayerPanelDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(CentredDrawing::WindowWidth, CentredDrawing::WindowHeight),
                            kit::SizeMake(CentredDrawing::DrawingWidth, CentredDrawing::DrawingHeight))
    {
    }

    void SetUp() override
    {
        CanvasDisplayTest::SetUp();
        if (!canvas)
            return;
        SetUpWrapper();
        PenolithLayerPanelServices services;
        services.engineWrapper = [this] { return wrapper.Get(); };
        services.documentSize = [this] { return drawingSize; };
        services.readAllLayers = [this](kit::Size size, foundation::Object* handler) {
            PenolithLayerThumbnails_ReadAllLayers(adapter.get(), wrapper.Get(), size, handler);
        };
        services.readLayer = [this](int64_t index, kit::Size size, foundation::Object* handler, bool wet) {
            PenolithLayerThumbnails_ReadLayer(adapter.get(), index, size, handler, wet);
        };
        services.canvasWindow = [this] { return window.Get(); };
        services.mainScreenScale = [] { return 1.0; };
        // The drag follows this point instead of the shared pointer, which
        // other tests on the same server may use.
        services.mouseLocation = [this] { return mouse; };
        // The test's drag holds the left button from its start to its drop.
        services.pressedMouseButtons = [this] { return panel && panel->isDragging() ? 1u : 0u; };
        panel = PenolithLayerPanelViewController::make(services);
        ASSERT_TRUE(panel);
        panelWindow = foundation::MakeRef<kit::Window>(kit::RectMake(600, 300, 72, 80),
                                                       kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel,
                                                       true);
        panelController = foundation::MakeRef<kit::WindowController>(panelWindow.Get());
        panelController->SetContentViewController(panel.Get());
        panelWindow->OrderFront();
        ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return panelWindow->PeerWidget() && panelWindow->PeerWidget()->isVisible(); }));
        panel->populateScrollView();
    }

    void TearDown() override
    {
        if (panelWindow)
            panelWindow->OrderOut();
        panelController = nullptr;
        panelWindow = nullptr;
        panel = nullptr;
        if (canvas)
            TearDownWrapper();
        CanvasDisplayTest::TearDown();
    }

    // Paints the current layer opaque red, as a document's layer image is
    // given to the engine, and draws it.
    void FillCurrentLayerRed()
    {
        QImage pixels(CentredDrawing::DrawingWidth, CentredDrawing::DrawingHeight, QImage::Format_RGBA8888);
        pixels.fill(QColor(255, 0, 0));
        Ref<kit::Image> image = kit::Image::Make(pixels);
        ASSERT_TRUE(image);
        Ref<foundation::Data> png = image->EncodedData("png");
        ASSERT_TRUE(png);
        PESetLayerBasePNG(static_cast<long>(wrapper->currentLayerIndex()), png.Get(), nullptr);
        canvas->performDrawRect();
    }

    // The centre of row `index` on the screens.
    kit::Point RowCentreOnScreen(uint64_t index)
    {
        kit::View* row = panel->thumbnails()[index].Get();
        kit::Rect rect = row->ConvertRectToView(row->Bounds(), nullptr);
        kit::Point low = row->GetWindow()->ConvertPointToScreen(rect.origin);
        return kit::PointMake(low.x + rect.size.width / 2, low.y + rect.size.height / 2);
    }

    static bool IsRed(QColor color) { return color.red() > 240 && color.green() < 20 && color.blue() < 20; }

    Ref<PenolithLayerPanelViewController> panel;
    Ref<kit::Window> panelWindow;
    Ref<kit::WindowController> panelController;
    kit::Point mouse;
};

TEST_F(LayerPanelDisplayTest, AddingALayerAddsARowWhoseThumbnailShowsTheLayersPixels)
{
    REQUIRE_DISPLAY();
    uint64_t before = panel->thumbnails().size();
    ASSERT_EQ(before, wrapper->numberOfLayers());
    panel->addLayer(panel->addLayerButton());
    ASSERT_EQ(panel->thumbnails().size(), before + 1);
    ASSERT_EQ(wrapper->numberOfLayers(), before + 1);
    long engineLayers = 0;
    canvas->PerformWithContext([&] { engineLayers = PEGetLayerCount(); });
    ASSERT_EQ(static_cast<uint64_t>(engineLayers), before + 1);
    uint64_t added = wrapper->currentLayerIndex();
    EXPECT_EQ(added, 2u);
    FillCurrentLayerRed();
    ASSERT_TRUE(panel->refreshThumbnailAtIndex(added));
    kit::Image* image = panel->thumbnails()[added]->thumbnailButton()->GetImage();
    ASSERT_NE(image, nullptr) << "the engine's answer came after the call";
    EXPECT_EQ(image->Pixels().width(), 128);
    EXPECT_EQ(image->Pixels().height(), 64);
    EXPECT_TRUE(IsRed(image->Pixels().pixelColor(64, 32)));
    // On screen: the row's area of the panel shows red.
    kit::View* row = panel->thumbnails()[added].Get();
    kit::Rect rect = row->ConvertRectToView(row->Bounds(), nullptr);
    QImage shot;
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        shot = panelWindow->PeerWidget()->grab().toImage();
        int x = static_cast<int>(rect.origin.x + rect.size.width / 2);
        int y = shot.height() - 1 - static_cast<int>(rect.origin.y + rect.size.height / 2);
        return IsRed(shot.pixelColor(x, y));
    })) << "the new row does not show the red layer";
    // The row below (an empty drawing layer) shows no red.
    kit::View* lower = panel->thumbnails()[added - 1].Get();
    kit::Rect lowerRect = lower->ConvertRectToView(lower->Bounds(), nullptr);
    int x = static_cast<int>(lowerRect.origin.x + lowerRect.size.width / 2);
    int y = shot.height() - 1 - static_cast<int>(lowerRect.origin.y + lowerRect.size.height / 2);
    EXPECT_FALSE(IsRed(shot.pixelColor(x, y)));
}

TEST_F(LayerPanelDisplayTest, DraggingARowDownReordersTheEnginesLayers)
{
    REQUIRE_DISPLAY();
    panel->addLayer(panel->addLayerButton());
    ASSERT_EQ(wrapper->currentLayerIndex(), 2u);
    FillCurrentLayerRed();
    PenolithLayerPanelThumbnailView* redRow = panel->thumbnails()[2].Get();
    // The long press on the red row lifts it; it follows the pointer to the
    // slot of layer 1 and is dropped there.
    mouse = RowCentreOnScreen(2);
    kit::Point target = RowCentreOnScreen(1);
    panel->selectionDidStart(redRow->thumbnailButton());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return panel->selectionTimer() != nullptr; }));
    EXPECT_TRUE(panelWindow->IsVisible());
    ASSERT_NE(panel->selectionWindow(), nullptr);
    EXPECT_TRUE(panel->selectionWindow()->IsVisible());
    mouse = target;
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return panel->thumbnails()[1].Get() == redRow; }));
    panel->selectionDidFinish(redRow->thumbnailButton());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return panel->selectionWindow() == nullptr; }));
    // The engine moved the layer: its current layer, now 1, is the red one.
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    long engineCurrent = -1;
    canvas->PerformWithContext([&] { engineCurrent = PEGetLayerIndex(); });
    EXPECT_EQ(engineCurrent, 1);
    CanvasLayerPixels pixels = ReadCurrentLayer();
    ASSERT_FALSE(pixels.Empty());
    EXPECT_EQ(pixels.At(10, 10)[0], 255);
    EXPECT_EQ(pixels.Alpha(10, 10), 255);
    // The rows follow: a refresh shows the red layer on row 1 and none above.
    panel->refreshThumbnails();
    kit::Image* image = panel->thumbnails()[1]->thumbnailButton()->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(IsRed(image->Pixels().pixelColor(64, 32)));
    EXPECT_EQ(panel->thumbnails()[2]->thumbnailButton()->GetImage(), nullptr);
}

} // namespace
