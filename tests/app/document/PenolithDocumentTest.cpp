#include "PenolithDocumentTestSupport.h"

#include "documents/document/PenolithDocumentController.h"

#include "foundation/Data.h"
#include "foundation/Number.h"

using foundation::Ref;
using P = PenolithDocumentPalette;

// The flag goes through three makings: set by the fixture, so not new; cleared, so new, and set
// again by that making; still set, so not new. One clearing therefore serves one document.
TEST_F(PenolithDocumentTest, ADocumentIsNewOnlyWhenTheFlagWasClearAndItsMakingSetsTheFlag)
{
    // Set at start: the first document of a run (opened from a file) is not new.
    EXPECT_FALSE(MakeDocument()->isNewDocument());

    PenolithNewDocumentChoices_SetNextDocumentNotNew(false); // the sheet closed with OK
    EXPECT_TRUE(MakeDocument()->isNewDocument());
    EXPECT_TRUE(PenolithNewDocumentChoices_NextDocumentNotNew());
    EXPECT_FALSE(MakeDocument()->isNewDocument()); // opened afterwards
}

TEST_F(PenolithDocumentTest, MakingStartsEmptyAndMakesTheEngineNotReady)
{
    // Readiness is switched on first, so the false read afterwards can come only from making the
    // document and not from the wrapper's starting state.
    wrapper->setReady(true);
    Ref<PenolithDocument> document = MakeDocument();
    EXPECT_FALSE(wrapper->isReady());
    EXPECT_EQ(document->metaDataDict()->Count(), 0u);
    EXPECT_EQ(document->imageNamesDict()->Count(), 0u);
    EXPECT_EQ(document->modifiedLayers()->Count(), 0u);
    EXPECT_TRUE(document->imageFileWrappers().empty());
    EXPECT_EQ(document->quickLookFileWrapper(), nullptr);
    EXPECT_EQ(document->loadedFormat(), 0);
    EXPECT_FALSE(document->loaded());
}

TEST_F(PenolithDocumentTest, TheWrapperRecordsModifiedLayersIntoTheCurrentDocument)
{
    // The closed document stays in the fixture's list, so its layer array can still be read below
    // to show that the record did not go to it.
    Ref<PenolithDocument> first = MakeDocument();
    first->Close();
    Ref<PenolithDocument> current = MakeDocument();
    // Two layers give indexes 0 and 1, which puts the record's layer 1 in range.
    wrapper->configureNumberOfLayers(2);
    // An undo record changing layer 1's opacity, as the engine reports it.
    std::string name = "setLayerOpacity#1#0#1065353216";
    Ref<foundation::Array> arguments = foundation::Array::Make();
    // The extra byte takes in the terminating null, so the data holds a complete C string.
    arguments->AddObject(foundation::Data::Make(name.c_str(), name.size() + 1).Get());
    wrapper->onUndoStackStackEvent(arguments.Get());
    EXPECT_EQ(first->modifiedLayers()->Count(), 0u);
    ASSERT_EQ(current->modifiedLayers()->Count(), 1u);
    // The stored number is the layer index, the first field after the name in the record.
    EXPECT_EQ(foundation::As<foundation::Number>(current->modifiedLayers()->ObjectAtIndex(0))->LongLongValue(), 1);
}

TEST_F(PenolithDocumentTest, TheFirstReadOfAZeroSizeFixesTheSelectedSize)
{
    // Made without MakeDocument, so this document is neither added to the shared controller nor
    // closed by TearDown.
    Ref<PenolithDocument> document = PenolithDocument::make(wrapper.Get());
    Ref<PenolithDocumentController> controller = PenolithDocumentController::make();
    kit::DocumentController::SetShared(controller.Get());
    controller->setDocumentUserSelectedSize(kit::Size{2048, 1536});
    // This read finds no size of its own, takes 2048 x 1536 from the controller and keeps it. The
    // later choice of 640 x 480 therefore does not reach this document, and a resize of the open
    // canvas cannot happen by way of the new-document sheet.
    EXPECT_EQ(document->documentSize().width, 2048);
    controller->setDocumentUserSelectedSize(kit::Size{640, 480});
    EXPECT_EQ(document->documentSize().width, 2048);
    EXPECT_EQ(document->documentSize().height, 1536);

    Ref<PenolithDocument> read = PenolithDocument::make(wrapper.Get());
    // A size set before the first read is not zero, so the controller's 640 x 480 is passed over
    // and the width stays 300.
    read->setDocumentSize(kit::Size{300, 200});
    EXPECT_EQ(read->documentSize().width, 300);
}

