// PenolithNewDocumentViewController: the content of the new-document sheet:
// the canvas size (a pop-up of presets, one of them "custom", with width and
// height fields and a swap button), the paper (a pop-up) and the paper colour
// (a button that opens the colour picker). The document controller reads
// documentSize, documentPaperName and documentColor whatever button closed
// the sheet.
//
// Presets come from the bundle's "NewDocumentSizes" (PenolithNewDocumentSizes.h);
// the choices are remembered in the user defaults (PenolithNewDocumentDefaults.h):
// read at viewDidLoad, written at viewWillDisappear. The preset pop-up's
// items are data items whose data is a preset key; the paper pop-up's items
// carry the paper name as their data or, for plain items, as their title.
// `isCustomSize` follows the pop-up: set by picking "custom" or by starting
// to type in a size field, cleared by picking any other preset; the custom
// size is remembered when the user leaves "custom" and when the sheet
// disappears with "custom" selected.
//
// The width and height fields show newDocumentWidth and newDocumentHeight
// and set them when an editing in them ends (the binding of the fields).
//
// Outlets are set by the sheet's nib (PenolithNewDocumentSheetNib.h) before
// ViewDidLoad; the controller keeps them. The sheet window keeps the
// controller as its content view controller. The colour picker belongs to the
// colour panels' module and is reached through the services below.
// Main thread only.
#pragma once

#include "documents/document/PenolithNewDocumentSizes.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/PopUpButton.h"
#include "kit/TextField.h"
#include "kit/View.h"
#include "kit/ViewController.h"

#include <cstdint>
#include <functional>
#include <string>

// What the sheet asks of modules it does not own. Filled once at start-up
// (tests fill what they need); every entry may be empty.
struct PenolithNewDocumentSheetServices {
    // Opens the colour picker (the colour picker module's window controller
    // "Color Picker Window Controller"), seeded with `color`, whose OK calls
    // `accepted` with the chosen colour. Answers the picker's window
    // controller, or null when another picker is open (then nothing is
    // shown). Empty: the colour button does nothing.
    std::function<foundation::Ref<foundation::Object>(kit::Color color, std::function<void(kit::Color)> accepted)>
        showColorPicker;
    // The size preset list's path. Empty: the bundle's.
    std::function<std::string()> presetListPath;
};

class PenolithNewDocumentViewController : public kit::ViewController, public kit::TextFieldDelegate {
    FOUNDATION_CLASS(PenolithNewDocumentViewController)

    static foundation::Ref<PenolithNewDocumentViewController> make();
    ~PenolithNewDocumentViewController() override;

    static void setServices(PenolithNewDocumentSheetServices services);
    static const PenolithNewDocumentSheetServices& services();

    // Outlets (the nib's).
    foundation::Ref<kit::Button> okButton;
    foundation::Ref<kit::PopUpButton> presetsPopupButton;
    long customSizeMenuItem = -1; // index of the "custom" item in presetsPopupButton
    foundation::Ref<kit::PopUpButton> papersPopupButton;
    foundation::Ref<kit::Button> colorPickerButton;
    foundation::Ref<kit::TextField> widthField;
    foundation::Ref<kit::TextField> heightField;

    // Sent by the nib once the outlets are set (the view is the sheet's
    // content), and by the sheet as it goes off screen.
    void ViewDidLoad() override;
    void ViewWillDisappear() override;

    // Actions.
    void presetButtonClicked(kit::PopUpButton* sender);
    void swapButtonPressed();
    void colorPickerButtonClicked();

    // Colour picker delegate.
    void colorPickerAcceptedWithColor(kit::Color color);
    void colorPickerUpdatedWithColor(kit::Color) {}
    void colorPickerWillDismiss() {}

    // Size fields.
    bool controlTextShouldBeginEditing(kit::TextField* field) override;
    void controlTextDidEndEditing(kit::TextField* field) override;
    // Ends an editing in progress in either size field, so that what was
    // typed counts (the formatter may correct it and show why).
    void commitEditing();

    uint64_t newDocumentWidth() const { return newDocumentWidth_; }
    uint64_t newDocumentHeight() const { return newDocumentHeight_; }
    void setNewDocumentWidth(uint64_t width);
    void setNewDocumentHeight(uint64_t height);
    bool isCustomSize() const { return isCustomSize_; }
    const PenolithNewDocumentSizes& predefinedSizes() const { return predefinedSizes_; }
    kit::Color internalColor() const { return internalColor_; }
    // Stores the colour and paints the colour button with it.
    void setInternalColor(kit::Color color);
    foundation::Object* colorPickerWindowController() const { return colorPickerWindowController_.Get(); }

    // The answers the document controller reads.
    kit::Size documentSize() const;
    std::string documentPaperName() const;
    kit::Color documentColor() const { return internalColor_; }

    // NO while the size formatter's alert is shown.
    static bool canDismiss();

private:
    PenolithNewDocumentViewController() = default;

    uint64_t newDocumentWidth_ = 0;
    uint64_t newDocumentHeight_ = 0;
    bool isCustomSize_ = false;
    PenolithNewDocumentSizes predefinedSizes_;
    kit::Color internalColor_ = kit::Color_MakeWhite(1.0);
    foundation::Ref<foundation::Object> colorPickerWindowController_;
};
