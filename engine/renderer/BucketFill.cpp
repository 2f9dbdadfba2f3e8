#include "renderer/BucketFill.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/FillGrains.h"
#include "renderer/FloodFill.h"
#include "renderer/Layers.h"
#include "renderer/StickerCommit.h"
#include "renderer/StrokeRecorder.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/String.h"
#include "runtime/Textures.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace {

constexpr int32_t GrainSlots = 3;

struct BucketFillArguments {
    int32_t layerIndex;
    float x, y;  // backing pixels from the top left
    float opacity;
    float angle;
    float scale;
    char* grains[GrainSlots];  // owned copies or null
    float factors[GrainSlots];
    int32_t modes[GrainSlots];
};

struct EraseAtPositionArguments {
    int32_t layerIndex;
    float x, y;
    float value;  // carried for the record stream; the erase does not use it
};

void FreeBucketFillArguments(BucketFillArguments* arguments)
{
    for (char* grain : arguments->grains)
        String_Free(grain);
    std::free(arguments);
}

// The host's grain lists: names up to the first null entry (at most three),
// each with a factor and a mode the data must hold. False (logged) when it
// does not.
bool CopyGrains(JNIEnv* env, HostData names, HostData factors, HostData modes, BucketFillArguments* arguments)
{
    int32_t count = 0;
    while (count < GrainSlots && GetObjectArrayAtIndex(env, names, count))
        ++count;
    const float* factorValues = GetFloats(env, factors);
    const int32_t* modeValues = GetInts(env, modes);
    if (count > 0 && (!factorValues || !modeValues || GetLength(env, factors) / 4 < count ||
                      GetLength(env, modes) / 4 < count)) {
        Log(0, DrawingRendererTag,
            "FillLayerWithColorAtPosition: %d grain names but %d factor and %d mode bytes; refused.\n", count,
            GetLength(env, factors), GetLength(env, modes));
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const char* text = GetUTF8String(env, GetObjectArrayAtIndex(env, names, i));
        if (!text)
            break;
        arguments->grains[i] = String_Copy(text);
        arguments->factors[i] = factorValues[i];
        arguments->modes[i] = modeValues[i];
    }
    return true;
}

// The snapshot covers the whole document.
void StackWholeLayer(int32_t layerIndex)
{
    Point scale = DrawingRenderer_GetContentScaleFactor();
    curveArea = RectMake(0.0f, 0.0f, documentSize.x / scale.x, documentSize.y / scale.y);
    DrawingRenderer_StackLayer(layerIndex, true);
}

// A zero-filled mask of the reference layer holding the flood-filled region;
// null (logged) when memory runs out. *transparent: whether the seed was.
uint32_t* FillMask(const BucketFillSeed& seed, int32_t* width, int32_t* height, bool* transparent)
{
    *width = static_cast<int32_t>(Layer_GetWidth(seed.reference));
    *height = static_cast<int32_t>(Layer_GetHeight(seed.reference));
    if (*width < 1 || *height < 1)
        return nullptr;
    auto* mask = static_cast<uint32_t*>(
        std::calloc(static_cast<size_t>(*width) * static_cast<size_t>(*height), sizeof(uint32_t)));
    if (!mask) {
        Log(0, DrawingRendererTag, "FloodFill: out of memory for a %d x %d mask.\n", *width, *height);
        return nullptr;
    }
    *transparent = DrawingRenderer_FloodFill(mask, seed.reference, nullptr, seed.referencePoint);
    return mask;
}

// Whether the target's own pixel under the seed is transparent (used when
// the region came from a mask layer).
bool TargetPixelTransparent(Layer* target, Point layerPoint)
{
    Point scale = DrawingRenderer_GetContentScaleFactor();
    auto width = static_cast<int32_t>(Layer_GetWidth(target));
    auto height = static_cast<int32_t>(Layer_GetHeight(target));
    float column = layerPoint.x * scale.x;
    float row = Layer_GetHeight(target) - 1.0f - layerPoint.y * scale.y;
    auto x = column >= 0.0f ? (column < width - 1 ? static_cast<int32_t>(column) : width - 1) : 0;
    auto y = row >= 0.0f ? (row < height - 1 ? static_cast<int32_t>(row) : height - 1) : 0;
    uint8_t pixel[4] = {0, 0, 0, 0};
    Layer_Use(target);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[3] == 0;
}

