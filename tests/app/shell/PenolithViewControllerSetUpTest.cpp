/*
 * Follows a document window from its making through its first seconds to its end, and checks what
 * it sends to the engine, the document and the application delegate on the way. The start runs in
 * a fixed order: MakeController, LoadView, ViewWillAppear, ViewDidAppear; StartWindow is used
 * where the start itself is not in question. Palettes, arrow and banner come up on timers, so
 * tests move the run loop on by exact times. Fixture fields such as newDocument or paperName are
 * set before the step that reads them. The shared log keeps calls in the order they came, and
 * tests empty it to count from a known point.
 */
#include "ViewControllerTestSupport.h"

#include "kit/Button.h"
#include "kit/TextField.h"

#include "kit/Storyboard.h"

#include <filesystem>

using foundation::Ref;

namespace {

TEST_F(ViewControllerTest, NewDocumentStartUp)
{
    // The name alone leads to three files, as the expected lines show: Plain.paper.png,
    // Plain.grain.png and Plain.grey.png.
    paperName = "Plain";
    // The sheet's paper colour reaches the engine with the paper.
    paperColor = kit::Color{1.0, 0.75, 0.5, 1.0};
    MakeController();
    LoadView();
    EXPECT_EQ(canvas.Get(), controller->view()->Subviews().front().Get());
    EXPECT_EQ(controller.Get(), dynamic_cast<PenolithViewController*>(canvas->delegate()));
    controller->ViewWillAppear();
    controller->ViewDidAppear();
    // The warm-up stroke follows the frame that brought the preset's answer.
    kit::RunLoop_RunFor(0.01);
    // Taking lines by prefix leaves other calls out of the comparison, while the order among those
    // taken is still checked in full.
    std::vector<std::string> lines = log.TakeStartingWith(
        {"delegate setViewControllerIsPresent", "document", "PELoadPreset", "PESetUndoStackHandler", "PESetPaper",
         "-> <PenolithViewController> onPresetLoaded:", "PEOnTouch", "PEUndo"});
    // Zooming to 100 % draws at once: that first frame has the drawable
    // size, so the engine is ready before the first tool is chosen.
    std::vector<std::string> expected = {
        "delegate setViewControllerIsPresent YES",
        "document setPenolithView canvas",
        "document showPalettes NO",
        "document notifyColorsCreation",
        "PESetUndoStackHandler(<PenolithEngineWrapper>)",
        "PESetPaper(\"papers/Plain.paper.png\", [1, 0.75, 0.5, 1], \"grains/Plain.grain.png\", \"grains/Plain.grey.png\", "
        "<PenolithEngineWrapper>, false)",
        "document refreshLayerPaletteThumbnails",
        "document configureBrushTipPalette pencil 3 2",
        "PELoadPreset(\"xmls/pencil.02.xml\", <PenolithViewController>)",
        "-> <PenolithViewController> onPresetLoaded: [true, 0.8, 0.6, 0.5, 0, false]",
        "PEOnTouchBegan(0, -1000, 0)",
        "PEOnTouchMoved(500, -1000, 1000)",
        "PEOnTouchEnded(1000, -1000, 2000)",
        "PEUndo()",
    };
    // The order is what counts: the undo handler and the paper are set before the first preset is
    // loaded, the stroke waits for the preset's answer, and PEUndo takes the stroke back so that
    // the new document does not keep it.
    EXPECT_EQ(expected, lines);
    EXPECT_DOUBLE_EQ(400, canvas->configuredDrawableSize().width);
    EXPECT_DOUBLE_EQ(300, canvas->configuredDrawableSize().height);
    EXPECT_TRUE(wrapper->isReady());
    // The window stands at y = 40 and is 960 points high, so its far edge is at y = 1000.
    EXPECT_DOUBLE_EQ(960, window->Frame().size.height);
    EXPECT_DOUBLE_EQ(40, window->Frame().origin.y);
    // The store ends up with the same tool and index that the brush tip palette was configured
    // with.
    EXPECT_EQ("pencil", store->currentToolName());
    EXPECT_EQ(2u, store->currentBrushSizeIndex());
}

TEST_F(ViewControllerTest, OpenedDocumentIsReadyOnlyOnceItsImagesAreQueued)
{
    newDocument = false;
    // Plays the document's part in loading: it sizes the canvas and draws a frame before the
    // images are queued. That early frame must not make the engine ready, so the undo handler may
    // appear in the log only after the "queued" line.
    loadDocumentImages = [this] {
        canvas->setConfiguredDrawableSize(kit::SizeMake(300, 200));
        canvas->performDrawRect();
        log.Note("layer images queued");
        loaded = true;
    };
    MakeController();
    LoadView();
    controller->ViewWillAppear();
    controller->ViewDidAppear();
    std::vector<std::string> lines =
        log.TakeStartingWith({"document loadDocumentImages", "layer images queued", "PESetUndoStackHandler",
                              "PELoadPreset", "document refreshLayerPaletteThumbnails"});
    std::vector<std::string> expected = {
        "document loadDocumentImages",
        "layer images queued",
        "PESetUndoStackHandler(<PenolithEngineWrapper>)",
        "document refreshLayerPaletteThumbnails",
        "PELoadPreset(\"xmls/pencil.02.xml\", <PenolithViewController>)",
    };
    EXPECT_EQ(expected, lines);
}

TEST_F(ViewControllerTest, StoredLayerIndexBeyondTheLastIsClamped)
{
    wrapper->configureNumberOfLayers(3);
    MakeController();
    LoadView();
    controller->ViewWillAppear();
    // The wrapper knows three layers; an index stored for a larger document
    // is taken back to the top one.
    wrapper->configureNumberOfLayers(5);
    // Index 4 is the top one of five layers. Going back to three layers leaves it past the end,
    // where the last valid index is 2, and ViewDidAppear has to bring it down.
    wrapper->setCurrentLayerIndex(4);
    wrapper->configureNumberOfLayers(3);
    log.Take();
    controller->ViewDidAppear();
    EXPECT_EQ(2u, wrapper->currentLayerIndex());
    // The engine is told as well, a single time and with the clamped index.
    EXPECT_EQ(1, log.CountStartingWith("PESetLayerIndex(2)"));
}

TEST_F(ViewControllerTest, CurrentLayerIndexWithinRangeIsSentAgain)
{
    MakeController();
    LoadView();
    controller->ViewWillAppear();
    log.Take();
    controller->ViewDidAppear();
    EXPECT_EQ(0u, wrapper->currentLayerIndex());
    // The index has not changed, yet it is sent when the view appears. The log was emptied just
    // before, so the call counted here comes from ViewDidAppear.
    EXPECT_EQ(1, log.CountStartingWith("PESetLayerIndex(0)"));
}

TEST_F(ViewControllerTest, LaunchCountRestartsWithEachVersion)
{
    struct Step {
        std::string version;
        long count;
    };
    // The last step goes back to 3.1 and counts from 1 again: just the latest version is
    // remembered, so an older one is as new to the count as a newer one.
    const Step steps[] = {{"3.1", 1}, {"3.1", 2}, {"3.1", 3}, {"3.2", 1}, {"3.2", 2}, {"3.1", 1}};
    MakeController();
    for (const Step& step : steps) {
        // The version is asked for at each call, so a single controller can go through all the
        // steps.
        version = step.version;
        controller->computeLaunchCount();
        EXPECT_EQ(step.count, controller->launchCount()) << step.version;
        foundation::Ref<foundation::String> stored = Defaults()->StringForKey("launchAppVersion");
        ASSERT_TRUE(stored);
        EXPECT_EQ(step.version, std::string(stored->View()));
    }
    EXPECT_EQ(1, Defaults()->IntegerForKey("PenolithViewController.launchCount"));
}

TEST_F(ViewControllerTest, ReviewBannerComesOnTheFourthAndEighthLaunchAfterThreeSeconds)
{
    // These are the counts stored before the launch, and the launch adds one: 3 and 7 lead to the
    // fourth and the eighth. The others, 2, 6 and 8, lead to launches 3, 7 and 9, which must stay
    // without a banner.
    for (long previous : {2L, 3L, 6L, 7L, 8L}) {
        // The stored version has to equal the running one, or the count would restart at 1 and no
        // round would reach 4 or 8.
        Defaults()->SetObjectForKey(foundation::String::Make(version).Get(), "launchAppVersion");
        Defaults()->SetIntegerForKey(previous, "PenolithViewController.launchCount");
        MakeController();
        LoadView();
        controller->ViewWillAppear();
        controller->ViewDidAppear();
        // Checks both sides of the delay: nothing yet at 2.9 seconds, and the answer at 2.9 + 0.2
        // = 3.1.
        kit::RunLoop_RunFor(2.9);
        EXPECT_FALSE(controller->isRateThisAppShown());
        kit::RunLoop_RunFor(0.2);
        const bool offered = previous + 1 == 4 || previous + 1 == 8;
        EXPECT_EQ(offered, controller->isRateThisAppShown()) << "launch " << previous + 1;
        controller = nullptr;
        // Drops timers that this round left waiting, so they cannot fire in the next one.
        kit::RunLoop_Reset();
    }
}

TEST_F(ViewControllerTest, NewPastelArrowIsPreparedAtMostThreeTimes)
{
    // With 0, 1 and 2 the arrow is made and the counter goes up to 1, 2 and 3. With 3 and 7 there
    // is no arrow and the counter stays as it is.
    for (long counter : {0L, 1L, 2L, 3L, 7L}) {
        Defaults()->SetIntegerForKey(counter, "PenolithHelpNewPastel");
        MakeController();
        LoadView();
        const bool made = counter <= 2;
        EXPECT_EQ(made, controller->newPastelView() != nullptr) << counter;
        EXPECT_EQ(made ? counter + 1 : counter, Defaults()->IntegerForKey("PenolithHelpNewPastel"));
        if (made) {
            kit::Rect pastel = Button("pastel")->Frame();
            // The arrow starts 5 points to the right of the pastel button, at half its height. A
            // button of 40 by 30 at (10, 100) would put it at (10 + 40 + 5, 100 + 15) = (55, 115).
            kit::Point origin = controller->newPastelView()->Frame().origin;
            EXPECT_DOUBLE_EQ(pastel.origin.x + pastel.size.width + 5, origin.x);
            EXPECT_DOUBLE_EQ(pastel.origin.y + pastel.size.height / 2, origin.y);
            // Loading the view only prepares the arrow; it shows later, together with the
            // palettes.
            EXPECT_TRUE(controller->newPastelView()->IsHidden());
        }
        controller = nullptr;
    }
}

TEST_F(ViewControllerTest, NewPastelArrowShowsWithThePalettesThenGoes)
{
    MakeController();
    LoadView();
    controller->ViewWillAppear();
    controller->ViewDidAppear();
    // The controller drops its arrow at the end, so the test holds a reference of its own to look
    // at the view afterwards.
    foundation::Ref<PenolithArrowView> arrow = foundation::RetainRef(controller->newPastelView());
    ASSERT_TRUE(arrow);
    // Half a second until the palettes show, one more until the arrow does, and a little to spare.
    kit::RunLoop_RunFor(0.5 + 1.0 + 0.05);
    EXPECT_FALSE(arrow->IsHidden());
    // Ten seconds after its quarter-second fade-in it goes.
    kit::RunLoop_RunFor(10.0);
    // The clock now stands at 1.55 + 10 = 11.55 seconds. The arrow is due to go at 1.5 + 0.25 + 10
    // = 11.75, so it is still there, and the next quarter second takes the clock past that, to
    // 11.8.
    EXPECT_TRUE(controller->newPastelView());
    kit::RunLoop_RunFor(0.25);
    EXPECT_FALSE(controller->newPastelView());
    EXPECT_FALSE(arrow->Superview());
}

TEST_F(ViewControllerTest, ArrowStaysInvisibleWhenThePalettesAreHiddenAtStart)
{
    palettesVisible = false;
    MakeController();
    LoadView();
    controller->ViewWillAppear();
    controller->ViewDidAppear();
    // A shown arrow would be gone after 11.75 seconds. That it still exists here, hidden, shows
    // that neither its showing nor its removal has taken place.
    kit::RunLoop_RunFor(12.0);
    ASSERT_TRUE(controller->newPastelView());
    EXPECT_TRUE(controller->newPastelView()->IsHidden());
    EXPECT_FALSE(controller->toolsPaletteController()->isVisible());
}

TEST_F(ViewControllerTest, TabDoesNothingUntilThePalettesAreShown)
{
    MakeController();
    LoadView();
    controller->ViewWillAppear();
    controller->ViewDidAppear();
    EXPECT_FALSE(controller->toolsPaletteController()->isVisible());
    log.Take();
    // The palettes come up half a second after the start. Until then the key is dropped
    // altogether: neither the document nor the menu item may hear of it, or they would disagree
    // with what is on the screen.
    controller->togglePalette();
    EXPECT_TRUE(log.TakeStartingWith({"document togglePalettes", "delegate togglePalettesMenuItem"}).empty());

    kit::RunLoop_RunFor(0.5);
    EXPECT_TRUE(controller->toolsPaletteController()->isVisible());
    EXPECT_EQ((std::vector<std::string>{"document showPalettes YES", "help help 0"}),
              log.TakeStartingWith({"document showPalettes", "help"}));
    controller->togglePalette();
    EXPECT_FALSE(controller->toolsPaletteController()->isVisible());
    // The menu item names what the next press would do, so it reads "Show palettes" once they are
    // hidden.
    EXPECT_EQ((std::vector<std::string>{"document togglePalettes", "delegate togglePalettesMenuItem Show palettes"}),
              log.TakeStartingWith({"document togglePalettes", "delegate togglePalettesMenuItem"}));
}

TEST_F(ViewControllerTest, ResetPalettesShowsHiddenPalettesAgain)
{
    StartWindow();
    controller->togglePalette();
    ASSERT_FALSE(palettesVisible);
    log.Take();
    controller->resetPalettes();
    EXPECT_TRUE(palettesVisible);
    EXPECT_TRUE(controller->toolsPaletteController()->isVisible());
    EXPECT_EQ((std::vector<std::string>{"document resetPalettes", "document togglePalettes"}),
              log.TakeStartingWith({"document"}));
    // The palettes are visible now and a toggle would hide them, so this time the reset has to
    // come alone.
    controller->resetPalettes();
    EXPECT_EQ((std::vector<std::string>{"document resetPalettes"}), log.TakeStartingWith({"document"}));
}

TEST_F(ViewControllerTest, EditsMarkTheDocumentAndRefreshThumbnails)
{
    StartWindow();
    ConsoleLogCapture console;
    // The document reports that it did not refresh the thumbnail, and the controller then draws a
    // frame. With true, as in the second half, no frame is drawn.
    thumbnailRefreshed = false;
    controller->layerWasEdited();
    std::vector<std::string> lines = log.TakeStartingWith({"document", "PEOnDrawFrame"});
    EXPECT_EQ((std::vector<std::string>{"document updateChangeCount 0", "document refreshThumbnailForCurrentLayer",
                                        "PEOnDrawFrame()"}),
              lines);
    EXPECT_TRUE(console.Contains("-[PenolithViewController layerWasEdited] : currentDoc.documentEdited = 1"));

    thumbnailRefreshed = true;
    controller->layerWasEdited();
    EXPECT_EQ(0, log.CountStartingWith("PEOnDrawFrame"));
    log.Take();
    // An edit of the whole document refreshes the thumbnails of the layer palette, where an edit
    // of a layer asks for the current layer's alone.
    controller->documentWasEdited();
    EXPECT_EQ((std::vector<std::string>{"document updateChangeCount 0", "document refreshLayerPaletteThumbnails"}),
              log.TakeStartingWith({"document"}));
}

TEST_F(ViewControllerTest, DisappearingTellsTheApplicationDelegate)
{
    StartWindow();
    controller->ViewDidDisappear();
    EXPECT_EQ((std::vector<std::string>{"delegate setViewControllerIsPresent NO"}),
              log.TakeStartingWith({"delegate setViewControllerIsPresent"}));
}

TEST_F(ViewControllerTest, ControllerLeavesTheCanvasAndWrapperWhenItGoes)
{
    StartWindow();
    // The arrow's timing is still pending: it does not keep the controller.
    controller->ViewDidDisappear();
    window->SetContentView(nullptr);
    controller = nullptr;
    // The canvas and the wrapper belong to the fixture and outlive the controller, so it has to
    // take its own pointers out of both as it goes.
    EXPECT_EQ(nullptr, canvas->delegate());
    EXPECT_EQ(nullptr, wrapper->viewToRefresh());
    // Runs past the times of the banner and the arrow, so a timer that still reached for the
    // controller would do so here.
    kit::RunLoop_RunFor(12.0);
    EXPECT_EQ(nullptr, canvas->zoomMarqueeView());
}

TEST_F(ViewControllerTest, DrawingOnAHiddenLayerIsRefusedWithAnAlert)
{
    StartWindow();
    EXPECT_TRUE(controller->canDrawOnLayer());
    // Hides the very layer that strokes would go to; the same question answered yes two lines
    // earlier.
    wrapper->setLayerHidden(true, wrapper->currentLayerIndex());
    log.Take();
    EXPECT_FALSE(controller->canDrawOnLayer());
    // The alert has a single button: it explains the refusal and offers no way to draw all the
    // same.
    EXPECT_EQ((std::vector<std::string>{"alert The destination layer is hidden. [OK] "}), log.TakeStartingWith({"alert"}));
}

} // namespace

