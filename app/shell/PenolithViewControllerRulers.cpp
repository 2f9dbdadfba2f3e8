// The document window controller's drawing aids and canvas overlays: the
// ruler button and its settings panel (symmetry, straight line, grid
// direction lock), the symmetry palette's choice, the Shift key's temporary
// ruler, and the colour picker the canvas opens at the pointer.
#include "shell/PenolithViewController.h"

#include "panels/color-layers/PenolithColorPickerViewController.h"
#include "panels/tools/PenolithImageResource.h"

#include "foundation/ConsoleLog.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Screen.h"
#include "kit/Window.h"

using foundation::Ref;

namespace {

// The ruler button's row in the tool palette (PenolithToolPaletteController).
constexpr long RulerButtonTag = 26;
// Serves both as the button's side and as the height of one palette row when the button's place is
// worked out, so changing it moves the button as well as resizing it.
constexpr double RulerButtonSide = 40.0;
// The panel's resting place overlaps the palette's right part this much.
constexpr double RulerPaletteOverlap = 80.0;
// The canvas colour picker stands this far right of the pointer, when the
// screen leaves room for it on both sides.
constexpr double ColorPickerPointerOffset = 150.0;

// These titles are compared with what RulerChoice::title() returns, so they must equal the
// picker's own titles exactly. A title that matches none of them leaves the aids as they are.
const char* const SettingSymmetry = "Symmetry";
const char* const SettingLine = "Line";
const char* const SettingGrid = "Grid";
const char* const SettingHelp = "Help";
// This key goes straight to the help hook each time Help is chosen. The three keys below also
// serve as user defaults keys in displayRulersHelpForType, so renaming one makes its help appear
// once more.
const char* const RulerSettingsHelp = "help.rulersettings";
const char* const SymmetryHelp = "help.symmetry";
const char* const StraightLineHelp = "help.straightline";
const char* const GridHelp = "help.grid";

// The canvas's three aids, of which the ruler turns one on at a time.
void SetAids(PenolithView* canvas, bool symmetry, bool straightLine, bool directionLocked)
{
    // Callers pass penolithView_ without testing it, so a missing canvas has to be accepted here.
    if (!canvas)
        return;
    // All three aids are written on every call. Turning one on therefore turns the other two off,
    // and three false values switch the ruler off.
    canvas->setSymmetry(symmetry);
    canvas->setDrawLine(straightLine);
    canvas->setDirectionLocked(directionLocked);
}

// The aids of a ruler setting; false for a title that names none.
bool AidsOfSetting(const std::string& title, bool* symmetry, bool* straightLine, bool* directionLocked)
{
    *symmetry = title == SettingSymmetry;
    *straightLine = title == SettingLine;
    *directionLocked = title == SettingGrid;
    // The three outputs are written even when the answer is false; they are then all false. The
    // caller must look at the result before applying them, or an unknown title would switch a
    // ruler off.
    return *symmetry || *straightLine || *directionLocked;
}

} // namespace

// The canvas colour picker reports here: every change becomes the drawing
// colour at once; the closing forgets the picker, so the canvas can open
// the next one.
struct PenolithViewController::CanvasColorPickerRelay final : PenolithColorPickerViewControllerDelegate {
    // The relay holds a plain pointer and does not keep the controller alive. The controller holds
    // the relay in colorPickerRelay, and a counted reference back would tie the two together for
    // good.
    explicit CanvasColorPickerRelay(PenolithViewController* owner) : owner(owner) {}
    void colorPickerWillDismiss(PenolithColorPickerViewController*) override { owner->canvasColorPickerWillDismiss(); }
    // The live colour goes the colour relay's way: the mixer's end, then
    // the canvas.
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController*, kit::Color color) override
    {
        owner->setColor(color);
    }
    // Acceptance changes nothing here, since the drawing colour follows the updates alone.
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController*, kit::Color) override {}
    PenolithViewController* const owner;
};

