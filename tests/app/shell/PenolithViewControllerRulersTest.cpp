// The document window controller's drawing aids: the ruler button with and
// without a ruler on, the settings chosen in the ruler panel, the help each
// offers once, the symmetry palette's choice, the Shift key's temporary
// ruler, the draw handler's hiding of the panel, and the colour picker the
// canvas opens at the pointer.
#include "ViewControllerTestSupport.h"

#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/SymmetryChoice.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"

#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Puts the symmetry palette and the pointer under the test's control through the controller's
// hooks. A test sets both as plain fields and reads the controller's calls back from the log.
class RulersTest : public ViewControllerTest {
protected:
    // The hooks belong to the controller, so the window has to be started before they can be
    // replaced. A failed ASSERT_TRUE in here ends this method alone and not the test that called
    // it.
    void StartRulers()
    {
        StartWindow();
        PenolithViewControllerHooks& hooks = controller->hooks();
        // Writes the same field that isSymmetryPaletteShown reads, so the controller sees the
        // effect of its own earlier calls. The log line lets a test check the order as well.
        hooks.showSymmetryPalette = [this](bool show) {
            symmetryShown = show;
            log.Note(std::string("document showSymmetryPalette ") + (show ? "YES" : "NO"));
        };
        hooks.isSymmetryPaletteShown = [this] { return symmetryShown; };
        hooks.selectSymmetryWithAxesNumber = [this](int axes) {
            log.Note("symmetry picker select " + std::to_string(axes));
        };
        // Reads the field at the time of the call, so a test can still move the pointer after the
        // hooks are in place.
        hooks.mouseLocation = [this] { return pointer; };
        ASSERT_TRUE(controller->rulerButton());
        ASSERT_TRUE(controller->rulerPatternViewController());
    }

    // The current picker is found through a static call, so one left open would be met by the next
    // test. Its delegate is cleared before it closes, which keeps the closing from calling back
    // into the controller, and the base fixture goes last.
    void TearDown() override
    {
        if (PenolithColorPickerViewController* open = PenolithColorPickerViewController::currentColorPicker()) {
            open->setDelegate(nullptr);
            open->close();
        }
        ViewControllerTest::TearDown();
    }

    PenolithRulerPatternPickerViewController* Picker() { return controller->rulerPatternViewController(); }
    // The panel's button of a choice (loads the panel).
    PenolithRulerButton* Choice(const std::string& title)
    {
        // Loading the view makes the buttons. Choices and buttons run in the same order, so the
        // index of the matching title picks the button; an unknown title fails the test and gives
        // null.
        Picker()->GetView();
        for (size_t index = 0; index < Picker()->rulerChoice().size(); ++index)
            if (Picker()->rulerChoice()[index]->title() == title)
                return Picker()->choiceButtons()[index].Get();
        ADD_FAILURE() << title;
        return nullptr;
    }
    // Makes `title` the panel's setting and turns every aid off again.
    void SetSetting(const std::string& title)
    {
        // The click sets the choice but also switches its aid on and logs calls. Switching the
        // aids off and emptying the log leaves the setting as the one trace of it.
        Choice(title)->PerformClick();
        canvas->setSymmetry(false);
        canvas->setDrawLine(false);
        canvas->setDirectionLocked(false);
        log.Take();
    }
    // The ruler button's row stands out while it shows selected.
    bool RulerButtonShownSelected()
    {
        // Both the flag and the place are checked: a selected row stands at x = 20, an unselected
        // one at 0.
        return controller->rulerButton()->isSelected() && controller->rulerButton()->Frame().origin.x == 20.0;
    }
    // Runs the names of the active aids together, with "grid" for the direction lock and an empty
    // string for none. Comparing the whole string therefore also shows that the other aids are
    // off: line and grid together would read "linegrid".
    std::string Aids() const
    {
        return std::string(canvas->symmetry() ? "symmetry" : "") + (canvas->drawLine() ? "line" : "") +
               (canvas->isDirectionLocked() ? "grid" : "");
    }
    void ClickRulerButton() { controller->rulerButton()->PerformClick(); }
    // The canvas's picker opened with the pointer at (400, 300); null when
    // none opened.
    PenolithColorPickerViewController* OpenCanvasPicker()
    {
        // The controller asks the mouseLocation hook while it opens the picker, so the pointer has
        // to be set first.
        pointer = kit::PointMake(400, 300);
        controller->showColorPicker();
        kit::WindowController* windowController = controller->colorPickerWindowController();
        return windowController ? foundation::As<PenolithColorPickerViewController>(
                                      windowController->ContentViewController())
                                : nullptr;
    }

