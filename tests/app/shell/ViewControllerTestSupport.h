// The document window controller's test bench: a controller with its own
// canvas, engine wrapper and brush parameter store, in a window on a made-up
// screen, against the fake PE library, in virtual time with private user
// defaults. Every hook the controller calls writes a note into the same log
// as the PE calls, so sequences read in order; the document's answers are
// fields of the fixture.
#pragma once

#include "shell/PenolithViewController.h"

#include "fakepe/FakePE.h"
#include "fakepe/FakePELog.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using ShellLog = FakePELog;

class ViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakePE_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        kit::RunLoop_Reset();
        char pattern[] = "/tmp/penolith-shell-tests-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        screen = kit::Screen::Make(1, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 40, 1280, 960), 1.0);
        kit::Screen::SetScreens({screen});
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 800, 600),
                                                  kit::WindowStyleTitled | kit::WindowStyleResizable);
        window->SetScreen(screen.Get());
        canvas = PenolithView::make();
        wrapper = PenolithEngineWrapper::make();
        store = PenolithBrushParametersStore::make();
        // The preset answers loaded by default: alpha 0.8, opacity 0.6,
        // width 0.5, Normal, not dried.
        FakePE_SetAnswer("onPresetLoaded", {1, 0.8, 0.6, 0.5, 0, 0});
    }

    void TearDown() override
    {
        controller = nullptr;
        if (canvas)
            canvas->RemoveFromSuperview();
        canvas = nullptr;
        window = nullptr;
        wrapper = nullptr;
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        FakePE_Reset();
    }

    // Hooks that note each call and answer from the fixture's fields.
    PenolithViewControllerHooks RecordingHooks()
    {
        PenolithViewControllerHooks hooks;
        hooks.isNewDocument = [this] { return newDocument; };
        hooks.isLoaded = [this] { return loaded; };
        hooks.arePalettesVisible = [this] { return palettesVisible; };
        hooks.showPalettes = [this](bool show) { log.Note(std::string("document showPalettes ") + (show ? "YES" : "NO")); };
        hooks.togglePalettes = [this] {
            palettesVisible = !palettesVisible;
            log.Note("document togglePalettes");
        };
        hooks.resetPalettes = [this] { log.Note("document resetPalettes"); };
        hooks.notifyColorsCreation = [this] { log.Note("document notifyColorsCreation"); };
        hooks.loadDocumentImages = [this] {
            log.Note("document loadDocumentImages");
            if (loadDocumentImages)
                loadDocumentImages();
        };
        hooks.setPenolithView = [this](PenolithView* view) {
            log.Note(view == canvas.Get() ? "document setPenolithView canvas" : "document setPenolithView other");
        };
        hooks.refreshLayerPaletteThumbnails = [this] { log.Note("document refreshLayerPaletteThumbnails"); };
        hooks.refreshThumbnailForCurrentLayer = [this] {
            log.Note("document refreshThumbnailForCurrentLayer");
            return thumbnailRefreshed;
        };
        hooks.configureBrushTipPalette = [this](const std::string& tool, uint64_t sizes, uint64_t size) {
            log.Note("document configureBrushTipPalette " + tool + " " + std::to_string(sizes) + " " +
                     std::to_string(size));
            wrapper->setMaxBrushSizeIndexForCurrentTool(sizes);
            return rememberedSize ? rememberedSize : std::min(sizes, size);
        };
        hooks.brushProperties = [this](uint64_t size) -> foundation::Ref<foundation::Dictionary> {
            return brushProperties ? brushProperties(size) : nullptr;
        };
        hooks.documentUserSelectedSize = [] { return kit::SizeMake(400, 300); };
        hooks.documentUserSelectedPaperName = [this] { return paperName; };
        hooks.documentUserSelectedPaperColor = [this] { return paperColor; };
        hooks.updateCurrentDocumentChangeCount = [this](int kind) {
            log.Note("document updateChangeCount " + std::to_string(kind));
            return true;
        };
        hooks.setViewControllerIsPresent = [this](bool present) {
            log.Note(std::string("delegate setViewControllerIsPresent ") + (present ? "YES" : "NO"));
        };
        hooks.markMenuItemAsSelectedForToolName = [this](const std::string& tool) {
            log.Note("delegate markMenuItemAsSelectedForToolName " + tool);
        };
        hooks.setTogglePalettesMenuItemTitle = [this](const std::string& title) {
            log.Note("delegate togglePalettesMenuItem " + title);
        };
        hooks.showHelp = [this](const std::string& type, int page, std::function<void()> completion, bool contextual) {
            log.Note("help " + type + " " + std::to_string(page) + (contextual ? " contextual" : ""));
            if (completion)
                completion();
        };
        hooks.isFillPatternPickerOnScreen = [this] { return fillPickerOnScreen; };
        hooks.showFillPatternPicker = [this](PenolithPaletteToolButton* button) {
            fillPickerOnScreen = true;
            log.Note("fill picker show next to " + (button ? button->toolName() : std::string("none")));
        };
        hooks.closeFillPatternPicker = [this] {
            fillPickerOnScreen = false;
            log.Note("fill picker close");
        };
        hooks.bundleShortVersionString = [this] { return version; };
        hooks.runAlert = [this](const std::string& message, const std::vector<std::string>& buttons,
                                const std::string& suppression, bool* suppressed) -> long {
            std::string text = "alert " + message + " [";
            for (size_t index = 0; index < buttons.size(); ++index)
                text += (index ? ", " : "") + buttons[index];
            log.Note(text + "] " + suppression);
            *suppressed = alertSuppressed;
            return alertAnswer;
        };
        return hooks;
    }

    void MakeController(std::vector<PenolithPaletteToolButtonSettings> buttons = {})
    {
        PenolithViewControllerParts parts;
        parts.canvas = canvas.Get();
        parts.wrapper = wrapper.Get();
        parts.store = store.Get();
        parts.toolButtons = std::move(buttons);
        controller = PenolithViewController::make(RecordingHooks(), parts);
        ASSERT_TRUE(controller);
    }

    // Loads the controller's view (ViewDidLoad runs) into the window.
    void LoadView() { window->SetContentView(controller->GetView()); }

    // Load, appear and the first frames of a document, the palettes shown.
    void StartWindow()
    {
        MakeController();
        LoadView();
        controller->ViewWillAppear();
        controller->ViewDidAppear();
        kit::RunLoop_RunFor(0.6);
        log.Take();
    }

    PenolithPaletteToolButton* Button(const std::string& tool) { return controller->paletteButtonWithName(tool); }

    foundation::UserDefaults* Defaults() { return foundation::UserDefaults::Standard(); }

    std::string folder = "/tmp";
    ShellLog log;
    foundation::Ref<kit::Screen> screen;
    foundation::Ref<kit::Window> window;
    foundation::Ref<PenolithView> canvas;
    foundation::Ref<PenolithEngineWrapper> wrapper;
    foundation::Ref<PenolithBrushParametersStore> store;
    foundation::Ref<PenolithViewController> controller;

    bool newDocument = true;
    bool loaded = false;
    bool palettesVisible = true;
    bool thumbnailRefreshed = true;
    uint64_t rememberedSize = 0;
    std::optional<std::string> paperName;
    std::optional<kit::Color> paperColor;
    std::string version = "3.1";
    long alertAnswer = -1;
    bool alertSuppressed = false;
    bool fillPickerOnScreen = false;
    std::function<void()> loadDocumentImages;
    std::function<foundation::Ref<foundation::Dictionary>(uint64_t)> brushProperties;
};
