/*
 * Defines the renderer's shared state and builds and tears down the document that lives in it.
 * OnSurfaceCreated tears the old document down and clears `initalized`; the next OnSurfaceChanged
 * with a valid size and scale then builds layers, shaders, colour map and undo stack, and further
 * calls do nothing until the flag is cleared again. The accessors read the same globals, many of
 * them through the main layer, whose index is clamped on use. The three entry points take the
 * engine lock, while the plain accessors take none themselves.
 */
#include "renderer/DrawingRenderer.h"

#include "api/EntryPoints.h"
#include "api/HostAnswers.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "brushes/Animator.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/ColorMap.h"
#include "brushes/Filter.h"
#include "brushes/Renderer.h"
#include "renderer/BoxScratch.h"
#include "renderer/CompositeWindows.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/FillAnimation.h"
#include "renderer/FrameMapping.h"
#include "renderer/KeptComposite.h"
#include "renderer/Layers.h"
#include "renderer/PresetLoading.h"
#include "renderer/SnapshotReadback.h"
#include "renderer/StackLayerElement.h"
#include "renderer/StickerCommit.h"
#include "renderer/StickerFrame.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Dictionary.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"
#include "runtime/String.h"
#include "runtime/UndoStack.h"

#include "foundation/AutoreleasePool.h"

// Borrowed: it is set to the paper when a document is built, and teardown clears it without
// freeing. The document-sized layers declared next are owned and freed there.
Layer* currentLayer = nullptr;
Layer* renderLayer = nullptr;
Layer* alphaLayer = nullptr;
Layer* superLayer = nullptr;
Layer* compositingLayers[2] = {nullptr, nullptr};
Layer* compositingLayersTemp = nullptr;
// Its values are layers owned through this dictionary; DrawingRenderer_FreeBoundLayers frees them
// before the dictionary itself.
Dictionary* boundLayers = nullptr;
Array* shaders = nullptr;
Array* brushShaders = nullptr;
UndoStack* undoStack = nullptr;

// The renderer, the filter and the animator are each paired with the function that frees them.
// Teardown calls it only when both are set and then clears the pair together.
Renderer* currentRenderer = nullptr;
ObjectDeallocator rendererDeallocator = nullptr;
bool currentRendererIsDual = false;
Filter* currentFilter = nullptr;
ObjectDeallocator filterDeallocator = nullptr;
Animator* currentAnimator = nullptr;
ObjectDeallocator animatorDeallocator = nullptr;
char* loadedPreset = nullptr;

float color[3] = {0.0f, 0.0f, 0.0f};
int32_t compositingMode = 0;
int32_t wetMode = 0;

GLuint backgroundTextureID = 0;
bool backgroundTextureHidden = false;
float backgroundTextureVeil = 0.0f;
GLuint checkerTextureID = 0;
int32_t checkerWidth = 0;
int32_t checkerHeight = 0;

Layer* animationLayer = nullptr;
int32_t animationState = 0;

bool usingRenderLayer = false;

Point recordDocumentSize = {0.0f, 0.0f};
Point replayDocumentOffset = {1.0f, 1.0f};
Point replayDocumentSize = {1.0f, 1.0f};
int32_t replayOrientation = 0;
int32_t lastReplayedRecordEvent = 0;

