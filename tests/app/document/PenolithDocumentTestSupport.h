// Set-up for the document's tests: private user defaults, virtual time, a
// clean storyboard registry and document controller, a wrapper of the
// test's own (over the recording fake engine, reset for each test), and
// palettes made of
// recording stand-ins registered under the document's storyboard names.
#pragma once

#include "documents/document/PenolithBrushPickerContent.h"
#include "documents/document/PenolithColorMixerContent.h"
#include "documents/document/PenolithColorPaletteContent.h"
#include "documents/document/PenolithDocument.h"
#include "documents/document/PenolithDocumentServices.h"
#include "documents/document/PenolithLayerPanelContent.h"
#include "documents/document/PenolithNewDocumentChoices.h"

#include "canvas/PenolithEngineWrapper.h"

#include "fakepe/FakePE.h"

#include "foundation/ConsoleLog.h"
#include "foundation/UserDefaults.h"
#include "kit/Alert.h"
#include "kit/Clock.h"
#include "kit/DocumentController.h"
#include "kit/KitLog.h"
#include "kit/OpenPanel.h"
#include "kit/PageLayout.h"
#include "kit/PrintOperation.h"
#include "kit/SavePanel.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

// One palette's content controller: takes every palette contract and notes
// each call as "<name> <call>" in a shared log.
class RecordingPalette : public kit::ViewController,
                         public PenolithBrushPickerContent,
                         public PenolithColorPaletteContent,
                         public PenolithColorMixerContent,
                         public PenolithLayerPanelContent {
public:
    // Keeps a plain pointer to the log, which has to outlive the palette. The fixture passes the
    // address of its own log.
    RecordingPalette(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}

    void Note(const std::string& call) { log->push_back(name + " " + call); }

    void addPaletteInCurrentScreen() override { Note("addPaletteInCurrentScreen"); }
    void resetPalettePosition() override { Note("resetPalettePosition"); }
    // The delegate is stored without ownership, so tests may compare it with the main content but
    // should not use it once that content is gone.
    void setPaletteDelegate(kit::ViewController* controller) override
    {
        delegate = controller;
        Note("setPaletteDelegate");
    }

    // Writes all three arguments on one line; tool "pencil" with 5 sizes and 3 selected gives
    // "brushTips configure pencil 5 3".
    void configureWithToolName(const std::string& tool, uint64_t sizes, uint64_t selected) override
    {
        Note("configure " + tool + " " + std::to_string(sizes) + " " + std::to_string(selected));
    }
    void setSelectedSize(uint64_t size) override { Note("setSelectedSize " + std::to_string(size)); }
    void markBrushButtonAsSelectedForSize(uint64_t size) override { Note("mark " + std::to_string(size)); }
    void configureCompositingMode(int32_t mode) override { Note("compositing " + std::to_string(mode)); }
    void reloadEditorData() override { Note("reloadEditorData"); }
    void setDryButtonHidden(bool hidden) override { Note(std::string("dryButtonHidden ") + (hidden ? "1" : "0")); }
    // Null until a test fills in the editor field, which stands for a palette without an editor
    // window.
    kit::WindowController* editorWindowController() const override { return editor.Get(); }

    // The call is noted before anything moves, and noted even when no window controller is
    // attached. Passing it on to the real controller is what lets Visible see the result.
    void showWindow(foundation::Object*) override
    {
        Note("showWindow");
        if (GetWindowController())
            GetWindowController()->ShowWindow();
    }
    // The window is ordered out and not closed, so a later showWindow can bring the same window
    // back.
    void hideWindow(foundation::Object*) override
    {
        Note("hideWindow");
        if (GetWindowController() && GetWindowController()->GetWindow())
            GetWindowController()->GetWindow()->OrderOut();
    }
    void documentWasLoaded() override { Note("documentWasLoaded"); }

    // Reading and setting the position leave no line in the log; tests look at the field itself.
    long mixPosition() const override { return position; }
    void setMixPosition(long value) override { position = value; }

    size_t thumbnailCount() const override { return rows; }
    void populateScrollView() override { Note("populateScrollView"); }
    void refreshThumbnails() override { Note("refreshThumbnails"); }
    // The call is noted even for an index past the end, and the result tells whether the row
    // exists. With the default of 0 rows, every index gives false.
    bool refreshThumbnailAtIndex(uint64_t index) override
    {
        Note("refreshThumbnailAtIndex " + std::to_string(index));
        return index < rows;
    }

    std::string name;
    std::vector<std::string>* log;
    kit::ViewController* delegate = nullptr;
    foundation::Ref<kit::WindowController> editor;
    long position = 0;
    size_t rows = 0;
};