// Needs toolColumn_ and toolsPaletteController_ to exist already, as both are used without a test.
// paletteHeight is the full height from which the rows are counted.
void PenolithViewController::buildRulerButton(double paletteHeight)
{
    // The palette's last row; the row's constraint sets it 20 points out
    // while a ruler is on.
    PenolithPaletteToolButtonSettings settings;
    settings.toolName = "ruler";
    settings.tag = RulerButtonTag;
    // No brush sizes: the ruler is no tool, and resetting the tools finds
    // nothing stored for it.
    settings.nbOfBrushTips = 0;
    settings.defaultBrushSize = 0;
    // The offset is the palette's height less all its rows. A palette 1000 points high with 20
    // rows, for example, would put the button at 1000 - 20 x 40 = 200.
    const double y = paletteHeight - RulerButtonSide * static_cast<double>(PenolithToolPaletteController::RowCount);
    rulerButton_ = PenolithPaletteToolButton::make(settings, kit::RectMake(0, y, RulerButtonSide, RulerButtonSide));
    // Without a button the rest is skipped and rulerButton_ stays null, which is why the Shift and
    // direction lock methods test it before use.
    if (!rulerButton_)
        return;
    rulerButton_->setOffImage(PenolithImageResource_Named("ruler.off.flat").Get());
    rulerButton_->setAlternateImage(PenolithImageResource_Named("ruler.on.flat").Get());
    PenolithViewController* controller = this;
    // The action captures the controller as a plain pointer, because the controller itself holds
    // the button; a counted reference would form a cycle.
    rulerButton_->SetAction([controller](kit::Button* sender) {
        controller->selectRulerFromPalette(foundation::As<PenolithPaletteToolButton>(sender));
    });
    toolColumn_->AddSubview(rulerButton_.Get());
    kit::View* button = rulerButton_.Get();
    // The ruler's row is looked up by its tag rather than assumed, so reordering the tags needs no
    // change here. If no row carries the tag, no constraint is set and the button does not slide.
    const auto& tags = PenolithToolPaletteController::RowTags();
    for (size_t row = 0; row < tags.size(); ++row) {
        if (tags[row] != RulerButtonTag)
            continue;
        // The constraint only moves the button sideways: its constant becomes the x origin, while
        // y is read again from the current frame at each change.
        toolsPaletteController_->setRowConstraint(
            row, PenolithLayoutConstraint::make(0.0, [button](double constant) {
                     button->SetFrameOrigin(kit::PointMake(constant, button->Frame().origin.y));
                 }).Get());
    }
}

void PenolithViewController::makeRulerPatternPicker()
{
    // The picker is made on demand by revealRulerPalette. With this controller as its delegate, a
    // choice in the panel arrives in pickerSetting.
    rulerPatternViewController_ = PenolithRulerPatternPickerViewController::make();
    if (rulerPatternViewController_)
        rulerPatternViewController_->setDelegate(this);
}

// --- The ruler button and its panel ----------------------------------------------

bool PenolithViewController::isRulerSelected() const
{
    // The answer is read from the canvas each time and not kept in a flag here, so it also
    // reflects aids that were changed elsewhere. Without a canvas no ruler counts as selected.
    if (!penolithView_)
        return false;
    return penolithView_->isDirectionLocked() || penolithView_->drawLine() || penolithView_->symmetry();
}

