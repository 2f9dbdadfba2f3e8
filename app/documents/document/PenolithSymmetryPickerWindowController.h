// PenolithSymmetryPickerWindowController: the symmetry picker palette
// (PenolithSymmetryPickerViewController, which owns its panel window) as a
// document palette: a window controller over the picker's window whose
// content controller takes the palette contract (PenolithPaletteContent.h).
//
// Showing goes through the picker's own showWindow (its will-appear set-up,
// the window ordered front, its did-appear sizing). The content controller
// forwards the represented object and the placement calls to the picker and
// makes the document window's controller the picker's delegate when it is a
// PenolithSymmetryPickerViewControllerDelegate.
//
// PenolithSymmetryPickerWindowController_Register puts the palette in the
// storyboard registry under "PenolithSymmetryPickerViewController" /
// "Symmetry Picker Window Controller" (the shell does it at start-up); each
// instantiation makes a new picker with the services given.
//
// Ownership: the window controller retains its content controller, which
// retains the picker, which retains its window. Main thread only.
#pragma once

#include "documents/document/PenolithPaletteContent.h"

#include "canvas/PenolithSymmetryPickerViewController.h"
#include "panels/tools/PenolithDraggableViewDelegate.h"

#include "foundation/Ref.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

class PenolithSymmetryPickerContentController final : public kit::ViewController,
                                                       public PenolithPaletteContent,
                                                       public PenolithDraggableViewDelegate {
    FOUNDATION_CLASS(PenolithSymmetryPickerContentController)

    explicit PenolithSymmetryPickerContentController(PenolithSymmetryPickerViewController* picker)
        : picker_(foundation::RetainRef(picker))
    {
    }
    ~PenolithSymmetryPickerContentController() override;
    PenolithSymmetryPickerViewController* picker() const { return picker_.Get(); }

    void LoadView() override;
    void SetRepresentedObject(foundation::Object* object) override;
    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;
    void setPaletteDelegate(kit::ViewController* documentViewController) override;
    // The palette's drag handle was let go: the picker stores the frame.
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;

private:
    foundation::Ref<PenolithSymmetryPickerViewController> picker_;
};

class PenolithSymmetryPickerWindowController final : public kit::WindowController {
    FOUNDATION_CLASS(PenolithSymmetryPickerWindowController)

    // Null when memory runs out.
    static foundation::Ref<PenolithSymmetryPickerWindowController> make(PenolithSymmetryPickerServices services);

    PenolithSymmetryPickerViewController* picker() const { return content_ ? content_->picker() : nullptr; }
    // The content controller is kept here, not by the picker's window: the
    // picker retains its window, so the window may not retain the picker.
    kit::ViewController* ContentViewController() const override { return content_.Get(); }
    void ShowWindow() override;

private:
    PenolithSymmetryPickerWindowController() = default;
    foundation::Ref<PenolithSymmetryPickerContentController> content_;
};

void PenolithSymmetryPickerWindowController_Register(PenolithSymmetryPickerServices services);