// Ties a palette to the short name used in the log and to the storyboard and identifier pair under
// which the document looks for its window. A pair that differs from the document's leaves that
// palette absent.
struct PaletteStoryboardEntry {
    PenolithDocumentPalette palette;
    const char* name;
    const char* storyboard;
    const char* identifier;
};

// The table drives registration, the loops over palettes and the order of names in
// VisiblePalettes. Moving a row changes the strings that tests compare against.
inline const std::vector<PaletteStoryboardEntry>& PaletteStoryboardEntries()
{
    static const std::vector<PaletteStoryboardEntry> entries = {
        {PenolithDocumentPalette::ColorPalette, "colorPalette", "PenolithColorPaletteWindowController",
         "Color Palette Window Controller"},
        {PenolithDocumentPalette::ColorMixer, "colorMixer", "PenolithColorMixerViewController", "Color Mixer Window Controller"},
        {PenolithDocumentPalette::SymmetryPicker, "symmetry", "PenolithSymmetryPickerViewController",
         "Symmetry Picker Window Controller"},
        {PenolithDocumentPalette::BrushTips, "brushTips", "PenolithBrushPickerWindowController",
         "Brush Picker Window Controller"},
        {PenolithDocumentPalette::BrushOrientationEditor, "orientation", "PenolithBrushOrientationEditorWindowController",
         "Brush Orientation Editor Window Controller"},
        {PenolithDocumentPalette::LayerPanel, "layerPanel", "PenolithLayerPanelViewController", "Layer Panel Window Controller"},
        {PenolithDocumentPalette::TouchBar, "touchBar", "PenolithTouchBarViewController", "Touch Bar Window Controller"},
    };
    return entries;
}