// One press works as a switch. If any aid was on, the panel slides away and all aids go off;
// otherwise the panel opens and the aid of the picker's current setting comes back.
void PenolithViewController::selectRulerFromPalette(PenolithPaletteToolButton* button)
{
    // Read before anything else, because SetAids below changes what isRulerSelected() answers, and
    // the rest of the method needs the state from before the press.
    const bool wasSelected = isRulerSelected();
    if (button)
        toolsPaletteController_->togglePaletteButton(button, !wasSelected);
    if (wasSelected)
        hideRulerPalette();
    else
        revealRulerPalette(button);

    // Read after revealRulerPalette, which may only just have made the picker. With "Line" as its
    // setting and the ruler off before, the aids become false, true, false. With no setting the
    // title is empty and the aids stay.
    RulerChoice* setting = rulerPatternViewController_ ? rulerPatternViewController_->selectedSetting() : nullptr;
    const std::string title = setting ? setting->title() : std::string();
    bool symmetry = false, straightLine = false, directionLocked = false;
    if (AidsOfSetting(title, &symmetry, &straightLine, &directionLocked))
        SetAids(penolithView_, symmetry, straightLine, directionLocked);
    // This must follow the block above, which has just applied the picker's setting even when the
    // ruler is being switched off. In the other order the aid would stay on.
    if (wasSelected)
        SetAids(penolithView_, false, false, false);
    if (penolithView_)
        penolithView_->SetNeedsDisplay(true);
    // A symmetry palette that is already open stays open when the ruler is switched on with
    // another setting, such as "Grid". Switching the ruler off closes it whatever the title is.
    const bool symmetryShown = hooks_.isSymmetryPaletteShown && hooks_.isSymmetryPaletteShown();
    if (hooks_.showSymmetryPalette)
        hooks_.showSymmetryPalette((title == SettingSymmetry || symmetryShown) && !wasSelected);
}

bool PenolithViewController::isRulerPaletteDisplayed() const
{
    // IsViewLoaded comes first so that merely asking does not load the panel's view. Being
    // displayed means having a superview, which hideRulerPalette takes away.
    return rulerPatternViewController_ && rulerPatternViewController_->IsViewLoaded() &&
           rulerPatternViewController_->GetView()->Superview() != nullptr;
}

// The button only supplies the height at which the panel opens. Without one, or with one that is
// in no view, the panel opens at y 0.
void PenolithViewController::revealRulerPalette(PenolithPaletteToolButton* button)
{
    if (!rulerPatternViewController_)
        makeRulerPatternPicker();
    // An open panel is left where it is, so a second call neither adds it twice nor repeats the
    // slide.
    if (!rulerPatternViewController_ || isRulerPaletteDisplayed())
        return;
    // Loaded first: the panel's size comes from its choices.
    kit::View* panel = rulerPatternViewController_->GetView();
    if (!panel)
        return;
    kit::Point origin{};
    // The button's frame is in its superview's coordinates and the panel is added to view_, so the
    // origin has to be converted. Only its y is used below.
    if (button && button->Superview())
        origin = view_->ConvertPointFromView(button->Frame().origin, button->Superview());
    // A palette 100 points wide gives 100 - 80 = 20 as the panel's resting x.
    const double restingX = toolPalette_->Bounds().size.width - RulerPaletteOverlap;
    const double width = rulerPatternViewController_->innerWidth();
    const double height = rulerPatternViewController_->innerHeight();
    // It slides out from behind the tool palette; the kit applies the slide
    // at once.
    panel->SetFrame(kit::RectMake(-width, origin.y, width, height));
    // The panel is added while its frame still lies wholly left of the view: a panel 200 points
    // wide starts at x -200 and ends at the view's edge. The next line brings it to its resting
    // place.
    view_->AddSubview(panel);
    panel->SetFrame(kit::RectMake(restingX, origin.y, width, height));
    // The panel's view is added by hand, so its controller is also told by hand that it has
    // appeared, once the final frame is set.
    rulerPatternViewController_->ViewDidAppear();
}

void PenolithViewController::hideRulerPalette()
{
    // Callers may hide the panel without asking whether it is open. The test also guarantees that
    // the picker and its view exist for the lines below.
    if (!isRulerPaletteDisplayed())
        return;
    kit::View* panel = rulerPatternViewController_->GetView();
    const kit::Rect frame = panel->Frame();
    panel->SetFrame(kit::RectMake(-frame.size.width, frame.origin.y, frame.size.width, frame.size.height));
    // The slide's completion.
    panel->RemoveFromSuperview();
}