    // State of the symmetry palette, written by the show hook and by tests that need it open
    // beforehand.
    bool symmetryShown = false;
    // What the mouseLocation hook reports; (0, 0) until a test sets it.
    kit::Point pointer{};
};

TEST_F(RulersTest, RulerButtonSitsInThePalettesLastRow)
{
    StartRulers();
    PenolithPaletteToolButton* ruler = controller->rulerButton();
    EXPECT_EQ(ruler->Tag(), 26);
    // The button lies in the tool column and the column in the palette. Its frame is therefore in
    // the column's coordinates and must be converted before it is compared with anything in the
    // window's root view.
    EXPECT_EQ(ruler->Superview(), controller->toolColumn());
    EXPECT_EQ(controller->toolColumn()->Superview(), controller->toolPalette());
    EXPECT_DOUBLE_EQ(ruler->Frame().origin.y, 0.0);
    EXPECT_EQ(ruler->nbOfBrushTips(), 0u);
    EXPECT_EQ(Picker()->delegate(), controller.Get());
    // Start-up sets the delegate without loading the panel. Choice and SetSetting load the view,
    // so this check holds only before either has been called.
    EXPECT_FALSE(Picker()->IsViewLoaded());
    EXPECT_FALSE(controller->isRulerSelected());
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());
}

TEST_F(RulersTest, RulerButtonWithoutRulerTurnsTheSettingOnAndSlidesThePanelOut)
{
    // One press of the ruler button: the setting in force and the symmetry palette's state before
    // it, then the aids and the palette's state expected after it.
    struct Case {
        const char* setting;
        bool symmetryShownBefore;
        const char* aids;
        bool symmetryShownAfter;
    };
    // Turning Line on with the button leaves the symmetry palette as it was, open or closed, while
    // Symmetry opens it. Choosing Line in the panel is different: that closes the palette, as the
    // test of each setting below shows.
    const Case cases[] = {
        {"Line", false, "line", false},
        {"Line", true, "line", true},
        {"Grid", false, "grid", false},
        {"Symmetry", false, "symmetry", true},
    };
    StartRulers();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + (c.symmetryShownBefore ? " shown" : " hidden"));
        SetSetting(c.setting);
        // Set after SetSetting, because the click in there changes the symmetry palette's state
        // itself.
        symmetryShown = c.symmetryShownBefore;
        ClickRulerButton();
        EXPECT_EQ(Aids(), c.aids);
        EXPECT_EQ(symmetryShown, c.symmetryShownAfter);
        EXPECT_TRUE(RulerButtonShownSelected());
        ASSERT_TRUE(controller->isRulerPaletteDisplayed());
        // Beside the palette, from the ruler button's height up.
        const kit::Rect panel = Picker()->GetView()->Frame();
        // The origin is in the tool column's coordinates and the panel's frame in the root view's,
        // so it is converted to compare like with like.
        const kit::Point button = controller->view()->ConvertPointFromView(controller->rulerButton()->Frame().origin,
                                                                           controller->toolColumn());
        // The panel starts 80 points short of the palette's width: with a palette 200 points wide
        // it would stand at x = 120.
        EXPECT_DOUBLE_EQ(panel.origin.x, controller->toolPalette()->Bounds().size.width - 80);
        EXPECT_DOUBLE_EQ(panel.origin.y, button.y);
        EXPECT_DOUBLE_EQ(panel.size.width, Picker()->innerWidth());
        EXPECT_DOUBLE_EQ(panel.size.height, 200.0);
        EXPECT_EQ(Picker()->GetView()->Superview(), controller->view());
        // The highlight stands behind the setting.
        EXPECT_DOUBLE_EQ(Picker()->selectedBackgroundView()->Frame().origin.y, Choice(c.setting)->Frame().origin.y);

        // Clicked again with the ruler on: everything off, the panel and the
        // symmetry palette go.
        ClickRulerButton();
        EXPECT_EQ(Aids(), "");
        EXPECT_FALSE(controller->isRulerPaletteDisplayed());
        // This holds for the row where the palette was already open before the first click, too:
        // turning the ruler off does not bring back the earlier state.
        EXPECT_FALSE(symmetryShown);
        EXPECT_FALSE(controller->rulerButton()->isSelected());
        EXPECT_DOUBLE_EQ(controller->rulerButton()->Frame().origin.x, 0.0);
    }
}

