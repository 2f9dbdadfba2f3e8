/*
 * Stores one compositing mode on the render layer, replacing the caller's with one read from the
 * main layer's blend factors; the source factor is tested first, so a layer matching both tests
 * gets 1.
 */
#include "renderer/RenderLayerCompositing.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/WetPaint.h"
#include "runtime/Layer.h"

void DrawingRenderer_SetRenderLayerCompositingMode(int32_t mode)
{
    if (!renderLayer)
        return;
    Layer* main = DrawingRenderer_GetMainLayer();
    if (main && DrawingRenderer_GetMainLayerIndex() != 0 && Layer_IsWet(renderLayer) &&
        DrawingRenderer_CanUseSuperLayer()) {
        if (Layer_GetBlendSrcFactor(main) != GL_ONE)
            mode = 1;
        else if (Layer_GetBlendDstFactor(main) == GL_ONE_MINUS_SRC_COLOR)
            mode = 2;
        else
            mode = 0;
    }
    Layer_SetCompositingMode(renderLayer, mode);
}
