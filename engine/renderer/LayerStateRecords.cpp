/*
 * Computes the document's area in points and stacks a snapshot and three settings of one layer, so
 * a re-created layer can get them back.
 */
#include "renderer/LayerStateRecords.h"

#include "renderer/DrawingRendererState.h"
#include "renderer/LayerCompositingMode.h"
#include "renderer/LayerHidden.h"
#include "renderer/LayerOpacity.h"
#include "renderer/Layers.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"

Rect DrawingRenderer_WholeDocumentArea()
{
    // A scale of 0 leaves the pixel size undivided; 2000 pixels at scale 2 give 1000 points.
    float width = contentScaleFactor.x != 0.0f ? documentSize.x / contentScaleFactor.x : documentSize.x;
    float height = contentScaleFactor.y != 0.0f ? documentSize.y / contentScaleFactor.y : documentSize.y;
    return RectMake(0.0f, 0.0f, width, height);
}

void DrawingRenderer_StackLayerState(int32_t index)
{
    Layer* layer = Layers_Get(index);
    if (!layer)
        return;
    DrawingRenderer_StackLayer(index, false);
    DrawingRenderer_StackSetHidden(index, Layer_IsHidden(layer));
    DrawingRenderer_StackSetCompositingMode(index, Layer_GetCompositingMode(layer));
    DrawingRenderer_StackSetOpacity(index, Layer_GetOpacity(layer));
}
