/*
 * Takes a snapshot of the wrapper's fill state, so later changes to the wrapper's plain values
 * don't reach settings already read.
 */
#include "canvas/PenolithFillSettings.h"

#include "canvas/PenolithEngineWrapper.h"

PenolithFillSettings PenolithFillSettings_Read(const PenolithEngineWrapper* wrapper)
{
    PenolithFillSettings settings;
    if (!wrapper)
        return settings;
    settings.alphaLocked = wrapper->isAlphaLocked();
    settings.opacity = static_cast<float>(wrapper->fillingOpacity());
    settings.angle = static_cast<float>(wrapper->fillingAngle());
    settings.scale = static_cast<float>(wrapper->fillingScale());
    // Without a preset name the field stays null, which is distinct from a path built on an empty
    // name.
    if (wrapper->fillingEdgePreset())
        settings.edgePreset = foundation::String::Make("xmls/" + *wrapper->fillingEdgePreset() + ".xml");
    settings.grains = PenolithFillGrains_Make(wrapper->fillingImageNames(), wrapper->fillingImageFactors());
    return settings;
}