TEST_F(PenolithDocumentTest, WindowsAreMadeInOrderAndWiredToTheDocument)
{
    RegisterWindows();
    Ref<PenolithDocument> document = MakeDocument();
    document->MakeWindowControllers();

    // Delegates are handed out after all the windows exist, because the delegate is the content of
    // the main window. The wiring order differs from the making order: the mixer is wired before
    // the color palette.
    EXPECT_EQ(log, (std::vector<std::string>{"make main", "make colorPalette", "make colorMixer", "make symmetry",
                                             "make brushTips", "make orientation", "make layerPanel", "make touchBar",
                                             "colorMixer setPaletteDelegate", "colorPalette setPaletteDelegate",
                                             "brushTips setPaletteDelegate", "symmetry setPaletteDelegate"}));
    ASSERT_TRUE(document->mainWindowController());
    EXPECT_TRUE(document->mainWindowController()->ShouldCloseDocument());
    EXPECT_EQ(document->mainViewController(), mainContent.Get());
    // One document window and seven palettes; the document window has to be the first.
    EXPECT_EQ(document->WindowControllers().size(), 8u);
    EXPECT_EQ(document->WindowControllers().front().Get(), document->mainWindowController());
    for (const PaletteStoryboardEntry& entry : PaletteStoryboardEntries()) {
        RecordingPalette* palette = Palette(document.Get(), entry.palette);
        ASSERT_TRUE(palette) << entry.name;
        EXPECT_EQ(palette->RepresentedObject(), document.Get()) << entry.name;
        EXPECT_FALSE(document->paletteWindowController(entry.palette)->ShouldCascadeWindows()) << entry.name;
        EXPECT_EQ(document->paletteWindowController(entry.palette)->GetDocument(), document.Get());
        bool delegated = entry.palette == P::ColorMixer || entry.palette == P::ColorPalette ||
                         entry.palette == P::BrushTips || entry.palette == P::SymmetryPicker;
        // Four palettes report to the main content. The other three keep the null that a
        // RecordingPalette starts with, so wiring one of them by mistake shows up here.
        EXPECT_EQ(palette->delegate, delegated ? mainContent.Get() : nullptr) << entry.name;
    }
    // Default state: the HSL palette is hidden, so its window went out at
    // once; the mixer's flag is off, so its window stays as made.
    EXPECT_FALSE(Visible(document.Get(), P::TouchBar));
    EXPECT_TRUE(Visible(document.Get(), P::ColorMixer));
}

TEST_F(PenolithDocumentTest, AStoredHiddenMixerIsOrderedOutAsSoonAsItIsMade)
{
    // This document has no windows, as nothing is registered yet, so its setters can do no more
    // than store the flags. The second document reads them back, which shows that the flags
    // outlive the document that set them.
    Ref<PenolithDocument> before = MakeDocument();
    before->setColorMixerHidden(true);
    before->setTouchBarHidden(false);
    RegisterWindows();
    Ref<PenolithDocument> document = MakeDocument();
    document->MakeWindowControllers();
    EXPECT_FALSE(Visible(document.Get(), P::ColorMixer));
    EXPECT_TRUE(Visible(document.Get(), P::TouchBar));
}