void PenolithViewController::hideSymmetryPicker()
{
    if (hooks_.showSymmetryPalette)
        hooks_.showSymmetryPalette(false);
}

// Answers a choice made in the panel. A null setting gives an empty title, which matches no
// branch: the aids stay, and both the panel and the symmetry palette close.
void PenolithViewController::pickerSetting(PenolithRulerPatternPickerViewController*, RulerChoice* setting)
{
    const std::string title = setting ? setting->title() : std::string();
    foundation::ConsoleDebugLog("Ruler Picker: selected - %s", title.c_str());
    // Help shows its page and leaves the aids alone, so a ruler that was on stays on. The page is
    // shown at every request, unlike the help of the single rulers.
    if (title == SettingHelp) {
        if (hooks_.showHelp)
            hooks_.showHelp(RulerSettingsHelp, 0, nullptr, true);
    } else if (title == SettingSymmetry) {
        displayRulersHelpForType(SymmetryHelp);
        SetAids(penolithView_, true, false, false);
        // Makes the symmetry palette mark the number of axes the canvas already uses, before that
        // palette is shown at the end.
        selectSymmetryAxesInSymmetryPicked();
    } else if (title == SettingLine) {
        displayRulersHelpForType(StraightLineHelp);
        SetAids(penolithView_, false, true, false);
    } else if (title == SettingGrid) {
        displayRulersHelpForType(GridHelp);
        SetAids(penolithView_, false, false, true);
    }
    if (penolithView_)
        penolithView_->SetNeedsDisplay(true);
    hideRulerPalette();
    // Here the title alone decides, so choosing a line, a grid or help closes the symmetry palette
    // even if it was open. The ruler button's own press is more lenient.
    if (hooks_.showSymmetryPalette)
        hooks_.showSymmetryPalette(title == SettingSymmetry);
}

void PenolithViewController::displayRulersHelpForType(const std::string& helpType)
{
    // The help type is both the page to show and the name of the flag that says it was shown, so
    // each ruler explains itself on its first choice only.
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    if (!defaults->BoolForKey(helpType) && hooks_.showHelp)
        hooks_.showHelp(helpType, 0, nullptr, true);
    defaults->SetBoolForKey(true, helpType);
    defaults->Synchronize();
}

void PenolithViewController::selectSymmetryAxesInSymmetryPicked()
{
    if (hooks_.selectSymmetryWithAxesNumber && penolithView_)
        hooks_.selectSymmetryWithAxesNumber(penolithView_->symmetryAxesNumber());
}

void PenolithViewController::pickerSymmetry(PenolithSymmetryPickerViewController*, SymmetryChoice* choice)
{
    // The axes live in the canvas, so without one there is nothing to set. A null choice keeps the
    // present number.
    if (!penolithView_ || !choice)
        return;
    penolithView_->setSymmetryAxesNumber(choice->axes());
    penolithView_->SetNeedsDisplay(true);
}

// --- Shift and the direction lock: the ruler button follows -------------------------

void PenolithViewController::shiftRuler(bool shiftDown)
{
    // The button follows Shift only while no ruler is on. Otherwise releasing Shift would make the
    // button look off although the chosen ruler still works.
    if (!isRulerSelected() && rulerButton_)
        toolsPaletteController_->togglePaletteButton(rulerButton_.Get(), shiftDown);
    // Releasing Shift closes both panels even when a chosen ruler stays on; the aids themselves
    // are not touched here.
    if (!shiftDown) {
        hideRulerPalette();
        hideSymmetryPicker();
    }
}

void PenolithViewController::enableDirectionLocked()
{
    // Only the button's state changes. The lock on the canvas is not set here, so this call alone
    // does not turn the ruler on.
    if (rulerButton_)
        toolsPaletteController_->togglePaletteButton(rulerButton_.Get(), true);
}

