/*
 * Shows a column of ruler choices with a highlight behind the chosen row and reports clicks to a
 * delegate. LoadView builds the view tree; ViewDidLoad then makes the choices, the buttons and the
 * highlight, in that order, since the buttons are made from the choices and the highlight goes
 * beneath the column. ViewDidAppear moves the highlight to the selected setting. A click arrives
 * in settingSelected, which moves the highlight, may change the selection and calls the delegate.
 */
#include "panels/tools/PenolithRulerPatternPickerViewController.h"

#include "panels/tools/PenolithRulerPatternImages.h"

#include "canvas/PenolithPanelBoxView.h"

#include <new>

using foundation::Ref;

namespace {

// The interface file's leading inset of the column: with the 154-point rows
// the panel is 200 points wide, the highlight picture's width.
constexpr double LeadingInset = 46.0;
// The 4 has to match the number of entries in Choices: a fifth row would land at y -50, below the
// panel.
constexpr double PanelHeight = 4 * PenolithRulerButton::RowHeight;

struct ChoiceEntry {
    const char* title;
    const char* imageName;
    // False for an entry that is reported to the delegate but does not become the selected
    // setting.
    bool isSetting;
};

// The order here is the order of the rows from top to bottom, and the button tags follow it.
constexpr ChoiceEntry Choices[] = {
    {"Symmetry", "pn20.symmetry", true},
    {"Line", "pn20.straight.line", true},
    {"Grid", "pn20.grid", true},
    {"Help", "pn20.help", false},
};
// Has to equal one of the titles above exactly, or no row is highlighted when the panel appears.
const char* const DefaultSetting = "Line";
const char* const HighlightImage = "pnm20.background.selected";
constexpr double PanelCornerRadius = 8.0;

} // namespace

const foundation::Class* PenolithRulerPatternPickerViewController::StaticClass()
{
    static const foundation::Class type("PenolithRulerPatternPickerViewController",
                                        kit::ViewController::StaticClass(), {});
    return &type;
}

Ref<PenolithRulerPatternPickerViewController> PenolithRulerPatternPickerViewController::make()
{
    return Ref<PenolithRulerPatternPickerViewController>::Adopt(new (std::nothrow)
                                                                    PenolithRulerPatternPickerViewController());
}

// The actions hold a bare pointer to the picker, so a button kept alive elsewhere would call into
// a destroyed object if its action stayed set.
PenolithRulerPatternPickerViewController::~PenolithRulerPatternPickerViewController()
{
    // The rows' actions point back here.
    for (const Ref<PenolithRulerButton>& button : choiceButtons_)
        button->SetAction(nullptr);
}

void PenolithRulerPatternPickerViewController::LoadView()
{
    // 46 + 154 gives a panel 200 points wide, and four rows of 50 make it 200 high.
    const kit::Rect bounds = kit::RectMake(0, 0, LeadingInset + PenolithRulerButton::RowWidth, PanelHeight);
    Ref<kit::View> view = foundation::MakeRef<kit::View>(bounds);
    backgroundBox_ = PenolithPanelBoxView::make(bounds, PanelCornerRadius);
    innerView_ = foundation::MakeRef<kit::View>(bounds);
    stackView_ = foundation::MakeRef<kit::View>(
        kit::RectMake(LeadingInset, 0, PenolithRulerButton::RowWidth, PanelHeight));
    kit::View* stack = stackView_.Get();
    // The callback moves the column sideways only, keeping its y. It captures a bare pointer,
    // which depends on stackView_ keeping the view alive.
    leadingAnchor_ = PenolithLayoutConstraint::make(LeadingInset, [stack](double constant) {
        stack->SetFrameOrigin(kit::PointMake(constant, stack->Frame().origin.y));
    });
    view->AddSubview(backgroundBox_.Get());
    backgroundBox_->AddSubview(innerView_.Get());
    innerView_->AddSubview(stackView_.Get());
    SetView(view.Get());
}

void PenolithRulerPatternPickerViewController::ViewDidLoad()
{
    loadSettings();
    setupButtons();
    setupSelectedBackground();
}

void PenolithRulerPatternPickerViewController::ViewDidAppear() { setupDefaultSelected(); }

void PenolithRulerPatternPickerViewController::loadSettings()
{
    // The list and the selection are reset together because the selection is one of the list's
    // objects. Loading again therefore returns to the default.
    rulerChoice_.clear();
    selectedSetting_ = nullptr;
    for (const ChoiceEntry& entry : Choices) {
        Ref<RulerChoice> choice =
            RulerChoice::make(entry.title, PenolithRulerPatternImages_Named(entry.imageName), entry.isSetting);
        if (!choice)
            continue;
        // Has to come before the push below, which moves the reference out of `choice`.
        if (choice->title() == DefaultSetting)
            selectedSetting_ = choice.Get();
        rulerChoice_.push_back(std::move(choice));
    }
}

