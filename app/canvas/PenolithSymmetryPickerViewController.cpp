/*
 * Builds the palette's window once, on first need, and refreshes its contents and place at each
 * showing. The entry points that need views go through loadView, which creates the view tree and
 * window and then loads the choices. A showing rebuilds the buttons from the choice list, marks
 * the selected one and places the window before it is ordered front. A click travels from the
 * button's action to selectSymmetry, which records the choice and tells the delegate. Help and
 * closing are passed on to the services.
 */
#include "canvas/PenolithSymmetryPickerViewController.h"

#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithPanelBoxView.h"
#include "canvas/PenolithSymmetryPickerImages.h"

#include "foundation/UserDefaults.h"

#include <new>

using foundation::Ref;

namespace {

// The palette's layout: a box around a row of four square buttons, the
// help and close buttons at its right end; the drag handle lies under them
// all.
constexpr double BoxWidth = 264;
constexpr double BoxHeight = 56;
// Four buttons of 40 points with three gaps of 8 take 184 points, which fits the 192 here. The
// stack ends at 10 + 192 = 202, leaving 8 points before the help button.
constexpr kit::Rect StackFrame = {{10, 8}, {192, 40}};
constexpr kit::Rect HelpButtonFrame = {{210, 18}, {20, 20}};
constexpr kit::Rect CloseButtonFrame = {{236, 18}, {20, 20}};
constexpr double ButtonSpacing = 8;
const kit::Point DefaultOffset = {160, 60};
const char* const SelectedPattern = "pnm20.tip.selected";

} // namespace

const foundation::Class* PenolithSymmetryPickerViewController::StaticClass()
{
    // Built on the first call and shared from then on, so the class has one address for the whole
    // process.
    static const foundation::Class type(ClassName(), foundation::Object::StaticClass(), {});
    return &type;
}

const char* PenolithSymmetryPickerViewController::ClassName() { return "PenolithSymmetryPickerViewController"; }

Ref<PenolithSymmetryPickerViewController> PenolithSymmetryPickerViewController::make(
    PenolithSymmetryPickerServices services)
{
    return Ref<PenolithSymmetryPickerViewController>::Adopt(new (std::nothrow)
                                                                PenolithSymmetryPickerViewController(std::move(services)));
}

PenolithSymmetryPickerViewController::~PenolithSymmetryPickerViewController()
{
    // The buttons' actions point back here.
    for (const Ref<kit::Button>& button : choiceButtons_)
        button->SetAction(nullptr);
    // Either button may be null, because loadView carries on when kit::Button::Make fails.
    for (kit::Button* button : {helpButton_.Get(), closeButton_.Get()})
        if (button)
            button->SetAction(nullptr);
    if (window_)
        window_->OrderOut();
}

void PenolithSymmetryPickerViewController::loadView()
{
    // view_ serves as the "already built" mark. It is set first, so a call to view() or window()
    // from within the building returns here instead of starting over.
    if (view_)
        return;
    view_ = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, BoxWidth, BoxHeight));
    backgroundBox_ = PenolithPanelBoxView::make(kit::RectMake(0, 0, BoxWidth, BoxHeight));
    stackView_ = foundation::MakeRef<kit::View>(StackFrame);
    view_->AddSubview(backgroundBox_.Get());
    backgroundBox_->AddSubview(stackView_.Get());
    helpButton_ = kit::Button::Make(HelpButtonFrame);
    closeButton_ = kit::Button::Make(CloseButtonFrame);
    for (kit::Button* button : {helpButton_.Get(), closeButton_.Get()}) {
        if (!button)
            continue;
        button->SetBordered(false);
        backgroundBox_->AddSubview(button);
    }
    if (helpButton_) {
        helpButton_->SetTitle("?");
        helpButton_->SetAction([this](kit::Button*) { showHelp(); });
    }
    if (closeButton_) {
        // The two bytes are the multiplication sign in UTF-8.
        closeButton_->SetTitle("\xC3\x97");
        closeButton_->SetAction([this](kit::Button*) { dismiss(); });
    }
    window_ = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, BoxWidth, BoxHeight), kit::WindowStyleBorderless,
                                               true);
    window_->SetContentView(view_.Get());
    // Comes last, so that viewDidLoad finds the views, buttons and window in place.
    viewDidLoad();
}

