// LayerPanelTestSupport: a layer panel on screen (without a display) over a
// wrapper of the test's own and the recording fake engine: private user
// defaults, virtual time, one 1280 x 1024 screen, a canvas window, and reads
// of layer pixels answered inside the asking call (a forced frame runs the
// fake's queue).
#pragma once

#include "PanelTestSupport.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "documents/document/PenolithLayerThumbnails.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "fakepe/FakePE.h"

#include "foundation/ConsoleLog.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Screen.h"
#include "kit/WindowController.h"

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

// A canvas whose forced draw runs one engine frame, as the real one does.
class FrameCanvas : public PenolithEngineWrapperCanvas {
public:
    // A plain redraw request runs no frame; the engine advances only through displayNow and the
    // two dirty marks that call it.
    void setNeedsDisplay() override {}
    void displayNow() override
    {
        ++frames;
        PEOnDrawFrame();
    }
    // Marking dirty draws at once, so engine work queued before the mark is finished when the call
    // returns.
    void markLayerDirty() override { displayNow(); }
    void markDocumentDirty() override { displayNow(); }
    void rebuildCursorRects() override {}
    void setMode(int) override {}
    void createStickerFromCurrentLayer() override { notes.push_back("sticker"); }
    kit::Color currentColor() const override { return kit::Color{0, 0, 0, 1}; }
    // The canvas has no window of its own; the panel gets one from the canvasWindow service.
    kit::Window* window() const override { return nullptr; }
    int frames = 0;
    // Stickers are noted here, while the panel's toggle request goes to the fixture's own notes.
    std::vector<std::string> notes;
};

// A test calls Show with its layers and then sends events to the panel or calls it directly. The
// results are read from the engine's recorded calls, the notes, the console lines and the frame
// count of the canvas.
class LayerPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/penolith-layer-panel-XXXXXX";
        folder = ::mkdtemp(pattern);
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        // The sink captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        foundation::ConsoleLog_SetSink([this](const std::string& line) { consoleLines.push_back(line); });
        kit::Screen::SetScreens({kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024),
                                                   kit::RectMake(0, 0, 1280, 1000), 1.0)});
        FakePE_Reset();
        wrapper = PenolithEngineWrapper::make();
        // The wrapper is handed the address of a fixture member; TearDown takes it back before
        // letting the wrapper go.
        wrapper->setViewToRefresh(&canvas);
        wrapper->setReady(true);
        canvasWindow = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 1000, 800), kit::WindowStyleTitled);
        otherWindow = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 100, 100), kit::WindowStyleTitled);
    }

    void TearDown() override
    {
        // The panel window exists only if the test called Show.
        if (panelWindow)
            panelWindow->OrderOut();
        // The window controller and the window let go of the panel before the fixture does, and
        // the wrapper goes last because the panel's services hand it out.
        controller = nullptr;
        panelWindow = nullptr;
        panel = nullptr;
        wrapper->setViewToRefresh(nullptr);
        wrapper = nullptr;
        FakePE_Reset();
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        foundation::ConsoleLog_SetSink(nullptr);
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    PenolithLayerPanelServices Services()
    {
        // The services read the fixture's members when they are called, so a test can change
        // documentSize or scale after Show and the next request sees the new value.
        PenolithLayerPanelServices services;
        services.engineWrapper = [this] { return wrapper.Get(); };
        services.documentSize = [this] { return documentSize; };
        services.readAllLayers = [this](kit::Size size, foundation::Object* handler) {
            PenolithLayerThumbnails_ReadAllLayers(&canvas, wrapper.Get(), size, handler);
        };
        services.readLayer = [this](int64_t index, kit::Size size, foundation::Object* handler, bool wet) {
            PenolithLayerThumbnails_ReadLayer(&canvas, index, size, handler, wet);
        };
        services.canvasWindow = [this] { return canvasWindow.Get(); };
        services.mainScreenScale = [this] { return scale; };
        services.toggleLayerPanel = [this] { notes.push_back("toggle"); };
        return services;
    }

    // `layers` engine layers, `current` current; the panel shown and
    // populated, the recorded calls cleared.
    void Show(uint64_t layers, uint64_t current)
    {
        // The count is set before the index, so that the current layer exists when it is chosen.
        wrapper->configureNumberOfLayers(layers);
        wrapper->setCurrentLayerIndex(current);
        panel = PenolithLayerPanelViewController::make(Services());
        ASSERT_TRUE(panel);
        panelWindow = foundation::MakeRef<kit::Window>(kit::RectMake(900, 500, 72, 80),
                                                       kit::WindowStyleBorderless, true);
        controller = foundation::MakeRef<kit::WindowController>(panelWindow.Get());
        controller->SetContentViewController(panel.Get());
        panelWindow->OrderFront();
        // The panel is filled once it is in a shown window, and the engine calls this makes are
        // cleared below.
        panel->populateScrollView();
        FakePE_TakeCalls();
    }

    // The matching lines are returned in call order and the log is left as it is, so a test can
    // ask for several prefixes in turn. The prefix has to stand at the very start: "PEDry" finds
    // "PEDryMainLayer()".
    std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : FakePE_Calls())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

    // A mouse event at a point of `view`, in its window.
    foundation::Ref<kit::Event> EventIn(kit::View* view, kit::EventType type, kit::Point point)
    {
        // A null target view means window coordinates, so the view has to be in a window already.
        return PanelTest_Event(type, view->ConvertPointToView(point, nullptr), view->GetWindow());
    }

    // The search covers all console lines since SetUp, and a part of a line is enough.
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : consoleLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::string folder;
    FrameCanvas canvas;
    foundation::Ref<PenolithEngineWrapper> wrapper;
    foundation::Ref<PenolithLayerPanelViewController> panel;
    foundation::Ref<kit::Window> panelWindow;
    foundation::Ref<kit::WindowController> controller;
    foundation::Ref<kit::Window> canvasWindow;
    foundation::Ref<kit::Window> otherWindow;
    kit::Size documentSize{400, 300};
    // This is the scale told to the panel; it is separate from the scale of the screen made in
    // SetUp, so changing one leaves the other at 1.
    double scale = 1.0;
    std::vector<std::string> notes;
    std::vector<std::string> consoleLines;
};

// A failure is reported at the line in this helper and not at the caller's, so both rectangles are
// printed to tell which check failed.
inline void ExpectRect(kit::Rect actual, kit::Rect expected)
{
    EXPECT_TRUE(kit::RectEqual(actual, expected))
        << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << " x " << actual.size.height
        << " instead of " << expected.origin.x << ", " << expected.origin.y << ", " << expected.size.width << " x "
        << expected.size.height;
}
