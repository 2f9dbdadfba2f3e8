// PenolithColorPaletteContent: what a document asks of the color palette's
// content controller (PenolithColorPaletteViewController), besides the
// palette contract (PenolithPaletteContent.h).
#pragma once

#include "documents/document/PenolithPaletteContent.h"

#include "kit/Color.h"

namespace foundation {
class Object;
}

class PenolithColorPaletteContent : public virtual PenolithPaletteContent {
public:
    // Shows its window through its window controller, and its color drop
    // window when that is open. `sender` borrowed, may be null.
    virtual void showWindow(foundation::Object* sender) = 0;
    // Orders its window out, and its color drop window when there is one.
    virtual void hideWindow(foundation::Object* sender) = 0;
    // The current document's colors changed or were loaded: rebuild the
    // swatches from them (writing the sorted list back).
    virtual void documentWasLoaded() = 0;
    // The color the palette shows as current (the brush picker gives it the
    // canvas's color at every tool change). Default: nothing.
    virtual void setCurrentColor(kit::Color color) { (void)color; }

protected:
    ~PenolithColorPaletteContent() = default;
};