namespace {

TEST_F(ViewControllerTest, StoryboardMakesTheDocumentWindowWithItsController)
{
    // Storyboard registrations are shared by the whole process, so earlier ones are cleared before
    // the test and its own after it.
    kit::Storyboard::UnregisterAll();
    PenolithViewControllerHooks defaults;
    int presentCalls = 0;
    defaults.setViewControllerIsPresent = [&presentCalls](bool) { ++presentCalls; };
    // A controller made by the storyboard cannot be handed hooks by the test beforehand, so the
    // defaults have to be in place before it is made. The counter below shows that it got them.
    PenolithViewController_SetDefaultHooks(defaults);
    PenolithViewController_RegisterStoryboard();
    Ref<kit::WindowController> made =
        kit::Storyboard_InstantiateWindowController("DocumentWindowController", "Document Window Controller");
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->GetWindow());
    PenolithViewController* content = PenolithViewController_OfWindowController(made.Get());
    ASSERT_TRUE(content);
    EXPECT_EQ(made.Get(), content->GetWindowController());
    content->hooks().setViewControllerIsPresent(true);
    EXPECT_EQ(1, presentCalls);
    EXPECT_FALSE(PenolithViewController_OfWindowController(nullptr));
    kit::Storyboard::UnregisterAll();
    // The default hook holds the local counter by reference, so an empty set replaces it before
    // the test returns.
    PenolithViewController_SetDefaultHooks({});
}

} // namespace