TEST_F(PenolithDocumentTest, AnUnregisteredPaletteIsAbsentAndItsOperationsDoNothing)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows({P::LayerPanel, P::BrushTips});
    EXPECT_TRUE(Logged("Layer Panel Window Controller"));
    EXPECT_EQ(document->layerPanelWindowController(), nullptr);
    EXPECT_EQ(document->brushPicker(), nullptr);
    // Eight windows less the two skipped.
    EXPECT_EQ(document->WindowControllers().size(), 6u);

    // The pair ends on shown, and the flag checked below has to follow it although there is no
    // window to move.
    document->setLayerPanelHidden(true);
    document->setLayerPanelHidden(false);
    document->showPalettes(false);
    document->showPalettes(true);
    document->setWet(true);
    // With no brush palette to configure, the selected size passed in, 3, comes back unchanged.
    EXPECT_EQ(document->configureBrushTipPaletteWithToolName("pencil", 5, 3), 3u);
    document->resetPalettes();
    EXPECT_TRUE(document->isLayerPanelHidden() == false);
    for (const std::string& line : log)
        EXPECT_EQ(line.find("layerPanel"), std::string::npos) << line;
}

TEST_F(PenolithDocumentTest, WithoutADocumentWindowThePalettesAreStillMade)
{
    RegisterWindows();
    // Has to follow RegisterWindows, which would otherwise put the document window back.
    kit::Storyboard::Unregister("DocumentWindowController", "Document Window Controller");
    Ref<PenolithDocument> document = MakeDocument();
    document->MakeWindowControllers();
    EXPECT_EQ(document->mainWindowController(), nullptr);
    EXPECT_EQ(document->mainViewController(), nullptr);
    EXPECT_TRUE(document->colorPaletteViewController());
    document->ShowWindows();
    EXPECT_TRUE(Visible(document.Get(), P::ColorPalette));
}

TEST_F(PenolithDocumentTest, ShowWindowsShowsTheDocumentWindowThenThePalettesByTheirFlags)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // Palette windows come up visible when made, so they are taken down here directly, leaving the
    // hidden flags as they were. What is visible later is then the work of ShowWindows.
    for (const PaletteStoryboardEntry& entry : PaletteStoryboardEntries())
        document->paletteWindowController(entry.palette)->GetWindow()->OrderOut();
    document->ShowWindows();
    EXPECT_TRUE(document->mainWindowController()->GetWindow()->IsKeyWindow());
    // The names come in table order, which says nothing about the order of showing. The touch bar,
    // symmetry and orientation palettes stay down by default.
    EXPECT_EQ(VisiblePalettes(document.Get()), "colorPalette colorMixer brushTips layerPanel");
    EXPECT_EQ(std::count(log.begin(), log.end(), "colorPalette showWindow"), 1);
}

TEST_F(PenolithDocumentTest, ShowWindowsLeavesThePalettesAloneWhileTheyAreHidden)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->showPalettes(false);
    document->ShowWindows();
    EXPECT_TRUE(document->mainWindowController()->GetWindow()->IsVisible());
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
}

TEST_F(PenolithDocumentTest, CloseLetsGoOfThePalettesAndTheirRepresentedObject)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // Close drops the document's own references, so the test holds the palette and its window
    // controller itself; without that, the checks below could read destroyed objects.
    Ref<kit::ViewController> palette = foundation::RetainRef(document->layerPanelViewController());
    Ref<kit::WindowController> window = foundation::RetainRef(document->layerPanelWindowController());
    document->Close();
    EXPECT_EQ(palette->RepresentedObject(), nullptr);
    EXPECT_EQ(mainContent->RepresentedObject(), nullptr);
    EXPECT_EQ(document->layerPanelViewController(), nullptr);
    EXPECT_EQ(document->mainWindowController(), nullptr);
    EXPECT_FALSE(window->GetWindow()->IsVisible());
    EXPECT_TRUE(kit::DocumentController::Shared()->Documents().empty());
}

TEST_F(PenolithDocumentTest, ClosingTheDocumentWindowClosesTheDocument)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->ShowWindows();
    // Goes in through the window, not the document: the main window controller asks for its
    // document to be closed along with it.
    document->mainWindowController()->GetWindow()->PerformClose();
    EXPECT_TRUE(document->IsClosed());
    // A palette that the document no longer has counts as not visible, so the list is empty.
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
}
