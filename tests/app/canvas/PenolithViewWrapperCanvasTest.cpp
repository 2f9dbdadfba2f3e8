// The shared canvas behind the engine wrapper and the undo manager: their
// redraws, synchronous draws and edit reports reach the real canvas view
// (over the fake engine), and its colour and window come back.
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithUndoManager.h"
#include "canvas/PenolithViewWrapperCanvas.h"

#include "CanvasViewTestSupport.h"
#include "support/ConsoleLogCapture.h"

#include <gtest/gtest.h>

namespace {

// The calls run from wrapper to adapter to canvas to fake engine. The canvas is made ready first
// and the log emptied last, so set-up calls don't mix with those a test causes. Three layers make
// the indices 1 and 2 used below valid.
class PenolithViewWrapperCanvasTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        MakeReady();
        adapter = std::make_unique<PenolithViewWrapperCanvas>(canvas.Get());
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(3);
        wrapper->setViewToRefresh(adapter.get());
        log.Take();
    }
    void TearDown() override
    {
        // The wrapper holds a plain pointer to the adapter, so it is detached before the adapter
        // is destroyed. The adapter in turn points to the canvas and goes before the base class
        // cleans up.
        wrapper->setViewToRefresh(nullptr);
        adapter.reset();
        CanvasViewTest::TearDown();
    }

    std::unique_ptr<PenolithViewWrapperCanvas> adapter;
    foundation::Ref<PenolithEngineWrapper> wrapper;
};

TEST_F(PenolithViewWrapperCanvasTest, AFlipIsDrawnAtOnceByTheCanvas)
{
    canvas->SetNeedsDisplay(false);
    wrapper->flipLayerAtIndex(2, false);
    EXPECT_EQ(log.TakeStartingWith({"PEFlip", "PEOnDrawFrame"}),
              (std::vector<std::string>{"PEFlip(2, false)", "PEOnDrawFrame()"}));
    // A move asks for a redraw through the display flag, unlike the flip, which has its frame
    // drawn before it returns.
    wrapper->moveLayerFrom(1, 2);
    EXPECT_TRUE(canvas->NeedsDisplay());
}

TEST_F(PenolithViewWrapperCanvasTest, DryingReportsTheLayerEditThroughTheCanvasDelegate)
{
    // The wet answer gives dryIfNeeded something to dry. The frame is drawn before the edit is
    // reported.
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEDryMainLayer", {1});
    wrapper->dryIfNeeded();
    EXPECT_EQ(log.TakeStartingWith({"PEDryMainLayer(", "PEOnDrawFrame", "layerWasEdited"}),
              (std::vector<std::string>{"PEDryMainLayer()", "PEOnDrawFrame()", "layerWasEdited"}));
}

TEST_F(PenolithViewWrapperCanvasTest, UndoReturnsTheCanvasToDrawingAndReportsTheDocumentEdit)
{
    // The manager is local, so it is gone before TearDown destroys the adapter it points to.
    PenolithUndoManager manager(wrapper.Get());
    manager.setView(adapter.get());
    canvas->setMode(PenolithViewModeZoom);
    log.Take();
    manager.undo();
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
    EXPECT_EQ(log.TakeStartingWith({"PEUndo", "PEOnDrawFrame", "documentWasEdited"}),
              (std::vector<std::string>{"PEUndo()", "PEOnDrawFrame()", "documentWasEdited"}));
}

TEST_F(PenolithViewWrapperCanvasTest, ColourWindowAndStickerLifting)
{
    canvas->setColor(kit::Color{0.2, 0.4, 0.6, 1.0});
    EXPECT_DOUBLE_EQ(adapter->currentColor().green, 0.4);
    EXPECT_EQ(adapter->window(), window.Get());

    ConsoleLogCapture console;
    // With no handler set, the request only writes a console message.
    adapter->createStickerFromCurrentLayer();
    EXPECT_TRUE(console.Contains("no sticker lifting on this canvas"));
    int lifted = 0;
    // The handler refers to a local counter, so it must not be called after this body ends.
    // Resizing a layer through the wrapper calls it exactly once.
    adapter->setLiftCurrentLayer([&] { ++lifted; });
    wrapper->resizeLayer(1);
    EXPECT_EQ(lifted, 1);
}

} // namespace
