/*
 * Creates, shows and releases the windows of one document. The constructor picks up the
 * new-document choices and connects the engine wrapper; MakeWindowControllers then builds the main
 * window and the palettes from a table, and stores each palette's window and content controllers
 * in two arrays indexed by palette. The accessors read these arrays and cast the content to the
 * interface a caller needs, so they answer null before the windows are made, for an absent palette
 * and after Close. ShowWindows relies on the same arrays to tell palettes from other windows.
 */
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithBrushPickerContent.h"
#include "documents/document/PenolithColorMixerContent.h"
#include "documents/document/PenolithColorPaletteContent.h"
#include "documents/document/PenolithDocumentController.h"
#include "documents/document/PenolithDocumentServices.h"
#include "documents/document/PenolithLayerPanelContent.h"
#include "documents/document/PenolithNewDocumentChoices.h"

#include "canvas/PenolithEngineWrapper.h"
#include "shell/PenolithViewController.h"

#include "foundation/ConsoleLog.h"
#include "kit/DocumentController.h"
#include "kit/Storyboard.h"

// The descriptor is a function-local static, built on the first call and shared afterwards. The
// strings are the names the actions are registered under; renaming a C++ method does not change
// them.
const foundation::Class* PenolithDocument::StaticClass()
{
    using D = PenolithDocument;
    static const foundation::Class type("PenolithDocument", kit::Document::StaticClass(),
                                        {
                                            foundation::Method("onLayerBasePNGSet:", &D::onLayerBasePNGSet),
                                            foundation::Method("savePalette:", &D::savePalette),
                                            foundation::Method("loadPalette:", &D::loadPalette),
                                            foundation::Method("resetPalette:", &D::resetPalette),
                                            foundation::Method("newPalette:", &D::newPalette),
                                            foundation::Method("exportToJPG:", &D::exportToJPG),
                                            foundation::Method("exportToPNG:", &D::exportToPNG),
                                            foundation::Method("exportToPSD:", &D::exportToPSD),
                                            foundation::Method("exportLayers:", &D::exportLayers),
                                            foundation::Method("exportDocument:", &D::exportDocument),
                                            foundation::Method("runPageLayout:", &D::runPageLayout),
                                            foundation::Method("printDocument:", &D::printDocument),
                                            foundation::Method("eraseLayer:", &D::eraseLayer),
                                        });
    return &type;
}

namespace {

// Ties a palette to the storyboard and identifier its window controller is made from. The row
// order decides the order of creation and nothing else, since the controllers are stored by
// palette value. The array has a fixed size, so a row left out would compile as one with null
// strings.
struct PaletteEntry {
    PenolithDocumentPalette palette;
    const char* storyboard;
    const char* identifier;
};

// The order in which the palette windows are made.
constexpr PaletteEntry PaletteEntries[PenolithDocumentPaletteCount] = {
    {PenolithDocumentPalette::ColorPalette, "PenolithColorPaletteWindowController", "Color Palette Window Controller"},
    {PenolithDocumentPalette::ColorMixer, "PenolithColorMixerViewController", "Color Mixer Window Controller"},
    {PenolithDocumentPalette::SymmetryPicker, "PenolithSymmetryPickerViewController", "Symmetry Picker Window Controller"},
    {PenolithDocumentPalette::BrushTips, "PenolithBrushPickerWindowController", "Brush Picker Window Controller"},
    {PenolithDocumentPalette::BrushOrientationEditor, "PenolithBrushOrientationEditorWindowController",
     "Brush Orientation Editor Window Controller"},
    {PenolithDocumentPalette::LayerPanel, "PenolithLayerPanelViewController", "Layer Panel Window Controller"},
    {PenolithDocumentPalette::TouchBar, "PenolithTouchBarViewController", "Touch Bar Window Controller"},
};

// The palettes that get the document window's controller as delegate, in
// this order.
constexpr PenolithDocumentPalette DelegatedPalettes[] = {
    PenolithDocumentPalette::ColorMixer,
    PenolithDocumentPalette::ColorPalette,
    PenolithDocumentPalette::BrushTips,
    PenolithDocumentPalette::SymmetryPicker,
};

// Null when there is no current document or when it is of another class.
PenolithDocument* CurrentPenolithDocument()
{
    return dynamic_cast<PenolithDocument*>(kit::DocumentController::Shared()->CurrentDocument());
}

} // namespace

// The constructor cannot report failure, so the containers it makes are tested here, and a
// document lacking one of them is released again. Adopt takes over the reference that new created
// instead of adding another.
foundation::Ref<PenolithDocument> PenolithDocument::make(PenolithEngineWrapper* wrapper)
{
    foundation::Ref<PenolithDocument> document =
        foundation::Ref<PenolithDocument>::Adopt(new (std::nothrow) PenolithDocument(wrapper));
    if (!document || !document->metaDataDict_ || !document->imageNamesDict_ || !document->modifiedLayers_)
        return nullptr;
    return document;
}

