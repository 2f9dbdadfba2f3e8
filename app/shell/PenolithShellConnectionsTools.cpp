// The tools' part of the program's assembly: what the draw handler, the
// eyedropper and the document window's controller need of the modules
// beside them for the gradient, the text tool, the floating stickers, the
// eyedropper and the layer transform. Run once by
// PenolithShellConnections_InstallModules, after the canvas's and the
// controller's own hooks are in place, so these entries join them.
#include "shell/PenolithShellConnections.h"

#include "shell/PenolithViewController.h"
#include "shell/PenolithViewControllerHooks.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithGradientTool.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEventHandlerColorEyedropper.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewEventHandlerDrawTextAndStickers.h"
#include "documents/document/PenolithDocument.h"
#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"

#include "kit/DocumentController.h"

namespace {

PenolithColorMixerViewController* CurrentColorMixer()
{
    kit::DocumentController* controller = kit::DocumentController::Shared();
    auto* document = controller ? foundation::As<PenolithDocument>(controller->CurrentDocument()) : nullptr;
    return document ? foundation::As<PenolithColorMixerViewController>(document->colorMixerViewController()) : nullptr;
}

} // namespace

void PenolithShellConnections_FillToolServices(PenolithShellServices* services)
{
    if (!services)
        return;
    // The layer commands of the menu (fill, cut or copy to a new layer)
    // end in the current document's thumbnails, whose reads run the queued
    // work at once.
    services->refreshLayerPaletteThumbnails = [] {
        kit::DocumentController* controller = kit::DocumentController::Shared();
        if (auto* document = controller ? foundation::As<PenolithDocument>(controller->CurrentDocument()) : nullptr)
            document->refreshLayerPaletteThumbnails();
    };
}

void PenolithShellConnections_InstallTools()
{
    // The draw handler: the fill tool's gradient mode against the process's
    // engine wrapper (the one every document window uses), and the text
    // press and the sticker gestures.
    PenolithDrawHandlerServices drawServices = PenolithViewEventHandlerDraw::services();
    PenolithGradientTool_InstallServices(&drawServices, PenolithEngineWrapper::sharedInstance());
    PenolithViewEventHandlerDraw_InstallTextAndStickerGestures(&drawServices);
    PenolithViewEventHandlerDraw::setServices(std::move(drawServices));

    // The eyedropper's colour goes to the open colour picker, else to the
    // current document's colour mixer.
    PenolithColorEyedropperServices eyedropper = PenolithViewEventHandlerColorEyedropper::services();
    PenolithColorPickerViewController::fillEyedropperServices(&eyedropper);
    PenolithColorMixerViewController::fillEyedropperServices(&eyedropper, CurrentColorMixer);
    PenolithViewEventHandlerColorEyedropper::setServices(std::move(eyedropper));

    // Layer > Transform lifts the current layer into a sticker through the
    // canvas.
    PenolithViewControllerHooks hooks = PenolithViewController_DefaultHooks();
    hooks.liftCurrentLayer = [](PenolithView* canvas) {
        if (canvas)
            canvas->createStickerFromCurrentLayer();
    };
    PenolithViewController_SetDefaultHooks(std::move(hooks));
}
