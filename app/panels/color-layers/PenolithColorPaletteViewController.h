// PenolithColorPaletteViewController: the colour palette window: the swatch
// strip (PenolithColorPalette) between a close button above and the add and
// remove buttons below, on a drag handle whose bottom strip resizes the
// window's height.
//
// Swatch clicks become the brush colour (told to the delegate, the document
// window's controller); the selected swatch (`currentSelectedTag`: -1 none,
// 0..n-1 a colour, n the eraser) and the one before it are kept in the user
// defaults under "PenolithColorPaletteViewController.currentSelectedTag" and
// ".previousSelectedTag". A second click on the selected swatch, or a long
// press, opens the colour picker to replace it; the add button opens the
// picker seeded with the canvas colour to add one; remove mode deletes
// swatches; the eraser swatch makes the brush an eraser. The window's height
// follows the number of colours between 240 points and (n + 2) x 40 + 40,
// at most 0.9 of its screen's height.
//
// The colour drop: a brush colour set from elsewhere (setCurrentColor) that
// is not in the palette shows a small window beside the strip, pointing
// where the colour would go, whose button adds it. It lives among the
// document's window controllers until a later colour is found in the
// palette or the palette is loaded again.
//
// Colours dragged onto a swatch (a colour, or its "#rrggbb" text) replace
// that swatch's colour; onto the eraser or the strip's empty part they are
// added. Dropped data is read strictly (DraggingInfo_ColorOfItem); anything
// else is refused with a console line.
//
// The window controller is registered under the storyboard
// "PenolithColorPaletteWindowController", identifier "Color Palette Window
// Controller" (with the colour drop's). What the controller reaches outside
// goes through PenolithColorPaletteServices; an empty entry uses the
// application's own (the current document's canvas, the application
// delegate's "colorPalette:" toggle, the canvas window's screen).
//
// Ownership: the controller owns its views, the open pickers' and the drop's
// window controllers; the delegate and the document are borrowed. Main
// thread only.
#pragma once

#include "panels/color-layers/PenolithColorDropViewController.h"
#include "panels/color-layers/PenolithColorPalette.h"
#include "panels/color-layers/PenolithColorPaletteDelegate.h"
#include "panels/color-layers/PenolithColorPaletteList.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"
#include "panels/tools/PenolithDraggableView.h"

#include "documents/document/PenolithColorPaletteContent.h"

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Screen.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <functional>
#include <optional>
#include <string>

class PenolithColorPaletteViewController;
class PenolithDocument;
namespace kit {
class DraggingInfo;
}

class PenolithColorPaletteViewControllerDelegate {
public:
    virtual ~PenolithColorPaletteViewControllerDelegate() = default;
    // palette:colorPicked:
    virtual void paletteColorPicked(PenolithColorPaletteViewController* palette, kit::Color color) = 0;
};

struct PenolithColorPaletteServices {
    // The document window's canvas colour (the add picker's start).
    std::function<std::optional<kit::Color>()> canvasColor;
    // The application delegate's colour palette toggle (the close button).
    std::function<void()> togglePalette;
    // The screen of the document's canvas window (placement).
    std::function<foundation::Ref<kit::Screen>()> currentScreen;
};