namespace {

TEST_F(ViewControllerTest, ReviewBannerSlidesInAndTheClickOpensTheReviewPage)
{
    StartWindow();
    std::vector<std::string> opened;
    // Records the address and reports success, so nothing is opened outside the test.
    controller->hooks().openURL = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    struct Case {
        const char* link;
        bool opens;
    };
    // A link that is not an address, or an empty one, opens nothing, but the click still takes the
    // banner away.
    const Case cases[] = {{"https://store.example/app/penolith", true}, {"not an address", false}, {"", false}};
    for (const Case& c : cases) {
        opened.clear();
        controller->showRateThisApp();
        // At 64 the banner's upper edge meets the top of the view. After the click the constant is
        // -1, and the banner's lower edge lies at or above that top, out of sight.
        EXPECT_DOUBLE_EQ(64, controller->rateThisAppTopConstraint()->constant());
        kit::View* banner = controller->rateThisAppView();
        EXPECT_DOUBLE_EQ(controller->view()->Bounds().size.height, banner->Frame().origin.y + banner->Frame().size.height);
        std::string link = c.link;
        controller->hooks().appStoreDeepLink = [link] { return link; };
        controller->clickRateThisApp();
        EXPECT_FALSE(controller->isRateThisAppShown());
        EXPECT_DOUBLE_EQ(-1, controller->rateThisAppTopConstraint()->constant());
        EXPECT_GE(banner->Frame().origin.y, controller->view()->Bounds().size.height);
        if (c.opens)
            EXPECT_EQ((std::vector<std::string>{link + "?action=write-review"}), opened);
        else
            EXPECT_TRUE(opened.empty()) << c.link;
    }
}

TEST_F(ViewControllerTest, ReviewBannerHasItsTextAndButtonsAndTakesOnlyItsOwnBox)
{
    StartWindow();
    std::vector<std::string> opened;
    controller->hooks().openURL = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    controller->hooks().appStoreDeepLink = [] { return std::string("https://store.example/app/penolith"); };
    controller->showRateThisApp();
    kit::View* banner = controller->rateThisAppView();
    kit::Button* rate = nullptr;
    kit::Button* close = nullptr;
    bool hasText = false;
    // The buttons are looked up by title among the banner's direct children, so renaming one or
    // moving it into a nested view fails the test.
    for (const Ref<kit::View>& child : banner->Subviews()) {
        if (auto* button = foundation::As<kit::Button>(child.Get())) {
            if (button->Title() == "Rate Penolith")
                rate = button;
            if (button->Title() == "Not Now")
                close = button;
        }
        if (auto* label = foundation::As<kit::TextField>(child.Get()))
            hasText = !label->StringValue().empty();
    }
    // Both pointers are used further down, so the test has to stop here if either button was not
    // found.
    ASSERT_TRUE(rate && close);
    EXPECT_TRUE(hasText);
    // Beside the banner, in the top 64 points, the pointer finds the canvas
    // side of the window, not the banner.
    kit::View* root = controller->view();
    const kit::Rect frame = banner->Frame();
    EXPECT_LT(frame.size.width, root->Bounds().size.width / 2);
    // A point 20 points left of the banner and 10 below the top edge: at the banner's height but
    // outside its box. Finding no view at all is accepted too, as long as the banner does not take
    // the click.
    kit::View* beside = root->HitTest(kit::PointMake(frame.origin.x - 20, root->Bounds().size.height - 10));
    EXPECT_TRUE(beside != banner && (!beside || !beside->IsDescendantOf(banner)));
    // This point lies 150 points left of the middle, so it is inside only while the banner is more
    // than 300 points wide.
    kit::View* inside = root->HitTest(kit::PointMake(kit::RectMidX(frame) - 150, kit::RectMidY(frame)));
    EXPECT_TRUE(inside == banner || (inside && inside->IsDescendantOf(banner)));

    close->PerformClick();
    EXPECT_FALSE(controller->isRateThisAppShown());
    EXPECT_TRUE(opened.empty());
    // Closing does not use the banner up: it can be shown again, and this time the other button is
    // pressed.
    controller->showRateThisApp();
    rate->PerformClick();
    EXPECT_FALSE(controller->isRateThisAppShown());
    EXPECT_EQ((std::vector<std::string>{"https://store.example/app/penolith?action=write-review"}), opened);
}

} // namespace
