/*
 * Applies paper changes from the host and passes them on to the layers and brushes that use the
 * paper. A change of paper is copied into a request and queued; when its event runs, it stacks the
 * old paper for undo, repaints layer 0, takes over the grain names, answers the handler and
 * refreshes the followers. The slot 1 textures and their angle skip the queue and act at once.
 */
#include "renderer/Paper.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/DualBrush.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/PaperRecord.h"
#include "renderer/PresetLoading.h"
#include "renderer/RendererKind.h"
#include "renderer/StrokeCommit.h"
#include "renderer/UndoRecords.h"
#include "runtime/Array.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/String.h"
#include "runtime/UndoStack.h"

#include <cstdlib>

namespace {

// One queued paper change. It is made with calloc, so fields not filled yet are null and
// FreeRequest can drop a half-built one.
struct PaperRequest {
    char* backgroundFile; // owned copies, or null
    char* alphaGrain;
    char* colorGrain;
    float color[4];
    HostObject handler; // retained, or null
    bool undoable;
};

void FreeRequest(JNIEnv* env, PaperRequest* request)
{
    String_Free(request->backgroundFile);
    String_Free(request->alphaGrain);
    String_Free(request->colorGrain);
    Release(env, request->handler);
    std::free(request);
}

// A copy of a host string, or null for none; false when memory ran out.
bool CopyString(HostObject string, char** copy)
{
    const char* text = GetUTF8String(nullptr, string);
    *copy = text ? String_Copy(text) : nullptr;
    return !text || *copy;
}

// The paper as it is now goes onto the undo stack as one step: the paper
// layer's pixels and the settings that made them.
void StackPaperChange()
{
    if (!undoStack || disableUndoStack)
        return;
    // The layer snapshot covers curveArea, so this must be set first; 2000 by 1000 pixels at scale
    // 2 give 1000 by 500 points.
    curveArea = RectMake(0.0f, 0.0f, documentSize.x / contentScaleFactor.x, documentSize.y / contentScaleFactor.y);
    UndoStack_OpenGroup(undoStack);
    DrawingRenderer_StackLayer(0, true);
    DrawingRenderer_StackPaper();
    UndoStack_CloseGroup(undoStack);
}

void ApplyPaperLayer(const PaperRequest* request)
{
    Layer* paper = Layers_Get(0);
    if (!paper)
        return;
    for (int i = 0; i < 4; ++i)
        paper->backgroundColor[i] = request->color[i];
    Layer_SetBackgroundFileName(paper, request->backgroundFile);
    // Erasing comes last because it fills the layer from the colour and image just set.
    Layer_EraseAll(paper);
}

// The brush that follows the paper: a Brush renderer, or a DualBrush's
// alpha brush; other renderers have no paper grain.
void RefreshBrushPaper()
{
    Brush* brush = RendererKind_CurrentBrush();
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        brush = DualBrush_GetAlphaBrush(dual);
    if (brush)
        Brush_UpdatePaperTexture(brush);
}

void SetPaper(DrawingRendererEvent* event)
{
    auto* request = static_cast<PaperRequest*>(event->arguments);
    JNIEnv* env = event->environment;
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "SetPaper");
    // Must run before anything is applied, as the records copy the current pixels, settings and
    // grain names.
    if (request->undoable)
        StackPaperChange();
    ApplyPaperLayer(request);

    String_Free(paperAlphaGrain);
    String_Free(paperColorGrain);
    paperAlphaGrain = request->alphaGrain;
    paperColorGrain = request->colorGrain;
    // The globals own these strings now; without this line FreeRequest would free them too.
    request->alphaGrain = request->colorGrain = nullptr;

    HostMethod found = HostCallback_Find(env, request->handler, "onPaperSet", "()V", HostCallbackMissing::Log);
    if (found)
        CallMethod(env, request->handler, found);
    // Reads the grain globals and the paper layer, so it follows their update.
    DrawingRenderer_PaperChanged();
    FreeRequest(env, request);
}

} // namespace

void DrawingRenderer_PaperChanged()
{
    if (Layer* paper = Layers_Get(0))
        BrushEnvironment_SetPaperFileName(Layer_GetBackgroundFileName(paper));
    DrawingRenderer_FollowPaperGrain();
    RefreshBrushPaper();
}

void DrawingRenderer_FollowPaperGrain()
{
    if (!renderLayer)
        return;
    int32_t mode = Layer_GetGrainMode(renderLayer, 2);
    if (mode == 0)
        Layer_SetGrain2FileName(renderLayer, paperAlphaGrain);
    else if (mode >= 1 && mode <= 3)
        Layer_SetGrain2FileName(renderLayer, paperColorGrain);
}

void PE_ENTRY(SetPaper)(JNIEnv*, JClass, HostObject backgroundFile, HostData color, HostObject alphaGrainFile,
                        HostObject colorGrainFile, HostObject handler, bool undoable)
{
    EngineLockScope locked;
    const float* rgba = GetFloats(nullptr, color);
    // The length is in bytes, so four floats need at least 16.
    if (!rgba || GetLength(nullptr, color) < static_cast<int32_t>(4 * sizeof(float))) {
        Log(0, DrawingRendererTag, "SetPaper: refused a colour of %d bytes\n", GetLength(nullptr, color));
        ReleaseFloats(nullptr, color, rgba);
        return;
    }
    auto* request = static_cast<PaperRequest*>(std::calloc(1, sizeof(PaperRequest)));
    if (!request) {
        ReleaseFloats(nullptr, color, rgba);
        Log(0, DrawingRendererTag, "SetPaper: out of memory, not queued\n");
        return;
    }
    // Copied now because the host's floats are released before the event runs.
    for (int i = 0; i < 4; ++i)
        request->color[i] = rgba[i];
    ReleaseFloats(nullptr, color, rgba);
    if (!CopyString(backgroundFile, &request->backgroundFile) || !CopyString(alphaGrainFile, &request->alphaGrain) ||
        !CopyString(colorGrainFile, &request->colorGrain)) {
        Log(0, DrawingRendererTag, "SetPaper: out of memory, not queued\n");
        FreeRequest(nullptr, request);
        return;
    }
    // Retained only after the string copies succeeded, so the failure path has no reference to
    // give back.
    request->handler = Retain(nullptr, handler);
    request->undoable = undoable;
    DrawingRenderer_AddInEventQueue(SetPaper, request);
}

void PE_ENTRY(SetPaperTextures)(JNIEnv*, JClass, HostObject names)
{
    EngineLockScope locked;
    String_FreeArray(paperTextures);
    const char* text = GetUTF8String(nullptr, names);
    // "oak:linen" becomes a list of two names; null text leaves no list.
    paperTextures = text ? String_ArrayOfStringsSeperatedByCharacter(text, ':') : nullptr;
    paperAngle = 0.0f;
    if (!renderLayer)
        return;
    // No list or a wet render layer gives null, so slot 1 ends up without a file.
    const char* chosen = paperTextures && !Layer_IsWet(renderLayer) ? StrokeCommit_RandomEntry(paperTextures) : nullptr;
    Layer_SetGrain1FileName(renderLayer, chosen);
    Layer_SetGrain1Angle(renderLayer, paperAngle);
}

void PE_ENTRY(SetPaperAngle)(JNIEnv*, JClass, float angle)
{
    EngineLockScope locked;
    // Kept even without a render layer. SetPaperTextures and a preset load set it back to 0, so an
    // angle must be sent after them.
    paperAngle = angle;
    if (renderLayer)
        Layer_SetGrain1Angle(renderLayer, angle);
}