namespace {

// Undo stacks a surface creation let go while one of their reports was
// being sent; freed once no report is in progress.
Array* retiredUndoStacks = nullptr;

void FreeUndoStack(UndoStack* stack)
{
    if (!stack)
        return;
    if (!HostHandlers_IsReportingUndo()) {
        UndoStack_Free(stack); // reports every record as unstacked
        return;
    }
    if (!retiredUndoStacks)
        retiredUndoStacks = Array_Alloc();
    // Parked until DrawingRenderer_FreeRetiredUndoStacks runs outside a report; freeing now would
    // pull the stack from under the report still in progress.
    Array_AddLast(retiredUndoStacks, stack);
}

const float Transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const float OpaqueWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The layer programs kept compiled for the life of the surface, in order.
const char* const WarmLayerPrograms[] = {"layersShader", "layersGrainShader", "layersGrainAlphaShader",
                                         "layersAlphaShader"};

// The four floats are x, y, width and height; null gives an empty rectangle at the origin.
Rect RectFromFloats(const float* r)
{
    return r ? RectMake(r[0], r[1], r[2], r[3]) : RectMake(0.0f, 0.0f, 0.0f, 0.0f);
}

// A shader that could not be made is left out, so the list holds no null entries for
// ReleaseShaders to meet.
void KeepShader(Shader* shader)
{
    if (shader)
        Array_AddLast(shaders, shader);
}

void BuildWarmShaders()
{
    shaders = Array_Alloc();
    KeepShader(Shader_Create("basicGrainShader"));
    KeepShader(Shader_Create("basicShader"));
    for (const char* program : WarmLayerPrograms) {
        // Four programs in modes 0 to 4 make 20 shaders; with the two basic ones and the eraser
        // the list holds 23 when all of them compile.
        for (int32_t mode = 0; mode <= 4; ++mode)
            KeepShader(Layer_CreateShaderForCompositingMode(program, mode, CompositingMode_None,
                                                            CompositingMode_None));
    }
    KeepShader(Shader_Create("layersEraserShader"));
}

void ReleaseShaders(Array** list)
{
    // The list is null before the first build and after an earlier release, and there is then
    // nothing to do.
    if (!*list)
        return;
    for (ArrayIterator i = Array_Iterator(*list); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        Shader_Free(static_cast<Shader*>(ArrayIterator_GetData(i)));
    Array_Free(*list);
    *list = nullptr;
}

Layer* CreateDocumentLayer(const float background[4])
{
    // Sized from documentSize, so BuildDocument must set that before it makes any layer.
    Layer* layer = Layer_Create(Layer_DefaultLayerFormat, background, nullptr, documentSize.x, documentSize.y);
    if (!layer) {
        Log(0, DrawingRendererTag, "Out of memory: a %g x %g layer was not made.\n", documentSize.x, documentSize.y);
        return nullptr;
    }
    Layer_Erase(layer, false);
    return layer;
}

void FreeLayer(Layer** layer)
{
    Layer_Free(*layer);
    *layer = nullptr;
}

template <class T>
void FreeWithDeallocator(T** object, ObjectDeallocator* deallocator)
{
    if (*object && *deallocator)
        (*deallocator)(*object);
    *object = nullptr;
    *deallocator = nullptr;
}

// Also runs before any document has been built, when these pointers are still null. Each one is
// reset to null after it is freed, so running it twice does not free anything twice.
void TearDownDocument()
{
    String_Free(loadedPreset);
    loadedPreset = nullptr;
    PresetLoading_TearDown();
    // The animation's copy samples a document layer that goes now.
    FillAnimation_Stop();
    ReleaseShaders(&shaders);
    ReleaseShaders(&brushShaders);
    // The list is emptied while `layers` still exists. Setting it to null afterwards is what tells
    // DrawingRenderer_GetMainLayer that there is no document.
    Layers_RemoveAll();
    Array_Free(layers);
    layers = nullptr;
    KeptComposite_Forget();
    DrawingRenderer_FreeBoundLayers();
    // Only cleared: it may point at one of the layers that were just removed.
    currentLayer = nullptr;
    FreeLayer(&renderLayer);
    FreeLayer(&alphaLayer);
    FreeLayer(&superLayer);
    FreeLayer(&compositingLayers[0]);
    FreeLayer(&compositingLayers[1]);
    FreeLayer(&compositingLayersTemp);
    BoxScratch_TearDown();
    CompositeWindows_TearDown();
    // Detached first: a host re-creating the surface from one of the
    // unstack reports finds no stack to free a second time.
    UndoStack* oldStack = undoStack;
    undoStack = nullptr;
    FreeUndoStack(oldStack);
    // Records the host still holds (a stack retired while it reports) get
    // their whole snapshots before the copies go with the surface.
    SnapshotReadback_TearDown();
    FreeWithDeallocator(&currentFilter, &filterDeallocator);
    FreeWithDeallocator(&currentRenderer, &rendererDeallocator);
    FreeWithDeallocator(&currentAnimator, &animatorDeallocator);
    currentRendererIsDual = false;
}

void BuildDocument(int32_t width, int32_t height, float scaleX, float scaleY)
{
    // Set before anything is made; from here on OnSurfaceChanged returns early until
    // OnSurfaceCreated clears it.
    initalized = true;
    InitDefaultFramebuffer();
    BindDefaultFramebuffer();

    replayDocumentOffset = PointMake(0.0f, 0.0f);
    replayDocumentSize = PointMake(static_cast<float>(width), static_cast<float>(height));
    // The sizes come first because the colour map and the document layers below are made from
    // documentSize. Document and screen start out equal.
    documentSize = screenSize = PointMake(static_cast<float>(width), static_cast<float>(height));
    backgroundTextureFrame = RectMake(0.0f, 0.0f, documentSize.x, documentSize.y);
    contentScaleFactor = PointMake(scaleX, scaleY);

    ColorMap_Init(documentSize, ColorMap_DefaultScale);
    BuildWarmShaders();

    layers = Array_Alloc();
    // The paper must be added first: index 0 is where the main layer starts and where the colour
    // picker begins its blend.
    Layer* paper = CreateDocumentLayer(OpaqueWhite);
    Layers_AddLast(paper);
    Layer* first = CreateDocumentLayer(Transparent);
    if (first) {
        // Normal blending for premultiplied colour: a red of 0.5 at alpha 0.5 over white gives 0.5
        // + 1 x (1 - 0.5) = 1, while green gives 0 + 0.5 = 0.5.
        Layer_SetBlendSrcFactor(first, GL_ONE);
        Layer_SetBlendDstFactor(first, GL_ONE_MINUS_SRC_ALPHA);
    }
    Layers_AddLast(first);
    // Index 0 is the paper, so the main layer and currentLayer agree from the start.
    layerIndex = 0;
    currentLayer = paper;

    renderLayer = CreateDocumentLayer(Transparent);
    alphaLayer = CreateDocumentLayer(Transparent);
    superLayer = CreateDocumentLayer(Transparent);
    compositingLayers[0] = CreateDocumentLayer(Transparent);
    compositingLayers[1] = CreateDocumentLayer(Transparent);
    compositingLayersTemp = CreateDocumentLayer(Transparent);

    // Comes after the layers are made: DrawingRenderer_GetScale measures the main layer and would
    // answer 1 x 1 without one.
    BrushEnvironment_SetLayerScale(DrawingRenderer_GetScale());

    undoStack = UndoStack_Create(-1);
    // The hooks are attached straight after creation, before anything is stacked, so the first
    // record already goes through them.
    UndoStack_SetReportHook(undoStack, HostHandlers_UndoStackReportHook());
    // Nothing is stacked above a floating sticker's own record.
    UndoStack_SetChangeHook(undoStack, DrawingRenderer_StickerChangeHook());
    UndoStackLayer_Init(); // the snapshot writer lives for the process
}

} // namespace

void DrawingRenderer_FreeBoundLayers()
{
    if (!boundLayers)
        return;
    // The layers are gathered in a temporary array that only lists them. They are freed through
    // it, and then the array and the dictionary go.
    Array* copies = Array_Alloc();
    Dictionary_AllData(boundLayers, copies);
    for (ArrayIterator i = Array_Iterator(copies); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        Layer_Free(static_cast<Layer*>(ArrayIterator_GetData(i)));
    Array_Free(copies);
    Dictionary_Free(boundLayers);
    boundLayers = nullptr;
}

void DrawingRenderer_FreeRetiredUndoStacks()
{
    while (retiredUndoStacks && !HostHandlers_IsReportingUndo()) {
        Array* stacks = retiredUndoStacks;
        // Detached before the stacks are freed, because freeing reports to the host and may retire
        // another stack. That one lands in a new list, which the loop takes up on its next turn.
        // During a report the loop does not run and the list waits.
        retiredUndoStacks = nullptr;
        for (ArrayIterator i = Array_Iterator(stacks); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
            UndoStack_Free(static_cast<UndoStack*>(ArrayIterator_GetData(i)));
        Array_Free(stacks);
    }
}

// Not a plain getter: the clamped index is written back, so an index left too high by removed
// layers is corrected on the first read.
int32_t DrawingRenderer_GetMainLayerIndex()
{
    layerIndex = DrawingRendererState_ClampLayerIndex(layerIndex, Layers_Count());
    return layerIndex;
}

Layer* DrawingRenderer_GetMainLayer()
{
    // There is no layer list before the first build or after a teardown.
    if (!layers)
        return nullptr;
    return Layers_Get(DrawingRenderer_GetMainLayerIndex());
}

Layer* DrawingRenderer_GetLayer(int32_t index)
{
    return Layers_Get(index);
}

Layer* DrawingRenderer_GetCurrentLayer()
{
    return currentLayer;
}

void DrawingRenderer_SetCurrentLayer(Layer* layer)
{
    currentLayer = layer;
}

Layer* DrawingRenderer_GetRenderLayer()
{
    return renderLayer;
}

Layer* DrawingRenderer_GetSuperLayer()
{
    return superLayer;
}

Point DrawingRenderer_GetContentScaleFactor()
{
    return contentScaleFactor;
}

Point DrawingRenderer_GetDocumentSize()
{
    return documentSize;
}

Point DrawingRenderer_GetScreenSize()
{
    return screenSize;
}

// Layer pixels per document unit on each axis: a layer 2048 pixels wide in a document of 1024
// gives 2. Without a main layer, or with a zero document side, it is 1 x 1, which leaves sizes
// unchanged and avoids dividing by zero.
Point DrawingRenderer_GetScale()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main || documentSize.x == 0.0f || documentSize.y == 0.0f)
        return PointMake(1.0f, 1.0f);
    return PointMake(Layer_GetWidth(main) / documentSize.x, Layer_GetHeight(main) / documentSize.y);
}

// The main layer's size in points: 2048 pixels at a content scale of 2 make 1024. Without a layer
// or with a zero scale it is 0 x 0.
Point DrawingRenderer_GetSize()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main || contentScaleFactor.x == 0.0f || contentScaleFactor.y == 0.0f)
        return PointMake(0.0f, 0.0f);
    return PointMake(Layer_GetWidth(main) / contentScaleFactor.x, Layer_GetHeight(main) / contentScaleFactor.y);
}