TEST_F(RulersTest, EachSettingSwitchesTheOtherAidsOffAndClosesThePanel)
{
    // The help name serves twice: it is the help that gets shown and the defaults key that records
    // that it was.
    struct Case {
        const char* setting;
        const char* aids;
        const char* help;
        bool symmetryPalette;
    };
    const Case cases[] = {
        {"Symmetry", "symmetry", "help.symmetry", true},
        {"Line", "line", "help.straightline", false},
        {"Grid", "grid", "help.grid", false},
    };
    StartRulers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The aids are switched on before the choice is made, so the single name left afterwards
        // shows that choosing one switches the others off.
        canvas->setSymmetry(true);
        canvas->setDrawLine(true);
        canvas->setDirectionLocked(true);
        controller->revealRulerPalette(controller->rulerButton());
        ASSERT_TRUE(controller->isRulerPaletteDisplayed());
        // Made anew in each round, so the message looked for below belongs to this round's click.
        ConsoleLogCapture console;
        Choice(c.setting)->PerformClick();
        EXPECT_EQ(Aids(), c.aids);
        EXPECT_FALSE(controller->isRulerPaletteDisplayed());
        EXPECT_EQ(symmetryShown, c.symmetryPalette);
        EXPECT_EQ(Picker()->selectedSetting()->title(), c.setting);
        EXPECT_TRUE(console.Contains(std::string("Ruler Picker: selected - ") + c.setting));
        // The log is emptied at the end of each round, so the count of one comes from this choice
        // alone. A help is offered a single time, which is why each setting has just one row.
        EXPECT_EQ(log.CountStartingWith(std::string("help ") + c.help + " 0 contextual"), 1);
        EXPECT_TRUE(Defaults()->BoolForKey(c.help));
        log.Take();
    }
}

TEST_F(RulersTest, RulerHelpIsOfferedOnceEver)
{
    StartRulers();
    Choice("Symmetry")->PerformClick();
    EXPECT_EQ(log.CountStartingWith("help help.symmetry"), 1);
    log.Take();
    Choice("Symmetry")->PerformClick();
    // The flag stored by the first click holds the second offer back, although the choice itself
    // is made again.
    EXPECT_EQ(log.CountStartingWith("help help.symmetry"), 0);
    EXPECT_TRUE(Defaults()->BoolForKey("help.symmetry"));
    // Stored at once: a later launch reads it.
    foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
    // Pointing the defaults at the file again takes the place of the next launch, so the flag has
    // to come from what has already been written there.
    EXPECT_TRUE(Defaults()->BoolForKey("help.symmetry"));
}

TEST_F(RulersTest, SymmetryChoiceMarksTheCanvasAxesInThePalette)
{
    StartRulers();
    // Set on the canvas before the click, so the 3 in the log shows that the picker is marked from
    // the canvas. The mark is made before the palette is shown.
    canvas->setSymmetryAxesNumber(3);
    Choice("Symmetry")->PerformClick();
    EXPECT_EQ(log.TakeStartingWith({"symmetry picker", "document showSymmetryPalette"}),
              (std::vector<std::string>{"symmetry picker select 3", "document showSymmetryPalette YES"}));

    // The canvas takes the number of axes and not the title: the choice titled "8" carries 4 axes,
    // and 4 is what the canvas gets.
    Ref<SymmetryChoice> eightFold = SymmetryChoice::make("8", nullptr, 4);
    controller->pickerSymmetry(nullptr, eightFold.Get());
    EXPECT_EQ(canvas->symmetryAxesNumber(), 4);
    // A null choice is ignored, so the four axes from the call before stay.
    controller->pickerSymmetry(nullptr, nullptr);
    EXPECT_EQ(canvas->symmetryAxesNumber(), 4);
}