void PenolithViewController::disableDirectionLocked()
{
    if (rulerButton_)
        toolsPaletteController_->togglePaletteButton(rulerButton_.Get(), false);
}

// --- The canvas colour picker -----------------------------------------------------------

bool PenolithViewController::isColorPickerHidden() { return !colorPickerWindowController_; }

void PenolithViewController::showColorPicker()
{
    // The held window controller doubles as the open flag: while it is set, further requests are
    // ignored and the open picker stays where it is.
    if (colorPickerWindowController_)
        return;
    Ref<kit::WindowController> windowController = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::ReplaceIdentifier());
    if (!windowController)
        return;
    // Stored before the picker is presented, so that isColorPickerHidden() is already right during
    // the calls below. The local reference keeps the controller alive even if one of them ends in
    // a dismissal that clears the member.
    colorPickerWindowController_ = windowController;
    const kit::Point pointer = hooks_.mouseLocation ? hooks_.mouseLocation() : kit::Application_MouseLocation();
    kit::Rect screenFrame{};
    for (const Ref<kit::Screen>& screen : kit::Screen::Screens()) {
        // The first screen whose frame holds the pointer is taken.
        if (screen && kit::RectContainsPoint(screen->Frame(), pointer)) {
            screenFrame = screen->Frame();
            break;
        }
    }
    if (kit::Window* window = windowController->GetWindow()) {
        // The window takes the whole screen, and the picker is then placed inside it by
        // presentFromRect.
        window->SetFrame(screenFrame);
        if (kit::View* content = window->ContentView())
            content->Display();
    }
    auto* picker = foundation::As<PenolithColorPickerViewController>(windowController->ContentViewController());
    if (picker) {
        // The relay is made once and used again for later pickers. The member keeps it alive,
        // since the picker is handed only a plain pointer.
        if (!colorPickerRelay)
            colorPickerRelay = std::make_shared<CanvasColorPickerRelay>(this);
        picker->setDelegate(colorPickerRelay.get());
        // The picker starts from the canvas's present colour, or from black when there is no
        // canvas.
        picker->setupWithColor(penolithView_ ? penolithView_->color() : kit::Color_MakeWhite(0.0));
        double x = pointer.x;
        // On a screen 1000 points wide, a pointer at 400 gives 550. At 100 or at 900 the x stays
        // unchanged, because 100 is not above 150 and 900 is not below 850.
        if (x > ColorPickerPointerOffset && screenFrame.size.width - ColorPickerPointerOffset > x)
            x += ColorPickerPointerOffset;
        picker->presentFromRect(kit::RectMake(x, pointer.y, 1, 1));
        if (PenolithColorPickerViewControllerPopUpArrow* arrow = picker->arrowView())
            arrow->SetHidden(true);
    }
    windowController->ShowWindow();
}

void PenolithViewController::hideColorPicker()
{
    if (!colorPickerWindowController_)
        return;
    // Moving the reference out empties the member first, so the picker counts as hidden from here
    // on, while the local reference keeps the controller alive until its window is gone.
    Ref<kit::WindowController> windowController = std::move(colorPickerWindowController_);
    auto* picker = foundation::As<PenolithColorPickerViewController>(windowController->ContentViewController());
    // Detaching the relay keeps this closing from being reported back to
    // canvasColorPickerWillDismiss. A delegate that someone else has put in its place is left
    // alone.
    if (picker && colorPickerRelay && picker->delegate() == colorPickerRelay.get())
        picker->setDelegate(nullptr);
    if (kit::Window* window = windowController->GetWindow())
        window->OrderOut();
}

void PenolithViewController::canvasColorPickerWillDismiss()
{
    // The reference is moved to a local and not just cleared, so the controller lives until this
    // method ends and the member is already empty when it is let go.
    Ref<kit::WindowController> closing = std::move(colorPickerWindowController_);
    (void)closing;
}