int32_t DrawingRenderer_LayerCompositingMode(Layer* layer)
{
    return Layer_GetCompositingMode(layer);
}

int32_t DrawingRenderer_GetCompositingMode()
{
    if (compositingMode == 1 || compositingMode == 2)
        return compositingMode;
    // Automatic mode resolves to 2 only when all three channels are above 0.9 and the render layer
    // is not wet. A colour of (0.95, 0.92, 0.91) gives 2 on a dry layer and 1 on a wet one, and
    // (0.95, 0.95, 0.5) gives 1 either way.
    if (compositingMode == CompositingMode_Auto) {
        bool nearWhite = color[0] > 0.9f && color[1] > 0.9f && color[2] > 0.9f;
        return !Layer_IsWet(renderLayer) && nearWhite ? 2 : 1;
    }
    // A stored mode other than 1, 2 or automatic comes out as 0.
    return 0;
}

bool DrawingRenderer_IsWetAndNotEmpty()
{
    if (!renderLayer)
        return false;
    Layer* main = DrawingRenderer_GetMainLayer();
    // Two things count as wet: wetMode 3, unless the main layer is alpha locked on render, or a
    // render layer that is itself marked wet.
    bool pending = (wetMode == 3 && !(main && Layer_IsAlphaLockedOnRender(main))) || Layer_IsWet(renderLayer);
    if (!pending)
        return false;
    bool empty = Layer_IsEmpty(renderLayer);
    // Paint may sit in the super layer instead, so an empty render layer is not the last word
    // while superLayer is its superlayer; both must be empty for the answer to be false.
    if (empty && Layer_GetSuperlayer(renderLayer) == superLayer)
        empty = Layer_IsEmpty(superLayer);
    return !empty;
}

