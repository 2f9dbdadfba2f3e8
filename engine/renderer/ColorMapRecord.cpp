/*
 * Hands the undo stack a prepare, an undo and an unstack callback that share one StackLayerElement
 * as the record's data. The prepare callback fills the element from the map's stack copy, and the
 * copy is brought up to date only after the stacking call, so a record holds the cells from before
 * the latest change. Undo and redo run the same function, which writes the saved cells to the live
 * map and then refreshes the copy.
 */
#include "renderer/ColorMapRecord.h"

#include "brushes/Brush.h"
#include "brushes/ColorMap.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/RendererKind.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Lock.h"
#include "runtime/UndoStack.h"

#include <cmath>

#include <cstdio>

namespace {

// Copies the element's region of the stack copy into its pixels and queues it.
void SetColorMap(StackLayerElement* element)
{
    ColorMap_GetTempStackBytes(element->x, element->y, element->width, element->height,
                               reinterpret_cast<float*>(element->pixels));
    StackLayerElement_Queue(element);
}

// An area of (0, 0, -1, -1) stands for the whole map: -1 + 1 is 0 and passes the tolerance, while
// a width of 100 gives 101 and fails.
bool IsWholeMap(Rect area)
{
    return std::fabs(area.origin.x) < 0.00001f && std::fabs(area.origin.y) < 0.00001f &&
           std::fabs(area.size.width + 1.0f) < 0.00001f && std::fabs(area.size.height + 1.0f) < 0.00001f;
}

void* PrepareSetColorMap(const UndoStackCallbackArgs* arguments)
{
    // Preset to 1, so a name that sscanf cannot parse counts as redoable.
    unsigned redoable = 1;
    std::sscanf(arguments->name, "colormap#%u", &redoable);
    UndoRegion region = DrawingRenderer_ColorMapSnapshotRegion(curveArea, ColorMap_GetWidth(), ColorMap_GetHeight(),
                                                               contentScaleFactor, ColorMap_GetScale());
    StackLayerElement* element =
        StackLayerElement_Create(region.x, region.y, region.width, region.height, 16, redoable != 0);
    if (!element)
        return nullptr;
    // For the whole map the flag comes from the live map, otherwise from the stack copy that the
    // pixels are read from.
    element->wasEmpty = IsWholeMap(curveArea) ? ColorMap_IsClean() : ColorMap_IsStackTempClean();
    // Without memory for pixels the element is still returned, with its region and flag but with
    // nothing copied or queued.
    if (StackLayerElement_AllocatePixels(element))
        SetColorMap(element);
    return element;
}

bool CleanFlag(void*)
{
    return ColorMap_IsStackTempClean();
}

void SetCleanFlag(void*, bool flag)
{
    ColorMap_SetClean(flag);
}

void RefillFromStackCopy(void*, StackLayerElement* element)
{
    SetColorMap(element);
}

void ApplyToColorMap(void*, const StackLayerElement* element, const uint8_t* bytes)
{
    ColorMap_SetBytes(element->x, element->y, element->width, element->height,
                      reinterpret_cast<const float*>(bytes));
}

void UndoSetColorMap(const UndoStackCallbackArgs* arguments)
{
    // Null when the prepare callback could not create an element; there is then nothing to write
    // back.
    auto* element = static_cast<StackLayerElement*>(*arguments->data);
    if (!element)
        return;
    StackLayerRestoreTarget target{CleanFlag, SetCleanFlag, RefillFromStackCopy, ApplyToColorMap, nullptr};
    StackLayerElement_Restore(element, &target, arguments->name);
    // The live map has just changed. Without this refresh the next record would snapshot cells
    // from before the undo.
    ColorMap_StoreStackTemp();
}

void UnstackSetColorMap(const UndoStackCallbackArgs* arguments)
{
    auto* element = static_cast<StackLayerElement*>(*arguments->data);
    Lock_Lock(UndoStackLayer_Lock);
    StackLayerElement_Destroy(element);
    Lock_Unlock(UndoStackLayer_Lock);
    *arguments->data = nullptr;
}

} // namespace

UndoRegion DrawingRenderer_ColorMapSnapshotRegion(Rect area, int32_t width, int32_t height, Point scale,
                                                  float cellScale)
{
    // Written as a negation so that NaN is turned away along with zero and negative sizes, before
    // the divisions below.
    if (!(cellScale > 0.0f))
        return UndoRegion{0, 0, 0, 0};
    // Cells per point: 2 pixels per point on cells of 4 pixels gives 0.5, so 100 points span 50
    // cells.
    Point cells = PointMake(scale.x / cellScale, scale.y / cellScale);
    UndoRegion region = DrawingRenderer_LayerSnapshotRegion(area, width, height, cells);
    // The map's rows count from the top: bottom-up y back to the top row.
    region.y = height - region.y - region.height;
    // On a map of 64 rows, a region of 20 rows that starts at row 10 from the bottom starts at 64
    // - 10 - 20 = 34 from the top.
    return region;
}

void DrawingRenderer_StackColorMap(bool redoable)
{
    if (disableUndoStack || !undoStack)
        return;
    UndoStackLayer_Init();
    char name[512] = {};
    std::snprintf(name, sizeof name, "colormap#%u", redoable ? 1u : 0u);
    UndoStack_Stack(undoStack, name, PrepareSetColorMap, UndoSetColorMap, redoable ? UndoSetColorMap : nullptr,
                    UnstackSetColorMap);
    // Has to follow the stacking call: refreshed earlier, the copy would already hold the new
    // cells and undo would restore nothing.
    ColorMap_StoreStackTemp();
}

bool DrawingRenderer_NeedStackColorMap()
{
    Brush* brush = RendererKind_CurrentPaintingBrush();
    if (!brush)
        return false;
    return std::fabs(Brush_GetMixRateIn(brush)) >= 0.00001f && Brush_IsColorMixEnabled(brush);
}
