// Renderer: the interface of every stroke renderer (Brush, Eraser, DualBrush,
// AlphaBrush, Smudge, Pixelator).
//
// A renderer record begins with a `Renderer`, whose one field points to the
// implementation's operation table: 21 slots in the fixed order below, each a
// function or null (empty). An operation without arguments receives the
// renderer itself; one with arguments receives one pointer to an argument
// record whose first field is the renderer. The record lives on the
// dispatcher's stack for the call only: an implementation copies what it
// keeps.
//
// Callers never reach the table themselves: they call the dispatchers
// (`Renderer_RenderLine` ...), which take the record's fields as ordinary
// parameters, make no call when the renderer, its table or the slot is
// missing, and then answer the operation's default: false, null or 0, 0.0
// for `Renderer_AlphaModeLevel` and `Renderer_AlphaModeWetOpacity`, and true
// for `Renderer_CanRelyOnScissor`. The drawing renderer presets every dirty
// rectangle to `RectNull`; an operation adds what it drew to it.
//
// Ownership: a renderer travels with its deallocator (see CompositeMember.h);
// the holder frees it through that deallocator, which also tells the
// renderer's kind. Arrays answered by `GetState` and `GetDependencies` belong
// to the renderer.
#pragma once

#include "runtime/Geometry.h"

#include <cstddef>
#include <cstdint>

struct Array;
struct Layer;
struct Shader;
struct RendererOperations;

struct Renderer {
    const RendererOperations* operations;
};

struct RendererLineArguments {
    Renderer* renderer;
    Point from;
    Point to;
    float share; // fraction of the batch's path length covered at the end of this segment
    Rect* dirty; // may be null
};

struct RendererFlushArguments {
    Renderer* renderer;
    bool force; // false: the renderer may keep a batch back
    Rect* dirty;
};

struct RendererTapArguments {
    Renderer* renderer;
    Point point;
    Rect* dirty;
};

struct RendererShaderArguments {
    Renderer* renderer;
    const char* name; // borrowed
};

struct RendererStateArguments {
    Renderer* renderer;
    Array* state; // borrowed
};

struct RendererAlphaModeArguments {
    Renderer* renderer;
    bool tap;
};

struct RendererAlphaValueArguments {
    Renderer* renderer;
    bool tap;
    float* out; // the dispatcher's float, 0.0 on entry
};

struct RendererLayerArguments {
    Renderer* renderer;
    Layer* layer;
};

struct RendererOperations {
    void (*BeginCurve)(Renderer* renderer);                                    // 0
    void (*RenderLine)(const RendererLineArguments* arguments);                // 1
    bool (*Flush)(const RendererFlushArguments* arguments);                    // 2
    void (*RenderTap)(const RendererTapArguments* arguments);                  // 3
    void (*EndCurve)(Renderer* renderer);                                      // 4
    void (*SetShader)(const RendererShaderArguments* arguments);               // 5
    Shader* (*GetShader)(Renderer* renderer);                                  // 6
    void (*SetState)(const RendererStateArguments* arguments);                 // 7
    Array* (*GetState)(Renderer* renderer);                                    // 8
    Array* (*GetDependencies)(Renderer* renderer);                             // 9
    uint8_t (*AlphaMode)(const RendererAlphaModeArguments* arguments);         // 10
    void (*AlphaModeLevel)(const RendererAlphaValueArguments* arguments);      // 11
    void (*AlphaModeWetOpacity)(const RendererAlphaValueArguments* arguments); // 12
    void (*AlphaRenderLine)(const RendererLineArguments* arguments);           // 13
    bool (*AlphaFlush)(const RendererFlushArguments* arguments);               // 14
    void (*AlphaRenderTap)(const RendererTapArguments* arguments);             // 15
    void (*WillRenderOnLayer)(const RendererLayerArguments* arguments);        // 16
    bool (*IsEraserNeeded)(Renderer* renderer);                                // 17
    bool (*CanRelyOnScissor)(Renderer* renderer);                              // 18
    void (*SaveState)(Renderer* renderer);                                     // 19
    void (*RestoreState)(Renderer* renderer);                                  // 20
};

inline constexpr size_t RendererSlotCount = 21;
static_assert(sizeof(RendererOperations) == RendererSlotCount * sizeof(void (*)()));
static_assert(offsetof(RendererOperations, Flush) == 2 * sizeof(void (*)()));
static_assert(offsetof(RendererOperations, AlphaMode) == 10 * sizeof(void (*)()));
static_assert(offsetof(RendererOperations, WillRenderOnLayer) == 16 * sizeof(void (*)()));
static_assert(offsetof(RendererOperations, RestoreState) == 20 * sizeof(void (*)()));

void Renderer_BeginCurve(Renderer* renderer);
void Renderer_RenderLine(Renderer* renderer, Point from, Point to, float share, Rect* dirty);
bool Renderer_Flush(Renderer* renderer, bool force, Rect* dirty);
void Renderer_RenderTap(Renderer* renderer, Point point, Rect* dirty);
void Renderer_EndCurve(Renderer* renderer);
void Renderer_SetShader(Renderer* renderer, const char* name);
Shader* Renderer_GetShader(Renderer* renderer);
void Renderer_SetState(Renderer* renderer, Array* state);
Array* Renderer_GetState(Renderer* renderer);
Array* Renderer_GetDependencies(Renderer* renderer);
// The layer alpha mode number for a stroke (tap true for a tap).
uint8_t Renderer_AlphaMode(Renderer* renderer, bool tap);
float Renderer_AlphaModeLevel(Renderer* renderer, bool tap);
float Renderer_AlphaModeWetOpacity(Renderer* renderer, bool tap);
void Renderer_AlphaRenderLine(Renderer* renderer, Point from, Point to, float share, Rect* dirty);
bool Renderer_AlphaFlush(Renderer* renderer, bool force, Rect* dirty);
void Renderer_AlphaRenderTap(Renderer* renderer, Point point, Rect* dirty);
void Renderer_WillRenderOnLayer(Renderer* renderer, Layer* layer);
bool Renderer_IsEraserNeeded(Renderer* renderer);
bool Renderer_CanRelyOnScissor(Renderer* renderer);
// Bracket provisional rendering that must leave no trace (spelled as the
// engine has always spelled them).
void Renderer_SaveSate(Renderer* renderer);
void Renderer_RestoreSate(Renderer* renderer);