JNIEnv* DrawingRenderer_GetJNIEnv()
{
    return nullptr;
}

Point DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(Point point)
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return point;
    // The main layer's frame and bounds define the mapping, here and in the reverse conversion
    // below. Without a main layer both return the point unchanged.
    return FrameMapping_ScreenToLayer(point, RectFromFloats(Layer_GetFrame(main)),
                                      RectFromFloats(Layer_GetBounds(main)), contentScaleFactor);
}

Point DrawingRenderer_ConvertPointFromCurrentLayerFrameToScreen(Point point)
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return point;
    return FrameMapping_LayerToScreen(point, RectFromFloats(Layer_GetFrame(main)),
                                      RectFromFloats(Layer_GetBounds(main)), contentScaleFactor);
}

void DrawingRenderer_WriteLayer(Layer* layer, const char*)
{
    if (!layer)
        return;
    Layer_Use(layer);
    uint8_t pixel[4];
    // The pixel's value is dropped. A read into client memory has to wait until earlier drawing to
    // the framebuffer is done.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void PE_ENTRY(OnSurfaceCreated)(JNIEnv*, JClass, HostObject)
{
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    // The drawing code is still on the call stack here, and a teardown would free the layers it is
    // working with.
    if (HostCallback_IsInsideDrawingCallback()) {
        Log(0, DrawingRendererTag, "OnSurfaceCreated: refused inside a host callback the engine is drawing for\n");
        return;
    }
    // Stacks retired by an earlier creation go first, unless an undo report is still running, in
    // which case they stay parked.
    DrawingRenderer_FreeRetiredUndoStacks();
    HostAnswers_FillingSemaphore();
    HostAnswers_RecordSemaphore();
    // Deleting GL objects is allowed while the old document goes.
    initalized = true;
    TearDownDocument();
    // Cleared last, so the next OnSurfaceChanged builds a new document.
    initalized = false;
}

void PE_ENTRY(OnSurfaceChanged)(JNIEnv*, JClass, int32_t width, int32_t height, float scaleX, float scaleY)
{
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    // A later size change on the same surface is ignored: the document keeps the size it was built
    // with.
    if (initalized)
        return;
    // Refused before any state changes, so `initalized` stays false and a later call with a valid
    // size can still build the document.
    if (width <= 0 || height <= 0) {
        Log(0, DrawingRendererTag, "OnSurfaceChanged: refused surface size %d x %d\n", width, height);
        return;
    }
    if (!DrawingRendererState_CheckScale("OnSurfaceChanged", scaleX, scaleY))
        return;
    BuildDocument(width, height, scaleX, scaleY);
}

void PE_ENTRY(SetDrawingFrame)(JNIEnv*, JClass, int32_t x, int32_t y, int32_t width, int32_t height)
{
    EngineLockScope locked;
    // No render layer means no document, so there is nothing to place.
    if (!renderLayer)
        return;
    // A frame of no area (a view collapsed for a moment) would scale a
    // floating sticker or text to nothing, and no later frame could scale
    // it back from a width of 0: the layers keep the last frame instead.
    if (width <= 0 || height <= 0) {
        Log(0, DrawingRendererTag, "SetDrawingFrame: refused frame of %d x %d\n", width, height);
        return;
    }
    const float frame[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)};
    // Runs before the loop below, while the layers still hold the previous frame.
    DrawingRenderer_MoveStickerWithFrame(frame);
    for (uint32_t i = 0; i < Layers_Count(); ++i)
        Layer_SetFrame(Layers_Get(static_cast<int32_t>(i)), frame);
    // The render layer is not in the layer list, so the loop does not reach it and it needs the
    // same frame set separately.
    Layer_SetFrame(renderLayer, frame);
}