// Renders the fill layer onto the target over the target's bounds.
void RenderFill(Layer* fill, Layer* target)
{
    const float* bounds = Layer_GetBounds(target);
    Layer_Use(target);
    Layer_Render(fill, false, bounds, bounds);
}

// The region under the point on the layer, once the layer is stacked for
// undo: the seed and the mask (owned by the caller, std::free), or null
// when the point seeds nothing or the mask cannot be made.
uint32_t* SeededMask(int32_t layerIndex, float x, float y, BucketFillSeed* seed, int32_t* width, int32_t* height,
                     bool* transparent)
{
    if (!BucketFill_Seed(layerIndex, PointMake(x, y), seed))
        return nullptr;
    StackWholeLayer(layerIndex);
    glDisable(GL_SCISSOR_TEST);
    return FillMask(*seed, width, height, transparent);
}

void FillAtPosition(const BucketFillArguments* arguments)
{
    BucketFillSeed seed;
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = false;
    uint32_t* mask = SeededMask(arguments->layerIndex, arguments->x, arguments->y, &seed, &width, &height, &transparent);
    if (!mask)
        return;
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* fill = Layer_Create(GL_RGBA, clear, mask, static_cast<float>(width), static_cast<float>(height));
    std::free(mask);
    if (!fill) {
        Log(0, DrawingRendererTag, "FillLayerWithColorAtPosition: out of memory for the fill layer.\n");
        return;
    }
    Layer_Use(seed.target);
    if (seed.reference != seed.target)
        transparent = TargetPixelTransparent(seed.target, seed.layerPoint);

    // Behind the paint where the layer is uncovered, else with its coverage.
    Layer_SetBlendSrcFactor(fill, transparent ? GL_ONE_MINUS_DST_ALPHA : GL_DST_ALPHA);
    Layer_SetBlendDstFactor(fill, transparent ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    fill->color[0] = color[0];
    fill->color[1] = color[1];
    fill->color[2] = color[2];
    Layer_SetOpacity(fill, arguments->opacity);
    const FillGrainSlot slots[GrainSlots] = {{arguments->grains[0], arguments->factors[0], arguments->modes[0]},
                                             {arguments->grains[1], arguments->factors[1], arguments->modes[1]},
                                             {arguments->grains[2], arguments->factors[2], arguments->modes[2]}};
    FillGrains_Apply(fill, renderLayer, slots, arguments->angle, arguments->scale);
    Layer_SetMaskColorAtPixel(fill, 0, 0);

    bool recolours = !transparent && (compositingMode == 1 || compositingMode == 5);
    if (recolours) {
        // Multiply (or screen) the region's colours and keep its alpha. The
        // blend does it on the premultiplied layer, so that half-covered
        // pixels are recoloured like opaque ones: with s the tinted fill,
        // multiply gives d * s + d * (1 - s.a), screen s * d.a + d * (1 - s).
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        bool nearWhite = color[0] > 0.9f && color[1] > 0.9f && color[2] > 0.9f;
        Layer_SetBlendSrcFactor(fill, nearWhite ? GL_DST_ALPHA : GL_DST_COLOR);
        Layer_SetBlendDstFactor(fill, nearWhite ? GL_ONE_MINUS_SRC_COLOR : GL_ONE_MINUS_SRC_ALPHA);
    }
    RenderFill(fill, seed.target);
    Layer_Free(fill);
    Layer_SetEmpty(seed.target, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void FillLayerWithColorAtPositionEvent(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<BucketFillArguments*>(event->arguments);
    DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "FillLayerWithColorAtPosition");
    FillAtPosition(arguments);
    FreeBucketFillArguments(arguments);
}

void EraseAtPosition(const EraseAtPositionArguments* arguments)
{
    BucketFillSeed seed;
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = false;
    uint32_t* mask = SeededMask(arguments->layerIndex, arguments->x, arguments->y, &seed, &width, &height, &transparent);
    if (!mask)
        return;
    GLuint texture = Textures_LoadTexture("mask", width, height, GL_RGBA, mask, 0, 0, 0);
    std::free(mask);
    if (!texture)
        return;
    // The paper gets its background back; any other layer becomes
    // transparent (painting its transparent background colour opaquely
    // would blacken the region). The mask is in the layer's own bottom-up
    // order.
    GLenum source = arguments->layerIndex == 0 ? GL_ONE : GL_ZERO;
    Layer_EraseWithMaskTexture(seed.target, texture, source, true);
    Textures_ReleaseTexture("mask");
}

void EraseLayerAtPositionEvent(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<EraseAtPositionArguments*>(event->arguments);
    DrawingRenderer_ApplyStickerIfExists();
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "EraseLayerAtPosition");
    EraseAtPosition(arguments);
    std::free(arguments);
}

} // namespace

