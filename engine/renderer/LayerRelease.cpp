/*
 * Drops the engine's references to one layer and leaves those to other layers alone, so a layer
 * nobody borrows passes through unchanged.
 */
#include "renderer/LayerRelease.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/FillAnimation.h"
#include "runtime/Layer.h"

void LayerRelease_Forget(Layer* layer)
{
    if (!layer)
        return;
    FillAnimation_StopIfSuperlayer(layer);
    if (renderLayer && Layer_GetSuperlayer(renderLayer) == layer)
        Layer_SetSuperlayer(renderLayer, nullptr);
    if (currentLayer == layer)
        currentLayer = nullptr;
}
