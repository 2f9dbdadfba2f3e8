// PenolithColorPaletteDelegate: what the colour palette strip
// (PenolithColorPalette) tells the palette window's controller about its
// remove mode, before the mode changes. Both required. The controller is
// also the strip's scroll-view delegate. Main thread only.
#pragma once

#include "panels/tools/PenolithScrollViewDelegate.h"

class PenolithColorPalette;

class PenolithColorPaletteDelegate : public PenolithScrollViewDelegate {
public:
    virtual void colorPaletteDidEnterRemoveMode(PenolithColorPalette* palette) = 0;
    virtual void colorPaletteDidExitRemoveMode(PenolithColorPalette* palette) = 0;
};
