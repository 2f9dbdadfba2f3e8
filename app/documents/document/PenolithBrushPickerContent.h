// PenolithBrushPickerContent: what a document asks of the brush tips
// palette's content controller (PenolithBrushPickerViewController), besides
// the palette contract (PenolithPaletteContent.h).
#pragma once

#include "documents/document/PenolithPaletteContent.h"

#include <cstdint>
#include <string>

namespace kit {
class WindowController;
}

class PenolithBrushPickerContent : public virtual PenolithPaletteContent {
public:
    // Rebuilds the palette for the tool, one tip button per size, the
    // selected size marked.
    virtual void configureWithToolName(const std::string& toolName, uint64_t numberOfSizes, uint64_t selectedSize) = 0;
    virtual void setSelectedSize(uint64_t size) = 0;
    // Stores the size and turns on exactly the tip button of that size.
    virtual void markBrushButtonAsSelectedForSize(uint64_t size) = 0;
    // The multiply button on for any mode but 0.
    virtual void configureCompositingMode(int32_t mode) = 0;
    // Refreshes the brush editor window when it is open.
    virtual void reloadEditorData() = 0;
    // Hides or shows the dry button, resizing the palette window.
    virtual void setDryButtonHidden(bool hidden) = 0;
    // The brush editor window's controller while that editor is open; null
    // otherwise. Borrowed.
    virtual kit::WindowController* editorWindowController() const = 0;

protected:
    ~PenolithBrushPickerContent() = default;
};