TEST_F(RulersTest, HelpChoiceShowsTheRulerHelpAndKeepsTheAids)
{
    StartRulers();
    SetSetting("Grid");
    // SetSetting left the aid off, so the grid is switched on again to give the Help choice
    // something it could disturb.
    canvas->setDirectionLocked(true);
    symmetryShown = true;
    controller->revealRulerPalette(controller->rulerButton());
    Choice("Help")->PerformClick();
    EXPECT_EQ(log.CountStartingWith("help help.rulersettings 0 contextual"), 1);
    EXPECT_EQ(Aids(), "grid");
    // Help can be clicked like a setting but does not become one, so the ruler button would still
    // turn on the grid.
    EXPECT_EQ(Picker()->selectedSetting()->title(), "Grid");
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());
    EXPECT_FALSE(symmetryShown);
    // Unlike the help of the three aids, this one leaves no mark in the defaults: it was asked
    // for, not offered.
    EXPECT_FALSE(Defaults()->BoolForKey("help.rulersettings"));
}

TEST_F(RulersTest, ShiftShowsTheRulerButtonOnlyWithoutARuler)
{
    StartRulers();
    controller->shiftRuler(true);
    EXPECT_TRUE(RulerButtonShownSelected());
    // The panel and the symmetry palette are opened while Shift is held, so that letting go has
    // something to close.
    controller->revealRulerPalette(controller->rulerButton());
    symmetryShown = true;
    controller->shiftRuler(false);
    EXPECT_FALSE(controller->rulerButton()->isSelected());
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());
    EXPECT_FALSE(symmetryShown);

    // With a ruler on the button keeps its state; releasing still hides
    // both palettes.
    ClickRulerButton();
    // The click turned on a lasting ruler. From here Shift must not touch the button, because
    // letting go would otherwise show it unselected while the ruler is still on.
    ASSERT_TRUE(controller->isRulerSelected());
    ASSERT_TRUE(controller->rulerButton()->isSelected());
    controller->shiftRuler(true);
    EXPECT_TRUE(controller->rulerButton()->isSelected());
    controller->shiftRuler(false);
    EXPECT_TRUE(controller->rulerButton()->isSelected());
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());
    EXPECT_TRUE(controller->isRulerSelected());

    // These two calls move the button by themselves: the first clears the selected look, the
    // second brings it back together with the shift to x = 20.
    controller->disableDirectionLocked();
    EXPECT_FALSE(controller->rulerButton()->isSelected());
    controller->enableDirectionLocked();
    EXPECT_TRUE(RulerButtonShownSelected());
}

TEST_F(RulersTest, CanvasShiftAndDrawHandlerPressReachTheCurrentController)
{
    StartRulers();
    controller->revealRulerPalette(controller->rulerButton());
    // The draw handler's service hides the current window's panel.
    PenolithDrawHandlerServices services;
    // The environment may be null when just the draw handler's services are wanted.
    PenolithViewController_FillCanvasHooks(nullptr, &services);
    ASSERT_TRUE(services.hideRulerPalette);
    services.hideRulerPalette();
    EXPECT_FALSE(controller->isRulerPaletteDisplayed());

    // The canvas sends Shift changes to its delegate.
    kit::EventFields fields;
    fields.type = kit::EventType::FlagsChanged;
    // Pressing and letting go have the same event type, so the canvas can tell them apart by the
    // flags alone: Shift set for down, none for up.
    fields.modifierFlags = kit::EventModifierFlagShift;
    Ref<kit::Event> down = kit::Event::Make(fields);
    canvas->FlagsChanged(down.Get());
    EXPECT_TRUE(controller->rulerButton()->isSelected());
    fields.modifierFlags = 0;
    Ref<kit::Event> up = kit::Event::Make(fields);
    canvas->FlagsChanged(up.Get());
    EXPECT_FALSE(controller->rulerButton()->isSelected());

    // Without a current controller the service does nothing.
    controller->ViewDidDisappear();
    services.hideRulerPalette();
}

