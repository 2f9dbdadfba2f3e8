#include "documents/document/PenolithSymmetryPickerWindowController.h"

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

void PenolithSymmetryPickerContentController::SetRepresentedObject(foundation::Object* object)
{
    kit::ViewController::SetRepresentedObject(object);
    picker_->setRepresentedObject(object);
}

void PenolithSymmetryPickerContentController::addPaletteInCurrentScreen() { picker_->addPaletteInCurrentScreen(); }

void PenolithSymmetryPickerContentController::resetPalettePosition() { picker_->resetPalettePosition(); }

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
    if (!picker || !controller)
        return nullptr;
    controller->content_ = foundation::MakeRef<PenolithSymmetryPickerContentController>(picker.Get());
    if (!controller->content_)
        return nullptr;
    controller->SetWindow(picker->window());
    controller->content_->SetWindowController(controller.Get());
    return controller;
}

void PenolithSymmetryPickerWindowController::ShowWindow()
{
    if (PenolithSymmetryPickerViewController* shown = picker())
        shown->showWindow();
}

void PenolithSymmetryPickerWindowController_Register(PenolithSymmetryPickerServices services)
{
    kit::Storyboard::RegisterWindowController(
        "PenolithSymmetryPickerViewController", "Symmetry Picker Window Controller",
        [services]() -> foundation::Ref<kit::WindowController> { return PenolithSymmetryPickerWindowController::make(services); });
}
