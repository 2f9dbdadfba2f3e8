// PenolithSymmetryPickerViewController: the symmetry picker, a small
// floating palette with one toggle button per kind of symmetry (mirror,
// 4-, 6- and 8-fold). Choosing one tells the delegate (the document
// window's controller, which sets the canvas's axes number).
//
// The controller is also the palette's window controller: it owns its
// window (a floating panel) and its view: a background box holding the
// stack of choice buttons. Lifecycle: loadView (viewDidLoad builds the four
// choices), then every showing runs viewWillAppear (the panel set up, the
// buttons rebuilt with the selected one highlighted, the window placed on
// the current screen) and viewDidAppear (the window sized to the box).
// `selectedSymmetry` starts empty and is not stored; placement follows
// PenolithPalettePlacement with the default place 160 points from the left
// and 60 above the bottom of the screen.
//
// What it asks of the document and the help panel goes through
// PenolithSymmetryPickerServices, each entry optional:
//   currentScreen     the screen of the current document's canvas window;
//                     empty or null: the palette window's screen, else the
//                     main screen
//   hasCurrentDocument / hideSymmetryPalette
//                     dismiss: sends the current document
//                     setSymmetryPaletteHidden: YES; empty: nothing (no
//                     document)
//   showHelp          (type, first page, contextual): the help pages;
//                     empty: nothing
//
// Ownership: the delegate is borrowed (weak); the choices list holds the
// choices, `selectedSymmetry` points into it. Main thread only.
#pragma once

#include "canvas/SymmetryChoice.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Screen.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <functional>
#include <string>
#include <vector>

class PenolithSymmetryPickerViewController;

class PenolithSymmetryPickerViewControllerDelegate {
public:
    virtual ~PenolithSymmetryPickerViewControllerDelegate() = default;
    // picker:symmetry:
    virtual void pickerSymmetry(PenolithSymmetryPickerViewController* picker, SymmetryChoice* choice) = 0;
};

struct PenolithSymmetryPickerServices {
    std::function<foundation::Ref<kit::Screen>()> currentScreen;
    std::function<bool()> hasCurrentDocument;
    std::function<void()> hideSymmetryPalette;
    std::function<void(const std::string& type, long firstPage, bool contextual)> showHelp;
};

class PenolithSymmetryPickerViewController final : public foundation::Object {
    FOUNDATION_CLASS(PenolithSymmetryPickerViewController)

    // "PenolithSymmetryPickerViewController": the user-defaults key's stem.
    static const char* ClassName();
    // Null when memory runs out.
    static foundation::Ref<PenolithSymmetryPickerViewController> make(
        PenolithSymmetryPickerServices services = PenolithSymmetryPickerServices{});
    ~PenolithSymmetryPickerViewController() override;

    PenolithSymmetryPickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithSymmetryPickerViewControllerDelegate* delegate) { delegate_ = delegate; }
    // The represented object (the document); borrowed, may be null.
    foundation::Object* representedObject() const { return representedObject_; }
    void setRepresentedObject(foundation::Object* object) { representedObject_ = object; }

    // Builds the view and the window on first use, then viewDidLoad.
    kit::View* view();
    kit::Window* window();
    kit::View* backgroundBox() const { return backgroundBox_.Get(); }
    kit::View* symmetryButtonsStackView() const { return stackView_.Get(); }
    // The help ("?": showHelp) and close ("×": dismiss) buttons.
    kit::Button* helpButton() const { return helpButton_.Get(); }
    kit::Button* closeButton() const { return closeButton_.Get(); }
    // The handle that moves the palette's window (the palettes' drag view,
    // whose release should reach draggableViewDidUpdateWindow): laid under
    // the buttons over the whole box. Whoever makes the picker gives it.
    void setDragHandle(foundation::Ref<kit::View> handle);
    kit::View* dragHandle() const { return dragHandle_.Get(); }

    const std::vector<foundation::Ref<SymmetryChoice>>& symmetryChoices() const { return symmetryChoices_; }
    const std::vector<foundation::Ref<kit::Button>>& choiceButtons() const { return choiceButtons_; }
    SymmetryChoice* selectedSymmetry() const { return selectedSymmetry_; }

    // Shows the palette as its window controller does: viewWillAppear, the
    // window ordered front, viewDidAppear. hideWindow orders it out.
    void showWindow();
    void hideWindow();

    void viewDidLoad();
    void viewWillAppear();
    void viewDidAppear();
    void loadSymmetryChoices();
    void configureSymmetryStackView();
    void selectSymmetry(kit::Button* sender);
    void selectSymmetryWithAxesNumber(int axes);
    void reloadWindowSize();
    void showHelp();
    void dismiss();
    // The palette's handle reports a move: its frame is stored.
    void draggableViewDidUpdateWindow();
    void addPaletteInCurrentScreen();
    void resetPalettePosition();

private:
    explicit PenolithSymmetryPickerViewController(PenolithSymmetryPickerServices services)
        : services(std::move(services))
    {
    }
    void loadView();
    foundation::Ref<kit::Screen> screenForPlacement() const;

    PenolithSymmetryPickerServices services;
    PenolithSymmetryPickerViewControllerDelegate* delegate_ = nullptr;
    foundation::Object* representedObject_ = nullptr;
    foundation::Ref<kit::View> view_;
    foundation::Ref<kit::View> backgroundBox_;
    foundation::Ref<kit::View> stackView_;
    foundation::Ref<kit::Button> helpButton_;
    foundation::Ref<kit::Button> closeButton_;
    foundation::Ref<kit::View> dragHandle_;
    foundation::Ref<kit::Window> window_;
    std::vector<foundation::Ref<SymmetryChoice>> symmetryChoices_;
    std::vector<foundation::Ref<kit::Button>> choiceButtons_;
    SymmetryChoice* selectedSymmetry_ = nullptr;
};