TEST_F(RulersTest, CanvasColorPickerOpensAtThePointer)
{
    // The pointer's x, the x at which the picker is presented and the x of its window.
    struct Case {
        double pointerX;
        double presentedX;
        double panelX;
    };
    // At the left edge the picker stands at the pointer; with room on both
    // sides, 150 points to its right; near the right edge at the pointer.
    // The panel opens 25 points beside that place, to its right when there
    // is no room on its left, and its window is the panel alone.
    const Case cases[] = {{100, 100, 126}, {400, 550, 275}, {1200, 1200, 925}};
    StartRulers();
    canvas->setColor(kit::Color_MakeSRGB(1.0, 0.0, 0.0, 1.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerX);
        pointer = kit::PointMake(c.pointerX, 300);
        // Each round needs the picker closed, which the hideColorPicker at the end of the round
        // before sees to.
        ASSERT_TRUE(controller->isColorPickerHidden());
        controller->showColorPicker();
        ASSERT_FALSE(controller->isColorPickerHidden());
        kit::WindowController* windowController = controller->colorPickerWindowController();
        auto* picker = foundation::As<PenolithColorPickerViewController>(windowController->ContentViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker, PenolithColorPickerViewController::currentColorPicker());
        EXPECT_TRUE(picker->isPresented());
        EXPECT_DOUBLE_EQ(picker->presentedRect().origin.x, c.presentedX);
        EXPECT_DOUBLE_EQ(picker->presentedRect().origin.y, 300);
        EXPECT_DOUBLE_EQ(picker->presentedRect().size.width, 1);
        EXPECT_TRUE(picker->arrowView()->IsHidden());
        // The picker opens with the canvas's drawing colour, which was set to pure red above.
        EXPECT_EQ(picker->baseColor().red, 1.0);
        kit::Rect frame = windowController->GetWindow()->Frame();
        kit::Size panel = picker->backgroundView()->Frame().size;
        // The numbers follow from a panel 250 points wide. To the right of the place: 100 + 1 for
        // the presented rectangle + 25 = 126. To the left of it: 550 - 25 - 250 = 275, and 1200 -
        // 25 - 250 = 925.
        EXPECT_DOUBLE_EQ(frame.origin.x, c.panelX);
        EXPECT_DOUBLE_EQ(frame.size.width, panel.width);
        EXPECT_DOUBLE_EQ(frame.size.height, panel.height);
        // The part shared with the screen equals the frame only when the whole panel lies on the
        // screen.
        EXPECT_TRUE(kit::RectEqual(kit::RectIntersection(screen->Frame(), frame), frame));
        EXPECT_TRUE(windowController->GetWindow()->IsVisible());
        // Open already: nothing more.
        controller->showColorPicker();
        // The same window controller as before shows that the second call did not make another
        // picker.
        EXPECT_EQ(controller->colorPickerWindowController(), windowController);

        controller->hideColorPicker();
        EXPECT_TRUE(controller->isColorPickerHidden());
        EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
    }
}

TEST_F(RulersTest, CanvasModeOpensAndClosesItsColorPicker)
{
    StartRulers();
    pointer = kit::PointMake(400, 300);
    // The controller is not called here: the canvas's change of mode has to reach it and open the
    // picker, and the change back has to close it.
    canvas->setMode(PenolithViewModeDrawWithColorPicker);
    ASSERT_FALSE(controller->isColorPickerHidden());
    kit::Window* pickerWindow = controller->colorPickerWindowController()->GetWindow();
    EXPECT_TRUE(pickerWindow->IsVisible());
    canvas->setMode(PenolithViewModeDraw);
    EXPECT_TRUE(controller->isColorPickerHidden());
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
}