class PenolithColorPaletteViewController final : public kit::ViewController,
                                                 public PenolithColorPaletteContent,
                                                 public PenolithColorPickerViewControllerDelegate,
                                                 public PenolithColorPaletteDelegate,
                                                 public PenolithDraggableViewDelegate,
                                                 public PenolithColorDropViewControllerDelegate {
    FOUNDATION_CLASS(PenolithColorPaletteViewController)

    static constexpr double WindowWidth = 60.0;
    static constexpr double MinimumHeight = 240.0;

    static const char* ClassName();                  // "PenolithColorPaletteViewController"
    static const char* StoryboardName();             // "PenolithColorPaletteWindowController"
    static const char* WindowControllerIdentifier(); // "Color Palette Window Controller"
    static std::string CurrentSelectedTagKey();      // ClassName + ".currentSelectedTag"
    static std::string PreviousSelectedTagKey();     // ClassName + ".previousSelectedTag"
    // Registers the palette's and the colour drop's window controllers.
    static void registerStoryboard(PenolithColorPaletteServices services = {});

    // Null when memory runs out.
    static foundation::Ref<PenolithColorPaletteViewController> make(PenolithColorPaletteServices services = {});
    ~PenolithColorPaletteViewController() override;

    PenolithColorPaletteViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithColorPaletteViewControllerDelegate* delegate) { delegate_ = delegate; }
    PenolithDocument* currentDocument() const;

    // Outlets (null before the view is loaded).
    PenolithColorPalette* colorPalette() { return GetView() ? colorPalette_.Get() : nullptr; }
    kit::Button* removeButton() { return GetView() ? removeButton_.Get() : nullptr; }
    kit::Button* addButton() { return GetView() ? addButton_.Get() : nullptr; }
    kit::Button* closeButton() { return GetView() ? closeButton_.Get() : nullptr; }
    PenolithColorbarDraggableView* draggableView() { return GetView() ? draggableView_.Get() : nullptr; }
    kit::WindowController* colorDropWindowController() const { return colorDropWindowController_.Get(); }
    kit::WindowController* addColorWindowController() const { return addColorWindowController_.Get(); }
    kit::WindowController* replaceColorWindowController() const { return replaceColorWindowController_.Get(); }
    long colorDropIndex() const { return colorDropIndex_; }
    long currentSelectedTag() const { return currentSelectedTag_; }
    long previousSelectedTag() const { return previousSelectedTag_; }
    const PenolithColorPaletteList& list() const { return list_; }
    long numberOfColors() const { return static_cast<long>(list_.colors().size()); }

    // PenolithColorPaletteContent.
    void documentWasLoaded() override;
    void showWindow(foundation::Object* sender) override;
    void hideWindow(foundation::Object* sender) override;
    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;
    void setPaletteDelegate(kit::ViewController* documentViewController) override;

    void setCurrentColor(kit::Color color);
    std::optional<kit::Color> currentColor() const;
    void displayCurrentColor();
    void displayColorPicker();
    void reset();
    void adjustMaxWindowSize();
    void setColorDropFrame();

    // Actions.
    void colorButtonPressed(PenolithPaletteColorButton* sender);
    void colorButtonLongPressed(PenolithPaletteColorButton* sender);
    void eraserButtonPressed(PenolithPaletteColorButton* sender);
    void addColor(foundation::Object* sender);
    void removeColor(foundation::Object* sender);
    void dismiss(foundation::Object* sender);
    void selectColor(PenolithPaletteColorButton* sender);
    void deleteColor(PenolithPaletteColorButton* sender);

    // A colour dragged onto the strip: `tag` the swatch under the drop (-1
    // or the eraser's: none). Answers whether the colour was taken.
    bool dropColor(kit::Color color, long tag);

    // Delegates.
    void colorPickerWillDismiss(PenolithColorPickerViewController* picker) override;
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;
    void colorPaletteDidEnterRemoveMode(PenolithColorPalette* palette) override;
    void colorPaletteDidExitRemoveMode(PenolithColorPalette* palette) override;
    void scrollViewContentOffsetDidChange(PenolithScrollView* scrollView, kit::Point offset) override;
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;
    void draggableViewDidMoveWindow(PenolithDraggableView* view) override;
    void colorDropDidAddColor(PenolithColorDropViewController* drop) override;

    void LoadView() override;
    void ViewWillAppear() override;
    void ViewDidAppear() override;

private:
    explicit PenolithColorPaletteViewController(PenolithColorPaletteServices services)
        : services(std::move(services))
    {
    }
    kit::Window* paletteWindow() const;
    foundation::Ref<kit::Screen> screenForPlacement() const;
    static kit::Point defaultOffset(kit::Window* window, kit::Screen* screen);
    PenolithColorDropViewController* colorDrop() const;
    PenolithColorPaletteDocument documentList();
    void closePickers();
    void closeAddPicker();
    void storeTags();
    void removeSelectedColor();
    void removeColorDrop();
    void scrollToSwatch(long tag);
    void setWindowHeight(double height, double width);

    PenolithColorPaletteServices services;
    PenolithColorPaletteViewControllerDelegate* delegate_ = nullptr;
    PenolithColorPaletteList list_;
    foundation::Ref<PenolithColorbarDraggableView> draggableView_;
    foundation::Ref<PenolithColorPalette> colorPalette_;
    foundation::Ref<kit::Button> removeButton_;
    foundation::Ref<kit::Button> addButton_;
    foundation::Ref<kit::Button> closeButton_;
    foundation::Ref<kit::WindowController> colorDropWindowController_;
    foundation::Ref<kit::WindowController> addColorWindowController_;
    foundation::Ref<kit::WindowController> replaceColorWindowController_;
    long colorDropIndex_ = -1;
    long currentSelectedTag_ = 0;
    long previousSelectedTag_ = -1;
};