PenolithDocument::PenolithDocument(PenolithEngineWrapper* wrapper)
    : wrapper_(wrapper ? wrapper : PenolithEngineWrapper::sharedInstance())
{
    modifiedLayers_ = foundation::Array::Make();
    metaDataDict_ = foundation::Dictionary::Make();
    imageNamesDict_ = foundation::Dictionary::Make();
    isNewDocument_ = PenolithNewDocumentChoices_TakeIsNew();
    // For a document that is not new, the paper name and colour stay at their defaults.
    if (isNewDocument_) {
        if (PenolithDocumentController* controller = PenolithDocumentController::shared()) {
            paperName_ = controller->documentUserSelectedPaperName();
            paperColor_ = controller->documentUserSelectedColor();
        }
    }
    if (wrapper_) {
        wrapper_->setReady(false);
        // The lambda captures nothing and looks up the current document on each call. The wrapper
        // can be shared between documents and may outlive this one, so a captured pointer could
        // dangle; this way it gets the modified layers of whichever document is current, or null.
        wrapper_->setModifiedLayersProvider([]() -> foundation::Array* {
            PenolithDocument* current = CurrentPenolithDocument();
            return current ? current->modifiedLayers() : nullptr;
        });
    }
    restorePalettesState();
}

PenolithDocument::~PenolithDocument() = default;

kit::Size PenolithDocument::documentSize()
{
    // Filled in on first use. Both sides must be 0 to count as unset, so 0 x 100 is kept as it is.
    // If the user's selected size is itself 0 x 0, the next call asks again.
    if (documentSize_.width == 0 && documentSize_.height == 0)
        documentSize_ = PenolithDocumentController_UserSelectedSize();
    return documentSize_;
}

// The answered pointer is borrowed; the document's own reference keeps the controller alive.
kit::WindowController* PenolithDocument::paletteWindowController(PenolithDocumentPalette palette) const
{
    return paletteWindowControllers_[Index(palette)].Get();
}

void PenolithDocument::setPaletteWindowController(PenolithDocumentPalette palette, kit::WindowController* controller)
{
    // Retains the new controller and lets go of the previous one; passing null empties the slot.
    paletteWindowControllers_[Index(palette)] = foundation::RetainRef(controller);
}

kit::ViewController* PenolithDocument::paletteViewController(PenolithDocumentPalette palette) const
{
    return paletteViewControllers_[Index(palette)].Get();
}

void PenolithDocument::setPaletteViewController(PenolithDocumentPalette palette, kit::ViewController* controller)
{
    paletteViewControllers_[Index(palette)] = foundation::RetainRef(controller);
}

// The cast answers null both for an empty slot and for a content controller that does not
// implement the interface, so callers need just one test.
PenolithPaletteContent* PenolithDocument::paletteContent(PenolithDocumentPalette palette) const
{
    return dynamic_cast<PenolithPaletteContent*>(paletteViewController(palette));
}

// This and the three accessors below work like paletteContent, each with the interface of its own
// palette.
PenolithBrushPickerContent* PenolithDocument::brushPicker() const
{
    return dynamic_cast<PenolithBrushPickerContent*>(brushPickerViewController());
}

PenolithColorPaletteContent* PenolithDocument::colorPalette() const
{
    return dynamic_cast<PenolithColorPaletteContent*>(colorPaletteViewController());
}

PenolithColorMixerContent* PenolithDocument::colorMixer() const
{
    return dynamic_cast<PenolithColorMixerContent*>(colorMixerViewController());
}

PenolithLayerPanelContent* PenolithDocument::layerPanel() const
{
    return dynamic_cast<PenolithLayerPanelContent*>(layerPanelViewController());
}

