#include "renderer/WetPaint.h"

#include "api/HostCallback.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/RendererKind.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

bool DrawingRenderer_IsMainLayerWet()
{
    return renderLayer && Layer_IsWet(renderLayer);
}

bool DrawingRenderer_CanUseSuperLayer()
{
    RendererKind kind = RendererKind_Current();
    return kind != RendererKind::None && kind != RendererKind::Brush && kind != RendererKind::Pixelator &&
           kind != RendererKind::Smudge;
}

void DrawingRenderer_DryIfWet()
{
    if (!DrawingRenderer_IsWetAndNotEmpty())
        return;
    ColorMap_Clear();
    Log(0, DrawingRendererTag, "DryIfWet: no commit into the main layer is built; the wet paint stays.\n");
}
