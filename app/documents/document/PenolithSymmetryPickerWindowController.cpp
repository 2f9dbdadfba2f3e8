/*
 * Wraps the symmetry picker so that the document can treat it like its other palettes. The factory
 * builds the picker first, then the content controller around it, then joins both to a window
 * controller that borrows the picker's own window. Afterwards calls travel one way, from window
 * controller or content controller to the picker. The drag handle is the exception: it reports to
 * the content controller, which passes the event on to the picker.
 */
#include "documents/document/PenolithSymmetryPickerWindowController.h"

#include "panels/tools/PenolithDraggableView.h"

#include "kit/Storyboard.h"

const foundation::Class* PenolithSymmetryPickerContentController::StaticClass()
{
    static const foundation::Class type("PenolithSymmetryPickerContentController", kit::ViewController::StaticClass(), {});
    return &type;
}

const foundation::Class* PenolithSymmetryPickerWindowController::StaticClass()
{
    static const foundation::Class type("PenolithSymmetryPickerWindowController", kit::WindowController::StaticClass(), {});
    return &type;
}

void PenolithSymmetryPickerContentController::LoadView() { SetView(picker_->view()); }

// Both sides get the object: the base class keeps its own record, and the picker works from the
// object it is handed here.
void PenolithSymmetryPickerContentController::SetRepresentedObject(foundation::Object* object)
{
    kit::ViewController::SetRepresentedObject(object);
    picker_->setRepresentedObject(object);
}

PenolithSymmetryPickerContentController::~PenolithSymmetryPickerContentController()
{
    // The handle may outlive this controller in a view tree held elsewhere.
    if (auto* handle = foundation::As<PenolithDraggableView>(picker_ ? picker_->dragHandle() : nullptr))
        handle->setDelegate(nullptr);
}

void PenolithSymmetryPickerContentController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    picker_->draggableViewDidUpdateWindow();
}

void PenolithSymmetryPickerContentController::addPaletteInCurrentScreen() { picker_->addPaletteInCurrentScreen(); }

void PenolithSymmetryPickerContentController::resetPalettePosition() { picker_->resetPalettePosition(); }

// The cast goes sideways from the view controller to an unrelated interface, so it needs the
// run-time type. A null argument or a controller without that interface gives null, which replaces
// any earlier delegate.
void PenolithSymmetryPickerContentController::setPaletteDelegate(kit::ViewController* documentViewController)
{
    picker_->setDelegate(dynamic_cast<PenolithSymmetryPickerViewControllerDelegate*>(documentViewController));
}

foundation::Ref<PenolithSymmetryPickerWindowController> PenolithSymmetryPickerWindowController::make(
    PenolithSymmetryPickerServices services)
{
    foundation::Ref<PenolithSymmetryPickerViewController> picker = PenolithSymmetryPickerViewController::make(std::move(services));
    foundation::Ref<PenolithSymmetryPickerWindowController> controller =
        foundation::Ref<PenolithSymmetryPickerWindowController>::Adopt(new (std::nothrow) PenolithSymmetryPickerWindowController());
    // Both objects are held by references already, so whichever one was made is released on this
    // return.
    if (!picker || !controller)
        return nullptr;
    controller->content_ = foundation::MakeRef<PenolithSymmetryPickerContentController>(picker.Get());
    if (!controller->content_)
        return nullptr;
    // The palette has no title bar: it moves by its background, the
    // palettes' drag handle.
    if (foundation::Ref<PenolithDraggableView> handle = PenolithDraggableView::make()) {
        // The handle reports to the content controller, whose destructor takes this link back. Any
        // new place that hands the controller to the handle needs the same clearing.
        handle->setDelegate(controller->content_.Get());
        picker->setDragHandle(handle);
    }
    // The controller adopts the window the picker already has, so both refer to the same one and
    // no second window is made.
    controller->SetWindow(picker->window());
    controller->content_->SetWindowController(controller.Get());
    return controller;
}

// Replaces the base class's showing altogether, so that the picker's own set-up and sizing steps
// run. Before the content controller is set, picker() is null and nothing is shown.
void PenolithSymmetryPickerWindowController::ShowWindow()
{
    if (PenolithSymmetryPickerViewController* shown = picker())
        shown->showWindow();
}

void PenolithSymmetryPickerWindowController_Register(PenolithSymmetryPickerServices services)
{
    // The closure keeps its own copy of the services and passes a fresh copy to each make(), so
    // one registration can serve repeated instantiations.
    kit::Storyboard::RegisterWindowController(
        "PenolithSymmetryPickerViewController", "Symmetry Picker Window Controller",
        [services]() -> foundation::Ref<kit::WindowController> { return PenolithSymmetryPickerWindowController::make(services); });
}
