// Pixelator: the renderer of the pixel-art tool. It paints whole cells of a
// square grid aligned to the layer's origin: every cell a stroke passes
// through gets one square of a colour, either the fixed colour or, in an
// auto-colour mode, the average colour of the same cell in the paper layer
// (index 0) or in the main layer.
//
// A pixelator begins with its `Renderer` (one static operation table), so a
// `Pixelator*` is a `Renderer*`. It draws through the emulated GL state into
// the layer bound by the stroke pipeline; there is nothing to flush.
//
// Ownership: the pixelator holds one reference to its shader and owns its
// dependency list; it does not own any layer. GL thread, under the engine
// lock.
#pragma once

#include "brushes/ObjectSetter.h"
#include "brushes/Renderer.h"

#include <cstdint>

struct Array;
struct Shader;

// 1 "paper" or "true" (sample layer 0), 2 "main" (sample the main layer),
// 0 anything else (fixed colour).
int32_t AutoColorModeFromString(const char* text);

struct Pixelator {
    Renderer renderer;
    float color[4];        // straight RGBA; with auto colour only alpha is used
    float width;           // cell side in layer points
    int32_t autoColorMode;
    int32_t lastCellX;     // latest cell drawn; -1 after BeginCurve
    int32_t lastCellY;
    uint32_t blendSrcFactor;
    uint32_t blendDstFactor;
    Shader* shader;        // one reference
    Array* dependencies;   // owned; [the pixelator]
    // Whether a square was drawn since BeginCurve (the end cell is drawn at
    // EndCurve only after a stroke that drew something).
    bool drewCell;
    int32_t endCellX;      // cell of the latest segment's end point
    int32_t endCellY;
    bool hasEndCell;
};

Pixelator* Pixelator_Alloc();         // null when it cannot be allocated
void* Pixelator_Create();             // ObjectAllocator form
void Pixelator_Free(void* pixelator); // ObjectDeallocator; null does nothing

void Pixelator_SetShader(const RendererShaderArguments* arguments);
Shader* Pixelator_GetShader(Renderer* renderer);
float* Pixelator_GetColor(Pixelator* pixelator); // the four components, writable
void Pixelator_SetWidth(Pixelator* pixelator, float width);
float Pixelator_GetWidth(Pixelator* pixelator);
void Pixelator_SetBlendSrcFactor(Pixelator* pixelator, uint32_t factor);
uint32_t Pixelator_GetBlendSrcFactor(Pixelator* pixelator);
void Pixelator_SetBlendDstFactor(Pixelator* pixelator, uint32_t factor);
uint32_t Pixelator_GetBlendDstFactor(Pixelator* pixelator);
void Pixelator_SetAutoColorMode(Pixelator* pixelator, int32_t mode);
int32_t Pixelator_AutoColorMode(Pixelator* pixelator);
// "width", "color.r", "color.g", "color.b", "color.a"; other keys ignored.
void Pixelator_SetValue(const ObjectSetterArguments* arguments);
// The cell side in the stroke's coordinates: width x the smaller layer scale.
float Pixelator_GetRenderSize(Pixelator* pixelator);
// Sets the shader's current colour from the cell (lastCellX, lastCellY) of
// the sample layer; a cell outside it leaves the colour unchanged.
void Pixelator_AutoColor(Pixelator* pixelator);

void Pixelator_BeginCurve(Renderer* renderer);
void Pixelator_RenderLine(const RendererLineArguments* arguments);
void Pixelator_RenderTap(const RendererTapArguments* arguments);
void Pixelator_EndCurve(Renderer* renderer);
Array* Pixelator_GetDependencies(Renderer* renderer);
