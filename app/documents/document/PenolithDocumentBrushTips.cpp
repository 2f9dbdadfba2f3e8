// The document as the route to the brush tips palette of the current tool
// and to the color mixer's slider, and the brush size chosen per tool, kept
// in the metadata (so it is saved with the drawing).
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithBrushPickerContent.h"
#include "documents/document/PenolithColorMixerContent.h"
#include "documents/document/PenolithColorPaletteContent.h"

#include "canvas/PenolithEngineWrapper.h"

#include "foundation/Number.h"

#include <algorithm>

// Looks the tool name up directly as a metadata key. 0 means no choice: a missing entry, a value
// that is not a number and a stored 0 all give it. The metadata dictionary must be set before the
// call.
uint64_t PenolithDocument::selectedBrushTipSizeForTool(const std::string& toolName) const
{
    const auto* stored = foundation::As<foundation::Number>(metaDataDict_->ObjectForKey(std::string_view(toolName)));
    if (!stored)
        return 0;
    long long value = stored->LongLongValue();
    // A stored size that is no size index (negative) counts as none.
    return value > 0 ? static_cast<uint64_t>(value) : 0;
}

uint64_t PenolithDocument::configureBrushTipPaletteWithToolName(const std::string& toolName, uint64_t numberOfSizes,
                                                                uint64_t defaultSelectedSize)
{
    uint64_t stored = selectedBrushTipSizeForTool(toolName);
    // A stored size wins; only the default is capped. With nothing stored, 5 sizes and a default
    // of 8 select 5, while a stored 3 selects 3.
    uint64_t selected = stored != 0 ? stored : std::min(numberOfSizes, defaultSelectedSize);
    if (PenolithBrushPickerContent* picker = brushPicker())
        picker->configureWithToolName(toolName, numberOfSizes, selected);
    // Runs even when the palette is absent, so the engine's limit still follows the tool.
    if (wrapper_)
        wrapper_->setMaxBrushSizeIndexForCurrentTool(numberOfSizes);
    // The selected size is not written to the metadata here, so a tool without a stored choice
    // takes the caller's default again next time.
    return selected;
}

void PenolithDocument::setSelectedBrushTipSizeForTool(const std::string& toolName, foundation::Object*, uint64_t tipIndex)
{
    // Stored before the palette is looked up, so the choice is kept without one. Storing 0 reads
    // back as no choice.
    metaDataDict_->SetObjectForKey(foundation::Number::MakeLongLong(static_cast<long long>(tipIndex)).Get(), toolName);
    if (PenolithBrushPickerContent* picker = brushPicker())
        picker->setSelectedSize(tipIndex);
}

// Changes the palette's mark only; the size stored for the tool stays as it was.
void PenolithDocument::markBrushButtonAsSelectedForSize(uint64_t size)
{
    if (PenolithBrushPickerContent* picker = brushPicker())
        picker->markBrushButtonAsSelectedForSize(size);
}

void PenolithDocument::configureBrushTipPaletteWithCompositingMode(int32_t mode)
{
    if (PenolithBrushPickerContent* picker = brushPicker())
        picker->configureCompositingMode(mode);
}

void PenolithDocument::reloadBrushTipEditorData()
{
    if (PenolithBrushPickerContent* picker = brushPicker())
        picker->reloadEditorData();
}

void PenolithDocument::swapLastColor()
{
    PenolithColorMixerContent* mixer = colorMixer();
    if (!mixer)
        return;
    // Only the exact maximum goes to the minimum. A slider anywhere between goes to the maximum
    // first, and to the minimum on the next call.
    if (mixer->mixPosition() == PenolithColorMixerContent::positionMaximum)
        mixer->setMixPosition(PenolithColorMixerContent::positionMinimum);
    else
        mixer->setMixPosition(PenolithColorMixerContent::positionMaximum);
}

void PenolithDocument::setWet(bool value)
{
    wet_ = value;
    if (PenolithBrushPickerContent* picker = brushPicker())
        picker->setDryButtonHidden(!value);
}

void PenolithDocument::notifyColorsCreation()
{
    // Each palette is checked separately, so an absent color palette does not keep the mixer from
    // being told.
    if (PenolithColorPaletteContent* palette = colorPalette())
        palette->documentWasLoaded();
    if (PenolithColorMixerContent* mixer = colorMixer())
        mixer->documentWasLoaded();
}
