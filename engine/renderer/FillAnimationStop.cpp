/*
 * Clears the shared animation pointer and state before freeing the layer; when the layer passed in
 * is the animation layer itself, it is not freed here.
 */
#include "renderer/FillAnimationStop.h"

#include "renderer/DrawingRenderer.h"
#include "runtime/Layer.h"

bool DrawingRenderer_StopFillAnimationIfUsing(Layer* layer)
{
    if (!animationLayer || !layer)
        return false;
    if (Layer_GetSuperlayer(animationLayer) != layer && animationLayer != layer)
        return false;
    Layer* stopped = animationLayer;
    animationLayer = nullptr;
    animationState = 0;
    if (stopped != layer)
        Layer_Free(stopped);
    return true;
}
