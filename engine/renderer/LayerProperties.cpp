/*
 * Settings are carried from one layer to another, mostly through getter and setter pairs, with the
 * colour arrays and the background rectangle copied directly. A missing layer, or the same layer
 * given twice, changes nothing.
 */
#include "renderer/LayerProperties.h"

#include "runtime/Layer.h"

#include <cstring>

void LayerProperties_Copy(Layer* target, Layer* source)
{
    if (!target || !source || target == source)
        return;
    Layer_SetOpacity(target, Layer_GetOpacity(source));
    Layer_SetBlendSrcFactor(target, Layer_GetBlendSrcFactor(source));
    Layer_SetBlendDstFactor(target, Layer_GetBlendDstFactor(source));
    // The sizes are those of the target's arrays, so these fields must stay arrays inside the
    // struct; as pointers, only the pointer's own bytes would be copied.
    std::memcpy(target->color, source->color, sizeof target->color);
    std::memcpy(target->backgroundColor, source->backgroundColor, sizeof target->backgroundColor);
    Layer_SetHidden(target, Layer_IsHidden(source));
    Layer_SetAlphaLocked(target, Layer_IsAlphaLocked(source));
    Layer_SetAlphaLockedOnRender(target, Layer_IsAlphaLockedOnRender(source));
    Layer_SetBackgroundFileName(target, Layer_GetBackgroundFileName(source));
    std::memcpy(target->backgroundRect, source->backgroundRect, sizeof target->backgroundRect);
    // The factor is set last in each slot, after the slot's image and other settings are in place.
    for (int slot = 0; slot < 3; ++slot) {
        Layer_SetGrainFileName(target, slot, Layer_GetGrainFileName(source, slot));
        Layer_SetGrainGamma(target, slot, Layer_GetGrainGamma(source, slot));
        Layer_SetGrainAngle(target, slot, Layer_GetGrainAngle(source, slot));
        Layer_SetGrainOffset(target, slot, Layer_GetGrainOffset(source, slot));
        Layer_SetGrainMode(target, slot, Layer_GetGrainMode(source, slot));
        Layer_SetGrainFactor(target, slot, Layer_GetGrainFactor(source, slot)); // re-selects the program
    }
    Layer_SetGrainPower(target, Layer_GetGrainPower(source));
    Layer_SetCompositingMode(target, Layer_GetCompositingMode(source));
}