// Gives each test a known start for state that is shared by the whole process, and clears it again
// afterwards. Tests register windows, make documents through the helpers, then read the log, the
// console lines and the windows.
class PenolithDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/penolith-document-XXXXXX";
        folder = ::mkdtemp(pattern);
        // Comes before any document is made, so that palette flags stored by a test do not reach
        // the user's own defaults or the next test.
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        kit::Clock_UseVirtualTime(1000.0);
        kit::RunLoop_Reset();
        kit::Storyboard::UnregisterAll();
        kit::DocumentController::SetShared(nullptr);
        PenolithDocumentServices_Shared() = PenolithDocumentServices{};
        // Puts back the state at the start of a run; a test that left the flag clear would
        // otherwise make the next test's first document new.
        PenolithNewDocumentChoices_SetNextDocumentNotNew(true);
        // Both sinks add to the same lines, so Logged finds a message whichever log it went to.
        // They capture the fixture, so TearDown has to take them out before it is destroyed.
        foundation::ConsoleLog_SetSink([this](const std::string& line) { consoleLines.push_back(line); });
        kit::KitLog_SetSink([this](const std::string& line) { consoleLines.push_back(line); });
        ClearResponders();
        FakePE_Reset();
        // Made after the engine reset, because the wrapper works over that engine and would
        // otherwise start on what the last test left.
        wrapper = PenolithEngineWrapper::make();
    }

    void TearDown() override
    {
        // Documents close while the registry, controller and services they may use are still in
        // place. Some tests have closed theirs already, so Close has to bear a second call.
        for (const foundation::Ref<PenolithDocument>& document : documents)
            document->Close();
        documents.clear();
        ClearResponders();
        kit::Storyboard::UnregisterAll();
        kit::DocumentController::SetShared(nullptr);
        PenolithDocumentServices_Shared() = PenolithDocumentServices{};
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        foundation::ConsoleLog_SetSink(nullptr);
        kit::KitLog_SetSink(nullptr);
        // Done before the folder goes, so the defaults no longer point at a file inside it.
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        // The error code form reports a failed removal without throwing, so leftover files cannot
        // fail a test.
        std::filesystem::remove_all(folder, ignored);
    }

    // Runs at both ends of a test, so an answer prepared for one test's sheet or panel cannot
    // reply to another's.
    static void ClearResponders()
    {
        kit::Alert_SetResponder(nullptr);
        kit::SavePanel_SetResponder(nullptr);
        kit::OpenPanel_SetResponder(nullptr);
        kit::PageLayout_SetResponder(nullptr);
        kit::PrintOperation_SetResponder(nullptr);
    }

    // Lets sheets answer (passes of the main queue).
    void RunPending()
    {
        // Several passes are needed because work done in one pass may queue more for the next,
        // such as a sheet's answer that opens another. Four passes of 0.01 cover 0.04 seconds of
        // run loop time.
        for (int pass = 0; pass < 4; ++pass)
            kit::RunLoop_RunFor(0.01);
    }

    // Registers the document window and the palettes (all but `skipped`).
    // A palette's window comes up visible when made, as a storyboard window
    // that is visible at launch does.
    void RegisterWindows(std::vector<PenolithDocumentPalette> skipped = {})
    {
        // The function runs when a document asks for the window, not here, so "make main" in the
        // log marks the moment of making.
        kit::Storyboard::RegisterWindowController("DocumentWindowController", "Document Window Controller", [this]() {
            log.push_back("make main");
            auto controller = foundation::MakeRef<kit::WindowController>(
                foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 800, 600), kit::WindowStyleTitled).Get());
            // Holds the content of the document window made last; with two documents in one test,
            // the earlier content is no longer reachable from here.
            mainContent = foundation::MakeRef<kit::ViewController>();
            controller->SetContentViewController(mainContent.Get());
            return controller;
        });
        for (const PaletteStoryboardEntry& entry : PaletteStoryboardEntries()) {
            // A skipped palette gets no entry at all, so the document's request for it fails as it
            // would for a missing storyboard.
            if (std::find(skipped.begin(), skipped.end(), entry.palette) != skipped.end())
                continue;
            // Copied into the function below, which is called long after this loop has ended.
            std::string name = entry.name;
            kit::Storyboard::RegisterWindowController(entry.storyboard, entry.identifier, [this, name]() {
                log.push_back("make " + name);
                auto window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 100, 100), kit::WindowStyleUtility, true);
                auto controller = foundation::MakeRef<kit::WindowController>(window.Get());
                auto content = foundation::MakeRef<RecordingPalette>(name, &log);
                controller->SetContentViewController(content.Get());
                // Shown directly and not through showWindow, so coming up visible leaves no line
                // in the log.
                window->OrderFront();
                return controller;
            });
        }
    }

    foundation::Ref<PenolithDocument> MakeDocument()
    {
        foundation::Ref<PenolithDocument> document = PenolithDocument::make(wrapper.Get());
        // This second reference keeps the document alive after the test's own goes, so that
        // TearDown can close it.
        documents.push_back(document);
        kit::DocumentController::Shared()->AddDocument(document.Get());
        return document;
    }

    // A document with its windows made, the log cleared.
    foundation::Ref<PenolithDocument> MakeDocumentWithWindows(std::vector<PenolithDocumentPalette> skipped = {})
    {
        RegisterWindows(std::move(skipped));
        foundation::Ref<PenolithDocument> document = MakeDocument();
        document->MakeWindowControllers();
        // Drops the lines from making and wiring, so that later counts, such as one showWindow for
        // a palette, cover the test's own steps.
        log.clear();
        return document;
    }

    static RecordingPalette* Palette(PenolithDocument* document, PenolithDocumentPalette palette)
    {
        // Null both for a palette the document does not have and for content of another class, so
        // callers check before use.
        return dynamic_cast<RecordingPalette*>(document->paletteViewController(palette));
    }

    static bool Visible(PenolithDocument* document, PenolithDocumentPalette palette)
    {
        kit::WindowController* controller = document->paletteWindowController(palette);
        // A missing palette counts as not visible, which lets VisiblePalettes run over closed or
        // partly registered documents.
        return controller && controller->GetWindow()->IsVisible();
    }

    // The visible palettes, in the order of the table.
    static std::string VisiblePalettes(PenolithDocument* document)
    {
        std::string shown;
        for (const PaletteStoryboardEntry& entry : PaletteStoryboardEntries()) {
            // The space goes before each name but the first, giving "colorPalette colorMixer" with
            // none at either end.
            if (Visible(document, entry.palette))
                shown += std::string(shown.empty() ? "" : " ") + entry.name;
        }
        return shown;
    }

    // Matches a part of a line, so a test can look for an identifier without fixing the wording
    // around it.
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : consoleLines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string folder;
    std::vector<std::string> log;
    std::vector<std::string> consoleLines;
    foundation::Ref<PenolithEngineWrapper> wrapper;
    foundation::Ref<kit::ViewController> mainContent;
    // Documents made by MakeDocument, in order of making, held until TearDown has closed them.
    std::vector<foundation::Ref<PenolithDocument>> documents;
};