// Can run again: the old rows lose their actions and leave the view before new ones are made.
void PenolithRulerPatternPickerViewController::setupButtons()
{
    for (const Ref<PenolithRulerButton>& old : choiceButtons_) {
        old->SetAction(nullptr);
        old->RemoveFromSuperview();
    }
    choiceButtons_.clear();
    // The column's top gravity: the first choice at the top.
    const double top = stackView_ ? stackView_->Bounds().size.height : innerHeight();
    for (size_t index = 0; index < rulerChoice_.size(); ++index) {
        const RulerChoice* choice = rulerChoice_[index].Get();
        Ref<PenolithRulerButton> button = PenolithRulerButton::make();
        if (!button)
            continue;
        const kit::Size size = button->intrinsicContentSize();
        // y counts upwards, so rows are placed down from the top: with a height of 200 they stand
        // at 150, 100, 50 and 0.
        button->SetFrame(kit::RectMake(0, top - size.height * static_cast<double>(index + 1), size.width, size.height));
        // The tag is the index in rulerChoice_, by which settingSelected finds the choice to
        // report.
        button->SetTag(static_cast<long>(index));
        button->SetImage(choice->image());
        button->setTitle(choice->title(), kit::Color_MakeWhite(0.0));
        button->SetBackgroundColor(kit::Color_Clear());
        PenolithRulerPatternPickerViewController* picker = this;
        // A bare pointer, since a counted reference would form a cycle: the picker holds the
        // button and the button holds its action.
        button->SetAction([picker](kit::Button* sender) { picker->settingSelected(sender); });
        if (stackView_)
            stackView_->AddSubview(button.Get());
        choiceButtons_.push_back(std::move(button));
    }
}

void PenolithRulerPatternPickerViewController::setupSelectedBackground()
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->RemoveFromSuperview();
    // Out of sight below the panel until a row is chosen.
    selectedBackgroundView_ = foundation::MakeRef<kit::ImageView>(
        kit::RectMake(0, -PenolithRulerButton::RowHeight, innerWidth(), PenolithRulerButton::RowHeight));
    selectedBackgroundView_->SetImage(PenolithRulerPatternImages_Named(HighlightImage));
    if (!innerView_)
        return;
    // Below the column: the kit stacks subviews in the order added, so the
    // column is put back above the highlight.
    Ref<kit::View> stack = stackView_;
    if (stack)
        stack->RemoveFromSuperview();
    innerView_->AddSubview(selectedBackgroundView_.Get());
    if (stack)
        innerView_->AddSubview(stack.Get());
}

// Runs on every appearance, so the highlight returns to the last real setting: after Line and then
// Help, reopening the panel highlights Line.
void PenolithRulerPatternPickerViewController::setupDefaultSelected()
{
    for (size_t index = 0; index < rulerChoice_.size() && index < choiceButtons_.size(); ++index) {
        if (rulerChoice_[index].Get() == selectedSetting_) {
            moveSelectedBackgroundBelowButton(choiceButtons_[index].Get());
            return;
        }
    }
}

void PenolithRulerPatternPickerViewController::moveSelectedBackgroundBelowButton(kit::Button* button)
{
    if (!button || !selectedBackgroundView_)
        return;
    // The button's frame is in the column's coordinates and the highlight's in the inner view's.
    // Their y values agree because the column stands at y 0; x is 0 in the column, so the
    // highlight starts at the panel's left edge. Grid, the third row, gives (0, 50, 200, 50).
    const kit::Rect frame = button->Frame();
    selectedBackgroundView_->SetFrame(
        kit::RectMake(frame.origin.x, frame.origin.y, innerWidth(), PenolithRulerButton::RowHeight));
}

// Clicking Help moves the highlight and reaches the delegate, but selectedSetting_ keeps the
// earlier setting.
void PenolithRulerPatternPickerViewController::settingSelected(kit::Button* sender)
{
    size_t index = 0;
    while (index < choiceButtons_.size() && choiceButtons_[index].Get() != sender)
        ++index;
    // A null or unknown sender matches no button and ends here, before `sender` is used.
    if (index == choiceButtons_.size())
        return;
    moveSelectedBackgroundBelowButton(sender);
    if (index < rulerChoice_.size() && rulerChoice_[index]->isSetting())
        selectedSetting_ = rulerChoice_[index].Get();
    // The choice at the button's tag; a tag outside the choices names none.
    const long tag = sender->Tag();
    if (delegate_ && tag >= 0 && static_cast<size_t>(tag) < rulerChoice_.size()) {
        // Both references last through the call, so the delegate may let go of the picker or have
        // the choices reloaded without either object ending midway.
        Ref<PenolithRulerPatternPickerViewController> keep = foundation::RetainRef(this);
        Ref<RulerChoice> choice = rulerChoice_[static_cast<size_t>(tag)];
        delegate_->pickerSetting(this, choice.Get());
    }
}

// Stands in for the column's height when setupButtons runs without a column view.
double PenolithRulerPatternPickerViewController::innerHeight() const
{
    return PenolithRulerButton::RowHeight * static_cast<double>(rulerChoice_.size());
}

// Follows the constraint's current constant, so a changed inset also widens the highlight: 46 +
// 154 = 200 by default. Before LoadView has made the constraint, the fixed inset is used.
double PenolithRulerPatternPickerViewController::innerWidth() const
{
    const double inset = leadingAnchor_ ? leadingAnchor_->constant() : LeadingInset;
    return inset + PenolithRulerButton::RowWidth;
}