TEST_F(RulersTest, CanvasColorPickerChangesTheDrawingColourLive)
{
    StartRulers();
    PenolithColorPickerViewController* picker = OpenCanvasPicker();
    ASSERT_TRUE(picker);
    // Opening the picker may have logged calls of its own, so the log is emptied to leave just
    // those of the colour change.
    log.Take();
    picker->setColor(kit::Color_MakeSRGB(0.0, 0.0, 1.0, 1.0));
    EXPECT_DOUBLE_EQ(canvas->color().blue, 1.0);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushColor"}).size(), 1u);
}

TEST_F(RulersTest, CanvasColorPickerThatClosesItselfCanBeOpenedAgain)
{
    StartRulers();
    PenolithColorPickerViewController* picker = OpenCanvasPicker();
    ASSERT_TRUE(picker);
    // OK in the picker (Return on the canvas) closes it without the canvas
    // asking: the canvas may open the next one.
    picker->accept();
    // The controller has to notice that the picker closed itself. showColorPicker does nothing
    // while it takes one to be open, so a stale state here would block the next call.
    EXPECT_TRUE(controller->isColorPickerHidden());
    controller->showColorPicker();
    EXPECT_FALSE(controller->isColorPickerHidden());
    EXPECT_NE(PenolithColorPickerViewController::currentColorPicker(), nullptr);
}

TEST_F(RulersTest, CanvasColorPickerWithoutAScreenUnderThePointerGetsAZeroFrame)
{
    StartRulers();
    pointer = kit::PointMake(-500, -500);
    controller->showColorPicker();
    ASSERT_FALSE(controller->isColorPickerHidden());
    kit::Window* window = controller->colorPickerWindowController()->GetWindow();
    // Without a screen to fit into, the window gets an empty frame, but the controller still
    // counts the picker as open. The presented place stays at the bare pointer position, without
    // the shift of 150 points.
    EXPECT_DOUBLE_EQ(window->Frame().size.width, 0.0);
    EXPECT_DOUBLE_EQ(window->Frame().size.height, 0.0);
    auto* picker = foundation::As<PenolithColorPickerViewController>(
        controller->colorPickerWindowController()->ContentViewController());
    EXPECT_DOUBLE_EQ(picker->presentedRect().origin.x, -500);
}

TEST_F(RulersTest, AnotherOpenPickerKeepsTheCanvasPickerClosed)
{
    StartRulers();
    // Opened without the controller, as some other part of the program would do it.
    Ref<kit::WindowController> other = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::PanelIdentifier());
    ASSERT_TRUE(other);
    other->ShowWindow();
    controller->showColorPicker();
    EXPECT_TRUE(controller->isColorPickerHidden());
    // Hiding acts on the controller's own picker, and it has none, so the other window must stay
    // visible.
    controller->hideColorPicker();
    EXPECT_TRUE(other->GetWindow()->IsVisible());
}

TEST_F(RulersTest, ControllerThatGoesClosesItsCanvasPicker)
{
    StartRulers();
    pointer = kit::PointMake(400, 300);
    controller->showColorPicker();
    // A reference of the test's own keeps the window controller and its picker alive after the
    // controller has gone, so both can still be examined.
    Ref<kit::WindowController> windowController = foundation::RetainRef(controller->colorPickerWindowController());
    auto* picker = foundation::As<PenolithColorPickerViewController>(windowController->ContentViewController());
    ASSERT_TRUE(picker);
    // The window lets go of the view before the fixture drops its reference, so that the
    // controller really ends on the next line.
    window->SetContentView(nullptr);
    controller = nullptr;
    // The picker outlives the controller here, so the controller has to take itself out as
    // delegate while it goes. The colour change below would otherwise still be reported to it.
    EXPECT_EQ(picker->delegate(), nullptr);
    EXPECT_FALSE(windowController->GetWindow()->IsVisible());
    // A change after the controller went reaches nobody.
    picker->setColor(kit::Color_MakeSRGB(0.0, 1.0, 0.0, 1.0));
}

} // namespace
