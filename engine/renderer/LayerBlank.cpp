/*
 * Creates a layer, sets its blending, erases it and frames it, in that order; the document variant
 * only supplies the arguments for this.
 */
#include "renderer/LayerBlank.h"

#include "api/HostCallback.h"
#include "renderer/Layers.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

Layer* LayerBlank_Make(const float backgroundColor[4], float width, float height, const float* frame,
                       bool normalBlend)
{
    Layer* layer = Layer_Create(Layer_DefaultLayerFormat, backgroundColor, nullptr, width, height);
    if (!layer) {
        Log(0, DrawingRendererTag, "Out of memory: a %g x %g layer was not made.\n", width, height);
        return nullptr;
    }
    // These factors are the usual source-over blend for colour already multiplied by its alpha.
    if (normalBlend) {
        Layer_SetBlendSrcFactor(layer, GL_ONE);
        Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_ALPHA);
    }
    Layer_Erase(layer, false);
    if (frame)
        Layer_SetFrame(layer, frame);
    return layer;
}

Layer* LayerBlank_MakeDocumentLayer(float width, float height)
{
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // With an empty stack there is no frame to copy, and the new layer keeps its own.
    Layer* paper = Layers_Get(0);
    return LayerBlank_Make(transparent, width, height, paper ? Layer_GetFrame(paper) : nullptr, true);
}
