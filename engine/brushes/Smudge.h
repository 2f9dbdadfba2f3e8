// Smudge: the renderer of the smudge tool. It does not draw with GL: at the
// start of a stroke (`WillRenderOnLayer`) it reads the target layer back
// into a CPU copy, then walks each segment in steps of flow x width and, at
// each step, blends the pixels carried from the previous step over the
// pixels under a brush-shaped mask, in the copy. `Flush` uploads the changed
// rectangle of the copy into the layer's texture.
//
// Mode 0 smudges (the carried colour moves along the stroke); "dulling"
// blends an average colour sampled around the cursor into the layer. The
// mask comes from a brush image asset, optionally in 25 randomly rotated
// variants (angle jitter); without a brush the whole square block blends at
// the opacity.
//
// A smudge begins with its `Renderer` (one static operation table), so a
// `Smudge*` is a `Renderer*`. Ownership: the smudge owns its buffers, masks,
// index maps, work blocks, brush name and dependency list; it does not own
// the layer (it keeps its texture id for the stroke). GL thread, under the
// engine lock.
#pragma once

#include "brushes/ObjectSetter.h"
#include "brushes/Renderer.h"
#include "runtime/Geometry.h"

#include <cstdint>
#include <vector>

struct Array;

enum SmudgeMode : int32_t {
    SmudgeModeSmudge = 0,
    SmudgeModeDulling = 1,
};

// "dulling" gives 1, any other word 0.
int32_t SmudgeModeFromString(const char* text);

struct Smudge {
    Renderer renderer;
    int32_t layerWidth;
    int32_t layerHeight;
    uint32_t layerTexture;
    std::vector<uint8_t> layerPixels; // RGBA, rows bottom first
    int32_t dirtyX;                   // -1 with zero size: unset
    int32_t dirtyY;
    int32_t dirtyWidth;
    int32_t dirtyHeight;
    std::vector<uint8_t> flushPixels; // the rectangle being uploaded
    bool started;
    Point cursor;                     // pixels
    std::vector<uint8_t> pickup;      // four blocks of maskWidth^2 RGBA pixels
    std::vector<uint8_t> carried;
    std::vector<uint8_t> jittered;
    std::vector<uint8_t> output;
    char* brushName;                  // owned; null: none
    std::vector<uint8_t> masks;       // maskCount blocks; empty: no mask
    std::vector<int32_t> maskIndex;   // maskCount blocks when rotated; else empty
    int32_t mode;
    int32_t width;                    // pixels, at least 1
    int32_t maskWidth;
    int32_t maskCount;
    float opacity;
    float flow;
    float rate;
    float angleJitter;
    float positionJitter;
    float dullingRadiusFactor;        // percent of half the width
    Array* dependencies;              // owned; [the smudge]
    bool alphaLocked;
};

Smudge* Smudge_Alloc();        // null when it cannot be allocated
void* Smudge_Create();         // ObjectAllocator form
void Smudge_Free(void* smudge); // ObjectDeallocator; null does nothing

// Width in points; stored in pixels (at least 1), rebuilding the masks.
void Smudge_SetWidth(Smudge* smudge, float points);
float Smudge_GetWidth(Smudge* smudge);
void Smudge_SetMaxWidth(Smudge* smudge);
void Smudge_SetAngleJitter(Smudge* smudge, float value);
float Smudge_GetAngleJitter(Smudge* smudge);
void Smudge_SetBrushName(Smudge* smudge, const char* name); // copied; "null" or null: none
const char* Smudge_GetBrushName(Smudge* smudge);
void Smudge_SetBrushMask(Smudge* smudge);
void Smudge_SetFlow(Smudge* smudge, float flow);
float Smudge_GetFlow(Smudge* smudge);
void Smudge_SetPositionJitter(Smudge* smudge, float value);
float Smudge_GetPositionJitter(Smudge* smudge);
void Smudge_SetRate(Smudge* smudge, float rate);
float Smudge_GetRate(Smudge* smudge);
void Smudge_SetOpacity(Smudge* smudge, float opacity);
float Smudge_GetOpacity(Smudge* smudge);
void Smudge_SetMode(Smudge* smudge, int32_t mode);
int32_t Smudge_GetMode(Smudge* smudge);
void Smudge_SetDullingRadiusFactor(Smudge* smudge, float factor);
float Smudge_GetDullingRadiusFactor(Smudge* smudge);
// "width" (points) and "color.a" (opacity); other keys ignored.
void Smudge_SetValue(const ObjectSetterArguments* arguments);

void Smudge_RenderLine(const RendererLineArguments* arguments);
bool Smudge_Flush(const RendererFlushArguments* arguments);
Array* Smudge_GetDependencies(Renderer* renderer);
void Smudge_WillRenderOnLayer(const RendererLayerArguments* arguments);
