/*
 * Builds the new-document sheet in code: window, view controller, number formatter and root view
 * first, then the controls, their menu items and their actions. Controls that the controller works
 * with are stored in its fields, and preset, swap and colour clicks go to its methods, while OK,
 * Cancel and Open are sent by selector to the owner. A failure returns false before anything
 * reaches the caller's list, and the controller's ViewDidLoad runs only when the whole sheet is
 * wired.
 */
#include "documents/document/PenolithNewDocumentSheetNib.h"

#include "documents/document/PenolithNewDocumentSheet.h"
#include "documents/document/PenolithNewDocumentViewController.h"
#include "documents/document/PenolithNumberFormatter.h"
#include "panels/tools/PenolithPopUpButtonCell.h"
#include "shell/PenolithDataMenuItem.h"

#include "foundation/Number.h"
#include "kit/Button.h"
#include "kit/PopUpButton.h"
#include "kit/Screen.h"
#include "kit/TextField.h"

const char* const PenolithNewDocumentSheetNib_Name = "PenolithNewDocumentSheet";

namespace {

// The frames below are fixed to this size: the wide controls end at 110 + 290 = 400 and OK at 310
// + 90 = 400, leaving the same 20 on the right as the labels have on the left. A new width means
// moving them too.
constexpr double SheetWidth = 420;
constexpr double SheetHeight = 236;

struct PresetItem {
    const char* title;
    const char* key;
};

// This is the menu's order, so a remembered size index points into it and a reordering changes
// what that index selects. "Custom" has to stay last, because the loop that fills the menu leaves
// the final item in customSizeMenuItem.
const PresetItem Presets[] = {
    {"Full Screen", "Full Screen"}, {"HD 1920 × 1080", "HD"}, {"Square 2048 × 2048", "Square"},
    {"A4 (300 dpi)", "A4"},         {"A5 (300 dpi)", "A5"},   {"US Letter (300 dpi)", "Letter"},
    {"Custom", "custom"},
};

// Counted from 0, the default paper index of 2 lands on "Small Grain".
const PresetItem Papers[] = {
    {"Plain", "Plain"},
    {"Fine Grain", "finegrain"},
    {"Small Grain", "Paper 07"},
};

foundation::Ref<kit::TextField> Label(kit::View* parent, const char* text, kit::Rect frame)
{
    // A label that cannot be made is left out; the callers ignore the result, so the sheet still
    // loads without it.
    foundation::Ref<kit::TextField> label = kit::TextField::MakeLabel(text, frame);
    if (label)
        parent->AddSubview(label.Get());
    return label;
}

foundation::Ref<kit::Button> TitledButton(kit::View* parent, const char* title, kit::Rect frame)
{
    // A null button is handed back without being added, and the caller's check turns it into a
    // failed load.
    foundation::Ref<kit::Button> button = kit::Button::Make(frame);
    if (!button)
        return button;
    button->SetTitle(title);
    parent->AddSubview(button.Get());
    return button;
}

// The sheet centred on the main screen (or at the origin without one).
kit::Rect SheetFrame()
{
    kit::Rect frame = kit::RectMake(0, 0, SheetWidth, SheetHeight);
    if (foundation::Ref<kit::Screen> screen = kit::Screen::Main()) {
        kit::Rect area = screen->VisibleFrame();
        // Half of the space left over goes on each side: with a visible area of 1920 × 1080 at the
        // origin the sheet starts at x (1920 - 420) / 2 = 750 and y (1080 - 236) / 2 = 422.
        frame.origin.x = area.origin.x + (area.size.width - SheetWidth) / 2;
        frame.origin.y = area.origin.y + (area.size.height - SheetHeight) / 2;
    }
    return frame;
}

void SendToOwner(foundation::Object* owner, const char* selector, foundation::Object* sender)
{
    foundation::PerformSelector(owner, selector, sender);
}

} // namespace