void PenolithSymmetryPickerViewController::setDragHandle(foundation::Ref<kit::View> handle)
{
    // The handle is laid into backgroundBox_, which exists only after loading.
    loadView();
    if (dragHandle_)
        dragHandle_->RemoveFromSuperview();
    // The former handle has left the box by now, so two are never stacked. Passing null just takes
    // the handle away.
    dragHandle_ = std::move(handle);
    if (!dragHandle_)
        return;
    dragHandle_->SetFrame(backgroundBox_->Bounds());
    backgroundBox_->AddSubviewPositioned(dragHandle_.Get(), kit::View::Ordering::Below, nullptr);
}

kit::View* PenolithSymmetryPickerViewController::view()
{
    loadView();
    return view_.Get();
}

kit::Window* PenolithSymmetryPickerViewController::window()
{
    loadView();
    return window_.Get();
}

void PenolithSymmetryPickerViewController::showWindow()
{
    // window_ is used directly below and would still be null on a first showing. Placing happens
    // in viewWillAppear, before the window is ordered front, so the palette does not appear in its
    // old place and then jump.
    loadView();
    viewWillAppear();
    window_->OrderFront();
    viewDidAppear();
}

void PenolithSymmetryPickerViewController::hideWindow()
{
    if (window_)
        window_->OrderOut();
}

void PenolithSymmetryPickerViewController::viewDidLoad() { loadSymmetryChoices(); }

void PenolithSymmetryPickerViewController::viewWillAppear()
{
    // A floating panel; the kit's windows have no clear background of their
    // own, the box covers the whole content.
    window()->SetFloatingPanel(true);
    // Rebuilding at each showing is what brings a selection made by selectSymmetryWithAxesNumber
    // onto the buttons.
    configureSymmetryStackView();
    addPaletteInCurrentScreen();
}

void PenolithSymmetryPickerViewController::viewDidAppear() { reloadWindowSize(); }

void PenolithSymmetryPickerViewController::loadSymmetryChoices()
{
    // The number in an image name is twice the axes: 3 mirror lines give 6 images, hence
    // "pn20.symmetry.6". A choice that cannot be made is left out of the list.
    struct Row {
        const char* title;
        const char* image;
        int axes;
    } rows[] = {{"01", "pn20.symmetry.2", 1}, {"02", "pn20.symmetry.4", 2}, {"03", "pn20.symmetry.6", 3},
                {"04", "pn20.symmetry.8", 4}};
    std::vector<Ref<SymmetryChoice>> choices;
    for (const Row& row : rows)
        if (Ref<SymmetryChoice> choice = SymmetryChoice::make(row.title, PenolithSymmetryPickerImages_Named(row.image),
                                                              row.axes))
            choices.push_back(choice);
    // The selection pointed into the old list.
    selectedSymmetry_ = nullptr;
    symmetryChoices_ = std::move(choices);
}

void PenolithSymmetryPickerViewController::configureSymmetryStackView()
{
    loadView();
    for (const Ref<kit::Button>& button : choiceButtons_) {
        // The action captures this controller, so it is cleared before the button is let go, in
        // case something else still holds the button.
        button->SetAction(nullptr);
        button->RemoveFromSuperview();
    }
    choiceButtons_.clear();
    // Buttons are squares as high as the stack: with a side of 40 and a spacing of 8 they start at
    // x = 0, 48, 96 and 144.
    double side = stackView_->Frame().size.height;
    double x = 0;
    for (size_t index = 0; index < symmetryChoices_.size(); ++index) {
        SymmetryChoice* choice = symmetryChoices_[index].Get();
        Ref<kit::Button> button = kit::Button::Make(kit::RectMake(x, 0, side, side));
        if (!button)
            continue;
        button->SetTag(static_cast<long>(index));
        button->SetImage(choice->image());
        button->SetBackgroundColor(kit::Color_Clear());
        button->SetAction([this](kit::Button* sender) { selectSymmetry(sender); });
        button->SetBordered(false);
        button->SetButtonType(kit::ButtonType::Toggle);
        // Compared by address, which works because selectedSymmetry_ points into this same list.
        // With nothing selected it is null and no button is marked.
        if (choice == selectedSymmetry_) {
            button->SetState(kit::ControlState::On);
            button->SetBackgroundPattern(PenolithSymmetryPickerImages_Named(SelectedPattern));
        }
        stackView_->AddSubview(button.Get());
        choiceButtons_.push_back(button);
        x += side + ButtonSpacing;
    }
}

