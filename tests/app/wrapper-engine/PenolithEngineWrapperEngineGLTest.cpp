// The engine wrapper over the real engine on the headless context: after
// each layer operation, undo and redo (through the undo manager), the
// wrapper's layer information matches the engine's layers, and the wrapper's
// current layer is the engine's current layer.
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "canvas/PenolithUndoManager.h"

#include "PenolithEngine.h"
#include "renderer/Layers.h"
#include "runtime/Layer.h"
#include "runtime/UndoStack.h"

#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/WrapperEngineTest.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/UserDefaults.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

constexpr int Width = 64;
constexpr int Height = 48;

// The canvas: its synchronous draws are engine frames into the test view.
class EngineCanvas final : public PenolithEngineWrapperCanvas {
public:
    explicit EngineCanvas(GLTestView* view) : view(view) {}
    void setNeedsDisplay() override { needsDisplay = true; }
    void displayNow() override { Draw(); }
    void markLayerDirty() override { Draw(); }
    void markDocumentDirty() override { Draw(); }
    void rebuildCursorRects() override {}
    void setMode(int) override {}
    void createStickerFromCurrentLayer() override {}
    kit::Color currentColor() const override { return kit::Color{1.0, 0.0, 0.0, 1.0}; }
    kit::Window* window() const override { return nullptr; }

    void Draw()
    {
        view->Bind();
        PEOnDrawFrame();
        needsDisplay = false;
    }
    // The run loop's next frame, when one was asked for.
    void DrawIfNeeded()
    {
        if (needsDisplay)
            Draw();
    }

private:
    GLTestView* view;
    bool needsDisplay = false;
};

class WrapperOverEngine : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        if (HasFatalFailure())
            return;
        char pattern[] = "/tmp/penolith-wrapper-engine-XXXXXX";
        if (char* made = mkdtemp(pattern))
            defaultsFolder = made;
        foundation::UserDefaults::UseStandardFile(defaultsFolder + "/defaults.plist");
        kit::RunLoop_Reset();

        view = std::make_unique<GLTestView>(Width, Height);
        canvas = std::make_unique<EngineCanvas>(view.get());
        view->Bind();
        PEOnSurfaceCreated();
        PEOnSurfaceChanged(Width, Height, 1.0f, 1.0f);
        PESetScreenSize(Width, Height, 1.0f, 1.0f);

        // A document of four layers, as a document loads one.
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(4);
        modified = foundation::Array::Make();
        wrapper->setModifiedLayersProvider([this] { return modified.Get(); });
        wrapper->setViewToRefresh(canvas.get());
        wrapper->setReady(true);
        PEAddLayer(false);
        PEAddLayer(false);
        canvas->Draw();
        ASSERT_EQ(Layers_Count(), 4u);
        wrapper->setCurrentLayerIndex(1);
        manager = std::make_unique<PenolithUndoManager>(wrapper.Get());
        manager->setView(canvas.get());
    }
    void TearDown() override
    {
        if (wrapper) {
            PEInitUndoManager();
            canvas->Draw();
            PESetUndoStackHandler(nullptr);
            wrapper->setViewToRefresh(nullptr);
        }
        WrapperEngineTest_WaitForUndoWriter();
        PEOnSurfaceCreated();
        manager.reset();
        wrapper.Reset();
        canvas.reset();
        view.reset();
        kit::RunLoop_Reset();
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        if (!defaultsFolder.empty())
            std::filesystem::remove_all(defaultsFolder, ignored);
        EngineGLTest::TearDown();
    }

    void ExpectInStep(const std::string& step) { WrapperEngineTest_ExpectInStep(*wrapper, step); }

    foundation::AutoreleasePool pool;
    std::string defaultsFolder;
    std::unique_ptr<GLTestView> view;
    std::unique_ptr<EngineCanvas> canvas;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<foundation::Array> modified;
    std::unique_ptr<PenolithUndoManager> manager;
};