bool BucketFill_Seed(int32_t layerIndex, Point tap, BucketFillSeed* seed)
{
    Layer* target = Layers_Get(layerIndex);
    if (!target || !renderLayer) {
        Log(0, DrawingRendererTag, "Fill: no layer %d; nothing done.\n", layerIndex);
        return false;
    }
    Layer* mask = Layer_GetMaskLayer(renderLayer);
    Layer* reference = mask ? mask : target;
    Point scale = DrawingRenderer_GetContentScaleFactor();
    float width = static_cast<float>(static_cast<int32_t>(Layer_GetWidth(reference)));
    float height = static_cast<float>(static_cast<int32_t>(Layer_GetHeight(reference)));
    Point ratio = PointMake(scale.x * width / Layer_GetWidth(target), scale.y * height / Layer_GetHeight(target));
    Point layerPoint = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(PointMake(tap.x / scale.x,
                                                                                           tap.y / scale.y));
    seed->target = target;
    seed->reference = reference;
    seed->layerPoint = layerPoint;
    seed->referencePoint = PointMake(layerPoint.x * ratio.x, layerPoint.y * ratio.y);
    return true;
}

void PE_ENTRY(FillLayerWithColorAtPosition)(JNIEnv* env, JClass, int32_t layerIndex, HostData grainNames,
                                            HostData grainFactors, HostData grainModes, float x, float y,
                                            float opacity, float angle, float scale)
{
    EngineLockScope locked;
    auto* arguments = static_cast<BucketFillArguments*>(std::calloc(1, sizeof(BucketFillArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "FillLayerWithColorAtPosition: out of memory.\n");
        return;
    }
    arguments->layerIndex = layerIndex;
    arguments->x = x;
    arguments->y = y;
    arguments->opacity = opacity;
    arguments->angle = angle;
    arguments->scale = scale;
    if (!CopyGrains(env, grainNames, grainFactors, grainModes, arguments)) {
        FreeBucketFillArguments(arguments);
        return;
    }
    StrokeRecorder_RecordFillAtPosition(env, layerIndex, x, y, opacity, angle, scale, grainNames, grainFactors,
                                        grainModes);
    DrawingRenderer_AddInEventQueue(FillLayerWithColorAtPositionEvent, arguments);
}

void PE_ENTRY(EraseLayerAtPosition)(JNIEnv* env, JClass, int32_t layerIndex, float x, float y, float value)
{
    EngineLockScope locked;
    auto* arguments = static_cast<EraseAtPositionArguments*>(std::malloc(sizeof(EraseAtPositionArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "EraseLayerAtPosition: out of memory.\n");
        return;
    }
    *arguments = {layerIndex, x, y, value};
    StrokeRecorder_RecordEraseAtPosition(env, layerIndex, x, y, value);
    DrawingRenderer_AddInEventQueue(EraseLayerAtPositionEvent, arguments);
}