void PenolithSymmetryPickerViewController::selectSymmetry(kit::Button* sender)
{
    // The clear colour goes on every button first, and the pattern then goes on the sender alone.
    for (const Ref<kit::Button>& button : choiceButtons_)
        button->SetBackgroundColor(kit::Color_Clear());
    // When the sender is not found, index ends at the list's size, for instance 4 with four
    // buttons, and the check below returns.
    size_t index = 0;
    while (index < choiceButtons_.size() && choiceButtons_[index].Get() != sender)
        ++index;
    // A sender that is none of the buttons, or a button without its choice,
    // selects nothing.
    if (index >= choiceButtons_.size() || index >= symmetryChoices_.size())
        return;
    selectedSymmetry_ = symmetryChoices_[index].Get();
    sender->SetBackgroundPattern(PenolithSymmetryPickerImages_Named(SelectedPattern));
    // Told last, so a delegate that asks the picker for selectedSymmetry() already gets the new
    // choice.
    if (delegate_)
        delegate_->pickerSymmetry(this, selectedSymmetry_);
}

// Changes the selection silently: the delegate is not told and the existing buttons are not
// touched, so the mark moves at the next configureSymmetryStackView. A number without a choice,
// such as 5, keeps the former selection. Before loadView has run the list is empty and the call
// has no effect.
void PenolithSymmetryPickerViewController::selectSymmetryWithAxesNumber(int axes)
{
    for (const Ref<SymmetryChoice>& choice : symmetryChoices_)
        if (choice->axes() == axes) {
            selectedSymmetry_ = choice.Get();
            return;
        }
}

void PenolithSymmetryPickerViewController::reloadWindowSize()
{
    loadView();
    // Only the width follows the box; the window keeps its origin and height, and so the place it
    // was just given.
    double width = backgroundBox_->Frame().size.width;
    kit::Rect frame = window_->Frame();
    frame.size.width = width;
    window_->SetFrame(frame);
}

void PenolithSymmetryPickerViewController::showHelp()
{
    if (services.showHelp)
        services.showHelp("help.symmetry", 0, true);
}

void PenolithSymmetryPickerViewController::dismiss()
{
    // The window is not ordered out here; hiding is left to the service, and all three conditions
    // must hold before it is asked.
    if (services.hasCurrentDocument && services.hasCurrentDocument() && services.hideSymmetryPalette)
        services.hideSymmetryPalette();
}

Ref<kit::Screen> PenolithSymmetryPickerViewController::screenForPlacement() const
{
    // An entry that is set may still return null; the search then goes on to the palette's own
    // window.
    if (services.currentScreen)
        if (Ref<kit::Screen> screen = services.currentScreen())
            return screen;
    if (window_)
        if (Ref<kit::Screen> screen = window_->GetScreen())
            return screen;
    return kit::Screen::Main();
}

void PenolithSymmetryPickerViewController::draggableViewDidUpdateWindow()
{
    // Storing, placing and resetting must all pass the same ClassName(), or a stored frame would
    // not be found again.
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), window());
}

void PenolithSymmetryPickerViewController::addPaletteInCurrentScreen()
{
    // The temporary Ref from screenForPlacement lives until the end of this statement, so the bare
    // screen pointer is valid throughout the call.
    PenolithPalettePlacement_AddInScreen(foundation::UserDefaults::Standard(), ClassName(), window(),
                                         screenForPlacement().Get(), DefaultOffset);
}

void PenolithSymmetryPickerViewController::resetPalettePosition()
{
    PenolithPalettePlacement_Reset(foundation::UserDefaults::Standard(), ClassName(), window(),
                                   screenForPlacement().Get(), DefaultOffset);
}