TEST_F(WrapperOverEngine, DeletingALayerBelowKeepsTheSameCurrentLayerInBoth)
{
    // Below a layer in the middle of the stack: both move down with it.
    wrapper->setCurrentLayerIndex(2);
    Layer* selected = Layers_Get(2);
    wrapper->deleteLayerAtIndex(1);
    canvas->DrawIfNeeded();
    ASSERT_EQ(Layers_Count(), 3u);
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    EXPECT_EQ(PEGetLayerIndex(), 1);
    EXPECT_EQ(Layers_Get(static_cast<int32_t>(PEGetLayerIndex())), selected);
    ExpectInStep("after deleting below the middle layer");

    // Below the top layer.
    wrapper->addLayer();
    canvas->DrawIfNeeded();
    wrapper->setCurrentLayerIndex(3);
    selected = Layers_Get(3);
    wrapper->deleteLayerAtIndex(2);
    canvas->DrawIfNeeded();
    EXPECT_EQ(Layers_Get(static_cast<int32_t>(PEGetLayerIndex())), selected);
    ExpectInStep("after deleting below the top layer");

    // The current layer itself: both name the layer that moved down.
    wrapper->addLayer();
    canvas->DrawIfNeeded();
    wrapper->setCurrentLayerIndex(1);
    Layer* above = Layers_Get(2);
    wrapper->deleteLayerAtIndex(1);
    canvas->DrawIfNeeded();
    EXPECT_EQ(Layers_Get(static_cast<int32_t>(PEGetLayerIndex())), above);
    ExpectInStep("after deleting the current layer");
}

TEST_F(WrapperOverEngine, LayerInformationStaysInStepThroughOperationsUndoAndRedo)
{
    struct Step {
        const char* name;
        void (*run)(PenolithEngineWrapper* wrapper);
    };
    const Step steps[] = {
        {"hide 2", [](PenolithEngineWrapper* w) { w->setLayerHidden(true, 2); }},
        {"opacity 3 at 40 %", [](PenolithEngineWrapper* w) { w->setLayerOpacity(40.0, 3, true); }},
        {"multiply 1", [](PenolithEngineWrapper* w) { w->setLayerBlendMode(1, 1); }},
        {"add", [](PenolithEngineWrapper* w) { w->addLayer(); }},
        {"duplicate 2", [](PenolithEngineWrapper* w) { w->duplicateLayerAtIndex(2); }},
        {"move 1 to 4", [](PenolithEngineWrapper* w) { w->moveLayerFrom(1, 4); }},
        {"merge 3 down", [](PenolithEngineWrapper* w) { w->mergeLayerDownAtIndex(3); }},
        {"delete 1", [](PenolithEngineWrapper* w) { w->deleteLayerAtIndex(1); }},
        {"flip 1", [](PenolithEngineWrapper* w) { w->flipLayerAtIndex(1, true); }},
        {"erase 1", [](PenolithEngineWrapper* w) { w->eraseLayerAtIndex(1); }},
    };
    for (const Step& step : steps) {
        step.run(wrapper.Get());
        // The next frame (a merge asks for none itself: its caller redraws).
        canvas->Draw();
        ExpectInStep(step.name);
    }
    // Undo everything, one step at a time, then redo it all. Undo and redo
    // leave the selection alone, so only the layer information is compared
    // until the end.
    for (int i = static_cast<int>(std::size(steps)) - 1; i >= 0; --i) {
        ASSERT_TRUE(PECanUndo()) << steps[i].name;
        ASSERT_TRUE(WrapperEngineTest_WaitForUndoWriter());
        manager->undo();
        canvas->DrawIfNeeded();
        WrapperEngineTest_ExpectInStep(*wrapper, std::string("undo ") + steps[i].name, false);
    }
    EXPECT_EQ(Layers_Count(), 4u);
    EXPECT_FALSE(wrapper->isLayerHiddenAtIndex(2));
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(3), 100.0);
    for (size_t i = 0; i < std::size(steps); ++i) {
        ASSERT_TRUE(PECanRedo()) << steps[i].name;
        manager->redo();
        canvas->DrawIfNeeded();
        ASSERT_EQ(wrapper->numberOfLayers(), Layers_Count()) << "redo " << steps[i].name;
    }
    wrapper->setCurrentLayerIndex(0);
    ExpectInStep("after redoing everything");
}

TEST_F(WrapperOverEngine, ABadIndexReachesNeitherSide)
{
    wrapper->deleteLayerAtIndex(4);
    wrapper->mergeLayerDownAtIndex(9);
    wrapper->duplicateLayerAtIndex(4);
    wrapper->moveLayerFrom(1, 7);
    wrapper->flipLayerAtIndex(-1, false);
    canvas->Draw();
    EXPECT_EQ(Layers_Count(), 4u);
    EXPECT_FALSE(PECanUndo());
    ExpectInStep("after the refused operations");
}

} // namespace
