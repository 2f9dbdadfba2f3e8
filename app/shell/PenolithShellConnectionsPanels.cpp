// The floating palettes' part of the shell's services: the Window menu's
// toggles and check marks reach the current document's palette flags, the
// Color menu reaches its colour palette and colour mixer, and the document
// answers its own commands (palette files, exports) whichever window is key.
#include "shell/PenolithShellConnectionsPanels.h"

#include "documents/document/PenolithColorMixerContent.h"
#include "documents/document/PenolithDocument.h"
#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPaletteViewController.h"

#include "kit/DocumentController.h"

using foundation::Ref;

namespace {

// Borrowed from the shared controller and looked up again at each call, so the entries filled once
// at start-up follow whichever document is current when a menu item runs. Null when the current
// document is of another class.
PenolithDocument* CurrentPenolithDocument()
{
    return foundation::As<PenolithDocument>(kit::DocumentController::Shared()->CurrentDocument());
}

PenolithColorMixerViewController* CurrentMixer()
{
    PenolithDocument* document = CurrentPenolithDocument();
    return document ? foundation::As<PenolithColorMixerViewController>(document->colorMixerViewController()) : nullptr;
}

// Names each PenolithPalette value, as SetHidden does. A palette added to the enum needs its case
// in both, or its check mark and its toggle part ways.
bool IsHidden(PenolithDocument* document, PenolithPalette palette)
{
    switch (palette) {
    case PenolithPalette::TouchBar:
        return document->isTouchBarHidden();
    case PenolithPalette::BrushTips:
        return document->areBrushTipsHidden();
    case PenolithPalette::ColorPalette:
        return document->isColorPaletteHidden();
    case PenolithPalette::ColorMixer:
        return document->isColorMixerHidden();
    case PenolithPalette::LayerPanel:
        return document->isLayerPanelHidden();
    case PenolithPalette::BrushOrientation:
        return document->isBrushOrientationEditorHidden();
    }
    // Reached only by a value outside the enum; it reads as hidden, the same answer
    // isPaletteHidden gives without a document.
    return true;
}

void SetHidden(PenolithDocument* document, PenolithPalette palette, bool hidden)
{
    switch (palette) {
    case PenolithPalette::TouchBar:
        document->setTouchBarHidden(hidden);
        break;
    case PenolithPalette::BrushTips:
        document->setBrushTipsHidden(hidden);
        break;
    case PenolithPalette::ColorPalette:
        document->setColorPaletteHidden(hidden);
        break;
    case PenolithPalette::ColorMixer:
        document->setColorMixerHidden(hidden);
        break;
    case PenolithPalette::LayerPanel:
        document->setLayerPanelHidden(hidden);
        break;
    case PenolithPalette::BrushOrientation:
        document->setBrushOrientationEditorHidden(hidden);
        break;
    }
}

void FillPaletteToggles(PenolithShellServices* services)
{
    services->arePalettesVisible = [] {
        PenolithDocument* document = CurrentPenolithDocument();
        return document && document->arePalettesVisible();
    };
    services->isPaletteHidden = [](PenolithPalette palette) {
        PenolithDocument* document = CurrentPenolithDocument();
        return !document || IsHidden(document, palette);
    };
    // The reference holds the document until its setter has returned, even if the work set off
    // there makes another document current.
    services->setPaletteHidden = [](PenolithPalette palette, bool hidden) {
        if (Ref<PenolithDocument> document = foundation::RetainRef(CurrentPenolithDocument()))
            SetHidden(document.Get(), palette, hidden);
    };
}

void FillColorMenu(PenolithShellServices* services)
{
    services->colorPaletteDisplayColorPicker = [] {
        PenolithDocument* document = CurrentPenolithDocument();
        if (auto* palette = document ? foundation::As<PenolithColorPaletteViewController>(
                                           document->colorPaletteViewController())
                                     : nullptr)
            palette->displayColorPicker();
    };
    // Captures nothing and is copied into the entries below, so they stay usable after this
    // function has returned.
    auto contract = []() -> PenolithColorMixerContent* {
        PenolithDocument* document = CurrentPenolithDocument();
        return document ? document->colorMixer() : nullptr;
    };
    // Without a mixer the answer is the strip's lower end, which keeps it inside the range that
    // the minimum and maximum entries report.
    services->mixColorViewPosition = [contract]() -> long {
        PenolithColorMixerContent* mixer = contract();
        return mixer ? mixer->mixPosition() : PenolithColorMixerContent::positionMinimum;
    };
    services->mixColorViewMinimumPosition = [] { return PenolithColorMixerContent::positionMinimum; };
    services->mixColorViewMaximumPosition = [] { return PenolithColorMixerContent::positionMaximum; };
    services->setMixColorViewPosition = [contract](long position) {
        if (PenolithColorMixerContent* mixer = contract())
            mixer->setMixPosition(position);
    };
    // Begin and finish pass the mixer's own strip as the sender, as if the strip had reported the
    // gesture itself. A mixer whose strip does not exist yet is left alone.
    services->colorMixerDidBeginSettingPosition = [] {
        PenolithColorMixerViewController* mixer = CurrentMixer();
        if (mixer && mixer->mixColorView())
            mixer->mixColorViewUserDidBeginSettingPosition(mixer->mixColorView());
    };
    services->colorMixerDidFinishSettingPosition = [] {
        PenolithColorMixerViewController* mixer = CurrentMixer();
        if (mixer && mixer->mixColorView())
            mixer->mixColorViewUserDidFinishSettingPosition(mixer->mixColorView());
    };
}

// The document's own commands (New, Load, Save and Reset Palette, the
// exports) reach it from the menu bar also while a palette or no window is
// key, after the document window's controller and the shell's document
// actions.
void AddDocumentResponder(PenolithShellServices* services)
{
    // The earlier function is copied before the entry is replaced. Reading it through services
    // inside the new one would find the new one and call itself without end.
    auto before = services->respondersBeforeApplication;
    services->respondersBeforeApplication = [before]() {
        std::vector<Ref<foundation::Object>> responders;
        if (before)
            responders = before();
        // Goes behind the earlier responders, which therefore get a command first. Without a
        // current document the list holds just the earlier entries, not a null one.
        if (PenolithDocument* document = CurrentPenolithDocument())
            responders.push_back(foundation::RetainRef(static_cast<foundation::Object*>(document)));
        return responders;
    };
}

} // namespace

// Call it once for a given services value: AddDocumentResponder wraps what it finds, so a second
// run would list the document twice. An assignment to respondersBeforeApplication after this call
// would drop the document from the chain.
void PenolithShellConnections_FillPanelServices(PenolithShellServices* services)
{
    if (!services)
        return;
    FillPaletteToggles(services);
    FillColorMenu(services);
    AddDocumentResponder(services);
}