bool PenolithNewDocumentSheetNib_Load(foundation::Object* owner,
                                      std::vector<foundation::Ref<foundation::Object>>* topLevelObjects)
{
    foundation::Ref<PenolithNewDocumentSheet> sheet = PenolithNewDocumentSheet::make(SheetFrame());
    foundation::Ref<PenolithNewDocumentViewController> controller = PenolithNewDocumentViewController::make();
    foundation::Ref<PenolithNumberFormatter> formatter = PenolithNumberFormatter::Make();
    foundation::Ref<kit::View> root = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, SheetWidth, SheetHeight));
    if (!sheet || !controller || !formatter || !root)
        return false;
    sheet->SetTitle("New Document");
    kit::View* content = root.Get();
    controller->SetView(content);
    sheet->SetContentViewController(controller.Get());
    formatter->SetMinimum(foundation::Number::MakeLongLong(PenolithNewDocumentSheetNib_MinimumSize).Get());
    formatter->SetMaximum(foundation::Number::MakeLongLong(PenolithNewDocumentSheetNib_MaximumSize).Get());

    Label(content, "Size", kit::RectMake(20, 190, 80, 22));
    controller->presetsPopupButton = kit::PopUpButton::Make(kit::RectMake(110, 188, 290, 26));
    Label(content, "Width", kit::RectMake(110, 166, 90, 18));
    Label(content, "Height", kit::RectMake(250, 166, 90, 18));
    controller->widthField = kit::TextField::Make(kit::RectMake(110, 140, 100, 24));
    // The swap button sits in the gap of 40 between the fields, from 210 to 250, with 4 to spare
    // on each side.
    foundation::Ref<kit::Button> swap = TitledButton(content, "⇄", kit::RectMake(214, 140, 32, 24));
    controller->heightField = kit::TextField::Make(kit::RectMake(250, 140, 100, 24));
    Label(content, "px", kit::RectMake(356, 140, 40, 24));
    Label(content, "Paper", kit::RectMake(20, 100, 80, 22));
    controller->papersPopupButton = kit::PopUpButton::Make(kit::RectMake(110, 98, 290, 26));
    Label(content, "Color", kit::RectMake(20, 64, 80, 22));
    controller->colorPickerButton = kit::Button::Make(kit::RectMake(110, 62, 60, 26));
    foundation::Ref<kit::Button> open = TitledButton(content, "Open…", kit::RectMake(20, 16, 90, 28));
    foundation::Ref<kit::Button> cancel = TitledButton(content, "Cancel", kit::RectMake(214, 16, 90, 28));
    controller->okButton = TitledButton(content, "OK", kit::RectMake(310, 16, 90, 28));
    // The controls are checked together, before the code below uses them without further tests.
    if (!controller->presetsPopupButton || !controller->widthField || !swap || !controller->heightField ||
        !controller->papersPopupButton || !controller->colorPickerButton || !open || !cancel || !controller->okButton)
        return false;
    // The panels' light pop-up field (without memory for it, the toolkit's
    // look).
    for (kit::PopUpButton* button : {controller->presetsPopupButton.Get(), controller->papersPopupButton.Get()})
        button->SetCell(PenolithPopUpButtonCell::make().Get());
    // Return answers OK and Escape Cancel, as in any dialog.
    controller->okButton->SetKeyEquivalent("\r");
    cancel->SetKeyEquivalent("\x1b");

    for (const PresetItem& preset : Presets) {
        foundation::Ref<PenolithDataMenuItem> item = PenolithDataMenuItem::make(preset.title, {}, preset.key);
        if (!item || !controller->presetsPopupButton->AddItem(item.Get()))
            return false;
        controller->customSizeMenuItem = item; // the last one
    }
    for (const PresetItem& paper : Papers) {
        foundation::Ref<PenolithDataMenuItem> item = PenolithDataMenuItem::make(paper.title, {}, paper.key);
        if (!item || !controller->papersPopupButton->AddItem(item.Get()))
            return false;
    }
    for (kit::TextField* field : {controller->widthField.Get(), controller->heightField.Get()}) {
        // Both fields share the one formatter, so the same limits hold for width and height.
        field->SetFormatter(formatter.Get());
        field->SetAlignment(kit::TextAlignment::Right);
    }
    content->AddSubview(controller->presetsPopupButton.Get());
    content->AddSubview(controller->widthField.Get());
    content->AddSubview(controller->heightField.Get());
    content->AddSubview(controller->papersPopupButton.Get());
    content->AddSubview(controller->colorPickerButton.Get());

    // The controller and its view live as long as the window; the buttons'
    // actions borrow them.
    PenolithNewDocumentViewController* target = controller.Get();
    controller->presetsPopupButton->SetAction([target](kit::PopUpButton* sender) { target->presetButtonClicked(sender); });
    swap->SetAction([target](kit::Button*) { target->swapButtonPressed(); });
    controller->colorPickerButton->SetAction([target](kit::Button*) { target->colorPickerButtonClicked(); });
    // The owner is captured as a plain pointer and not retained, so it must still exist whenever
    // one of these three buttons is clicked.
    controller->okButton->SetAction(
        [owner](kit::Button* sender) { SendToOwner(owner, "newDocumentSheetOKButtonClicked:", sender); });
    cancel->SetAction(
        [owner](kit::Button* sender) { SendToOwner(owner, "newDocumentSheetCancelButtonClicked:", sender); });
    open->SetAction([owner](kit::Button* sender) { SendToOwner(owner, "newDocumentSheetOpenButtonClicked:", sender); });

    // Called by hand once fields, menu items and actions are in place, so the controller finds its
    // controls filled.
    controller->ViewDidLoad();
    if (topLevelObjects) {
        // The list gets references of its own, sheet first and controller second; the local ones
        // end with this function.
        topLevelObjects->push_back(foundation::Ref<foundation::Object>::Retain(sheet.Get()));
        topLevelObjects->push_back(foundation::Ref<foundation::Object>::Retain(controller.Get()));
    }
    return true;
}
