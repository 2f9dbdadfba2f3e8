// PenolithPaletteContent: what a document asks of every floating palette's
// content controller (color palette, color mixer, symmetry picker, brush
// picker, brush orientation editor, layer panel, HSL palette).
//
// A palette's content controller is a kit::ViewController made by its
// window controller's storyboard entry; it also derives from this contract
// (and from the palette's own one: PenolithBrushPickerContent.h,
// PenolithColorPaletteContent.h, PenolithColorMixerContent.h,
// PenolithLayerPanelContent.h, which derive from this one virtually, so one
// controller may take several). The document finds the contracts with
// dynamic_cast: a content controller that does not take one is sent
// nothing of it, like a message to a palette that does not exist.
//
// setPaletteDelegate: the document gives the color mixer, color palette,
// brush picker and symmetry picker the document window's content controller
// (PenolithViewController); each palette takes from it the delegate
// protocol it declares (dynamic_cast), none when it has none. Borrowed:
// the document window outlives its palettes' use of it.
#pragma once

namespace kit {
class ViewController;
}

class PenolithPaletteContent {
public:
    // The palette's window onto the document window's current screen, at
    // its stored frame for that screen or its default corner
    // (PenolithPalettePlacement).
    virtual void addPaletteInCurrentScreen() = 0;
    // Forgets the stored frame for the current screen; default corner.
    virtual void resetPalettePosition() = 0;
    virtual void setPaletteDelegate(kit::ViewController* documentViewController) { (void)documentViewController; }

protected:
    ~PenolithPaletteContent() = default;
};