void PenolithDocument::MakeWindowControllers()
{
    // Holds the document while windows are created and hooked up, in case something called on the
    // way drops the last outside reference.
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    foundation::Ref<kit::WindowController> main =
        kit::Storyboard_InstantiateWindowController("DocumentWindowController", "Document Window Controller");
    mainWindowController_ = main;
    if (main) {
        AddWindowController(main.Get());
        if (kit::Window* window = main->GetWindow(); window && PenolithDocumentServices_Shared().localizeWindow)
            PenolithDocumentServices_Shared().localizeWindow(window);
        // Set on the main window alone, so closing a palette does not close the document through
        // this setting.
        main->SetShouldCloseDocument(true);
        mainViewController_ = foundation::RetainRef(main->ContentViewController());
        if (PenolithViewController* controller = PenolithViewController_OfWindowController(main.Get()))
            fillViewControllerHooks(&controller->hooks());
    } else {
        // The palettes are still made without a main window; on a first run they then get a null
        // delegate below.
        foundation::ConsoleLog("%s : no document window", "-[PenolithDocument makeWindowControllers]");
    }

    for (const PaletteEntry& entry : PaletteEntries) {
        foundation::Ref<kit::WindowController> controller =
            kit::Storyboard_InstantiateWindowController(entry.storyboard, entry.identifier);
        // Both slots are written before the null test, so a palette that cannot be made leaves no
        // controller from an earlier run behind.
        setPaletteWindowController(entry.palette, controller.Get());
        setPaletteViewController(entry.palette, nullptr);
        if (!controller) {
            foundation::ConsoleLog("%s : palette \"%s\" absent", "-[PenolithDocument makeWindowControllers]",
                                   entry.identifier);
            continue;
        }
        controller->SetShouldCascadeWindows(false);
        AddWindowController(controller.Get());
        controller->GetWindow(); // the content controller comes with the window
        kit::ViewController* content = controller->ContentViewController();
        setPaletteViewController(entry.palette, content);
        // Gives the content its document. Close undoes this link.
        if (content)
            content->SetRepresentedObject(this);
        // The color mixer and the touch bar are the two palettes ordered out here when their
        // hidden flag is set; for the others the flag is looked at in ShowWindows.
        bool orderedOutAtCreation = (entry.palette == PenolithDocumentPalette::ColorMixer && isColorMixerHidden()) ||
                                    (entry.palette == PenolithDocumentPalette::TouchBar && isTouchBarHidden());
        if (orderedOutAtCreation && controller->GetWindow())
            controller->GetWindow()->OrderOut();
    }

    // A separate pass, so that every palette slot is filled before the first delegate is set.
    // Palettes without usable content are skipped.
    for (PenolithDocumentPalette palette : DelegatedPalettes) {
        if (PenolithPaletteContent* content = paletteContent(palette))
            content->setPaletteDelegate(mainViewController_.Get());
    }
}

bool PenolithDocument::isPaletteWindowController(const kit::WindowController* controller) const
{
    for (const foundation::Ref<kit::WindowController>& palette : paletteWindowControllers_) {
        // Testing the slot first keeps a null argument from matching an empty slot.
        if (palette && palette.Get() == controller)
            return true;
    }
    return false;
}

void PenolithDocument::ShowWindows()
{
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    if (mainWindowController_)
        mainWindowController_->ShowWindow();
    // Walks a copy of the list, because showing a window may add or remove controllers; the copied
    // references also keep each one alive during its turn.
    for (const foundation::Ref<kit::WindowController>& controller : std::vector(WindowControllers())) {
        if (controller.Get() == mainWindowController_.Get())
            continue;
        if (!isPaletteWindowController(controller.Get())) {
            controller->ShowWindow();
            continue;
        }
        // A palette comes up only with the group visible and its own flag
        // off, as showing the group does.
        if (!palettesVisible_)
            continue;
        // Finds which palette the controller belongs to, since the hidden flags are kept by
        // palette. With the group visible and just the layer panel hidden, the other palettes come
        // up and that one stays away.
        for (const PaletteEntry& entry : PaletteEntries) {
            if (paletteWindowController(entry.palette) == controller.Get() && !hidden_[Index(entry.palette)])
                showPalette(entry.palette);
        }
    }
}

void PenolithDocument::Close()
{
    if (IsClosed())
        return;
    // The windows released below may hold the last references to this document. Declared before
    // the list of contents, this one is dropped after it, so the document outlives the cleanup.
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    // Copies the references, so the content controllers stay alive through the base class's Close
    // and the resets, until this function returns.
    std::vector<foundation::Ref<kit::ViewController>> contents(paletteViewControllers_.begin(),
                                                               paletteViewControllers_.end());
    contents.push_back(mainViewController_);
    contents.push_back(brushPickerDevViewController_);
    for (const foundation::Ref<kit::ViewController>& content : contents) {
        // The links are cut before the base class closes, so no content controller listed here
        // still points at this document by then. One that has meanwhile been given another object
        // is left alone.
        if (content && content->RepresentedObject() == this)
            content->SetRepresentedObject(nullptr);
    }
    kit::Document::Close();
    // The slots are emptied after the base class has closed, so they are still filled while it
    // runs. From here on the palette accessors answer null.
    for (foundation::Ref<kit::ViewController>& content : paletteViewControllers_)
        content.Reset();
    for (foundation::Ref<kit::WindowController>& controller : paletteWindowControllers_)
        controller.Reset();
    mainViewController_.Reset();
    mainWindowController_.Reset();
    // Cleared together with the main window's controllers, so that no pointer to a view that may
    // be gone is left behind.
    penolithView_ = nullptr;
}
