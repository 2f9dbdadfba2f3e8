// PenolithColorMixerContent: what a document asks of the color mixer's
// content controller (PenolithColorMixerViewController), besides the
// palette contract (PenolithPaletteContent.h).
#pragma once

#include "documents/document/PenolithPaletteContent.h"

class PenolithColorMixerContent : public virtual PenolithPaletteContent {
public:
    // The mix strip's ends: positions 0 and 120.
    static constexpr long positionMinimum = 0;
    static constexpr long positionMaximum = 120;

    // Takes the document's end colors and moves the slider to the maximum.
    virtual void documentWasLoaded() = 0;
    // The mix strip's slider position (its PenolithMixColorView's
    // `position`); setting clamps to the ends and updates the mixed color.
    virtual long mixPosition() const = 0;
    virtual void setMixPosition(long position) = 0;

protected:
    ~PenolithColorMixerContent() = default;
};
