// PenolithNewDocumentViewController: the content of the new-document sheet:
// the canvas size (a pop-up of presets, one of them "custom", with width and
// height fields and a swap button), the paper (a pop-up) and the paper colour
// (a button that opens the colour picker). The document controller reads
// documentSize, documentPaperName and documentColor whatever button closed
// the sheet.
//
// Presets come from the bundle's "NewDocumentSizes" (PenolithNewDocumentSizes.h);
// the choices are remembered in the user defaults (PenolithNewDocumentDefaults.h):
// read at ViewDidLoad, written at ViewWillDisappear. The preset pop-up's
// items are PenolithDataMenuItems whose data is a preset key; the paper
// pop-up's items carry the paper name as their data or, for other items, as
// their title.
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
// controller as its content view controller. The colour button opens the
// application's colour picker (PenolithColorPickerViewController) with this
// controller as its delegate, while no other picker is open.
// Main thread only.
#pragma once

#include "documents/document/PenolithNewDocumentSizes.h"

#include "panels/color-layers/PenolithColorPickerViewController.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/MenuItem.h"
#include "kit/PopUpButton.h"
#include "kit/TextField.h"
#include "kit/View.h"
#include "kit/ViewController.h"

#include <cstdint>
#include <functional>
#include <string>

// Where the sheet finds its size presets. Set once at start-up (tests set
// their own); empty: the bundle's list.
struct PenolithNewDocumentSheetServices {
    std::function<std::string()> presetListPath;
};

class PenolithNewDocumentViewController : public kit::ViewController,
                                          public kit::TextFieldDelegate,
                                          public PenolithColorPickerViewControllerDelegate {
    FOUNDATION_CLASS(PenolithNewDocumentViewController)

    static foundation::Ref<PenolithNewDocumentViewController> make();
    ~PenolithNewDocumentViewController() override;

    static void setServices(PenolithNewDocumentSheetServices services);
    static const PenolithNewDocumentSheetServices& services();

    // Outlets (the nib's).
    foundation::Ref<kit::Button> okButton;
    foundation::Ref<kit::PopUpButton> presetsPopupButton;
    foundation::Ref<kit::MenuItem> customSizeMenuItem; // the "custom" item of presetsPopupButton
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

    // Colour picker delegate: only an accepted colour is taken.
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController*, kit::Color) override {}
    void colorPickerWillDismiss(PenolithColorPickerViewController*) override {}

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
    kit::WindowController* colorPickerWindowController() const { return colorPickerWindowController_.Get(); }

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
    foundation::Ref<kit::WindowController> colorPickerWindowController_;
};
