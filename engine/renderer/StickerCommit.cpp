#include "renderer/StickerCommit.h"

#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/LayerAdd.h"
#include "renderer/LayerCopy.h"
#include "renderer/Layers.h"
#include "renderer/Sticker.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <cmath>

namespace {

// The serial of the record the floating sticker's creation stacked; 0 when
// it stacked none (a cancel then has nothing of its own to undo).
uint64_t stickerRecordSerial = 0;
// Set while the sticker module itself changes the undo stack or commits:
// the change hook then leaves the sticker alone.
bool stickerBusy = false;

class BusyScope {
public:
    BusyScope() : previous(stickerBusy) { stickerBusy = true; }
    ~BusyScope() { stickerBusy = previous; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool previous;
};

// True when the sticker may cancel and its own record is on top.
bool OwnRecordOnTop()
{
    return stickerRecordSerial != 0 && undoStack && UndoStack_TopSerial(undoStack) == stickerRecordSerial;
}

// Undoes the creation's record when that is what a cancel means now.
bool Cancel()
{
    if (!Sticker_CanCancel() || !OwnRecordOnTop())
        return false;
    UndoStack_Undo(undoStack);
    stickerRecordSerial = 0;
    Sticker_SetCanCancel(false);
    return true;
}

void StackWholeMainLayer()
{
    curveArea = RectMake(0.0f, 0.0f, documentSize.x / contentScaleFactor.x, documentSize.y / contentScaleFactor.y);
    DrawingRenderer_StackLayer(DrawingRenderer_GetMainLayerIndex(), true);
}

// Draws the sticker, moved from screen points into the main layer's pixels,
// into `scratch` (bound), at the layer's full size.
void RenderIntoLayerPixels(Layer* main)
{
    const float* frame = Layer_GetFrame(main);
    float f = contentScaleFactor.x * Layer_GetWidth(main) / frame[2];
    Point position = Sticker_GetPosition();
    Point scale = Sticker_GetScale();
    Sticker_SetPosition(PointMake((position.x - frame[0] / contentScaleFactor.x) * f,
                                  (position.y - frame[1] / contentScaleFactor.y) * f));
    Sticker_SetScale(PointMake(scale.x * f, scale.y * f));
    Sticker_SetBlendSrcFactor(GL_ONE);
    Sticker_SetBlendDstFactor(0);
    Sticker_SetOpacity(1.0f);
    Sticker_Render(true, PointMake(0.0f, 0.0f), PointMake(Layer_GetWidth(main), Layer_GetHeight(main)), 0.0f);
    Sticker_SetBlendSrcFactor(Layer_GetBlendSrcFactor(main));
    Sticker_SetBlendDstFactor(Layer_GetBlendDstFactor(main));
    Sticker_SetOpacity(Layer_GetOpacity(main));
    Sticker_SetPosition(position);
    Sticker_SetScale(scale);
}

// Steps 4 to 8 of the commit. The sticker is drawn into a scratch layer of
// its own rather than the render layer, which may hold wet paint waiting to
// be dried.
void DrawIntoMainLayer()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return;
    const float* frame = Layer_GetFrame(main);
    if (!(frame[2] > 0.0f) || !std::isfinite(frame[2])) {
        Log(0, DrawingRendererTag, "Sticker not drawn: the main layer has no drawing frame.\n");
        return;
    }
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* scratch = Layer_Create(GL_RGBA, clear, nullptr, Layer_GetWidth(main), Layer_GetHeight(main));
    if (!scratch) {
        Log(0, DrawingRendererTag, "Out of memory: the sticker was not drawn.\n");
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    Layer_EraseAll(scratch);
    Layer_Use(scratch);
    RenderIntoLayerPixels(main);
    // The sticker composited normally over the layer replaces the layer.
    float mainOpacity = Layer_GetOpacity(main);
    Layer_SetOpacity(main, 1.0f);
    Layer_SetSuperlayer(scratch, main);
    Layer_SetCompositingMode(scratch, CompositingMode_Normal);
    Layer_SetBlendSrcFactor(scratch, GL_ONE);
    Layer_SetBlendDstFactor(scratch, GL_ZERO);
    LayerCopy_RenderOnto(main, scratch, false);
    Layer_SetSuperlayer(scratch, nullptr);
    Layer_SetOpacity(main, mainOpacity);
    Layer_SetEmpty(main, false);
    Layer_Free(scratch);
}

void WillChangeUndoStack(void*, UndoStack*)
{
    if (!stickerBusy)
        DrawingRenderer_ApplyStickerIfExists();
}

} // namespace

void DrawingRenderer_StickerRecordStacked(uint64_t serialBefore)
{
    uint64_t now = DrawingRenderer_UndoTopSerial();
    stickerRecordSerial = now != serialBefore ? now : 0;
}

uint64_t DrawingRenderer_UndoTopSerial()
{
    return undoStack ? UndoStack_TopSerial(undoStack) : 0;
}

bool DrawingRenderer_DrawStickerIfExists(bool stack)
{
    if (!Sticker_Exists())
        return false;
    BusyScope busy;
    bool cancelled = Cancel();
    if (stack)
        StackWholeMainLayer();
    if (cancelled)
        return true;
    DrawIntoMainLayer();
    return false;
}

bool DrawingRenderer_ApplyStickerIfExists()
{
    if (!Sticker_Exists())
        return false;
    BusyScope busy;
    bool cancelled = DrawingRenderer_DrawStickerIfExists(false);
    Sticker_Release();
    stickerRecordSerial = 0;
    return cancelled;
}

void DrawingRenderer_ApplyStickerOnNewLayerNow(bool undoFirst)
{
    BusyScope busy;
    if (undoFirst && undoStack) {
        // With a sticker only its own record is the cut to take back.
        if (!Sticker_Exists())
            UndoStack_Undo(undoStack);
        else if (OwnRecordOnTop()) {
            UndoStack_Undo(undoStack);
            stickerRecordSerial = 0;
            Sticker_SetCanCancel(false);
        }
    }
    DrawingRenderer_StackAddLayer(0, 0);
    layerIndex = static_cast<int32_t>(Layers_Count()) - 1;
    DrawingRenderer_ApplyStickerIfExists();
}

UndoStackChangeHook DrawingRenderer_StickerChangeHook()
{
    return UndoStackChangeHook{WillChangeUndoStack, nullptr};
}
