// DrawingRenderer: the engine's one process-wide drawing state and the life
// of its surface.
//
// There is no engine object: the state is module globals guarded by the
// engine lock (EngineLock.h). `PEOnSurfaceCreated` tears a previous document
// down; the first `PEOnSurfaceChanged` builds the document: the paper layer
// (index 0, opaque white) and one drawing layer in `layers`, the work layers
// below, the warm shader set, the wet colour map and the undo stack, at the
// size of that first change, which stays the document size. Later surface
// changes do nothing; `PESetScreenSize` follows view resizes and
// `PESetDrawingFrame` places the document in the view (pan and zoom).
//
// Ownership: the state owns the layers (Layers.h), the work layers, one
// reference to each warm shader, the undo stack and the current renderer,
// filter and animator (freed through their deallocators). A surface creation
// frees those and keeps everything else: registered handlers, queued
// events, the colour map, paper and brush settings, sizes and scale.
//
// Coordinates: backing pixels (the host's), screen points (backing pixels /
// `contentScaleFactor`) and layer points (document points); origin top left.
#pragma once

#include "brushes/CompositeMember.h"
#include "runtime/Geometry.h"

#include <epoxy/gl.h>

#include <cstdint>

struct Array;
struct Animator;
struct Dictionary;
struct Filter;
struct JNIEnv;
struct Layer;
struct Renderer;
struct UndoStack;

// Work layers: document-sized, transparent, not in `layers`.
extern Layer* currentLayer;              // the layer strokes go to in this frame
extern Layer* renderLayer;               // the live stroke
extern Layer* alphaLayer;                // alpha part of dual and alpha brushes
extern Layer* superLayer;                // wet paint under the render layer
extern Layer* compositingLayers[2];      // ping-pong pair of the frame
extern Layer* compositingLayersTemp;     // scratch of compositing and commit
extern Dictionary* boundLayers;          // layer copies kept for undo snapshots
extern Array* shaders;                   // the warm shader set (23 references)
extern Array* brushShaders;              // shaders held for the loaded preset
extern UndoStack* undoStack;

// The current renderer, filter and animator with their deallocators (the
// renderer's kind is told by its deallocator), and the loaded preset's path.
extern Renderer* currentRenderer;
extern ObjectDeallocator rendererDeallocator;
extern bool currentRendererIsDual;
extern Filter* currentFilter;
extern ObjectDeallocator filterDeallocator;
extern Animator* currentAnimator;
extern ObjectDeallocator animatorDeallocator;
extern char* loadedPreset;               // owned copy or null

// Brush colour, compositing mode and wet mode as the preset and the host set
// them (wet mode 0 dry, 1 wet, 2 auto, 3 dry auto).
extern float color[3];
extern int32_t compositingMode;
extern int32_t wetMode;

// Paper and background textures the frame draws.
extern GLuint backgroundTextureID;
extern bool backgroundTextureHidden;
extern float backgroundTextureVeil;
extern GLuint checkerTextureID;
extern int32_t checkerWidth;
extern int32_t checkerHeight;

// The fill animation shown in the main layer's place (FillAnimation.h owns
// them: stop it through FillAnimation_StopIfSuperlayer, never free it here).
extern Layer* animationLayer;
extern int32_t animationState;           // 0 none, 1 recording, 2 playing

// The host drives the render layer; an idle frame leaves `currentLayer`.
extern bool usingRenderLayer;

// Recording and replay (StrokeRecorder.h, StrokeReplay.h): the recorded
// document size of the last replayed header (pixels; 0 before any), where
// and how the replay places it (offset in points, size in pixels, quarter
// turns; offset 0 and the document size once the surface is first sized),
// and the type of the last replayed record.
extern Point recordDocumentSize;     // [0, 0]
extern Point replayDocumentOffset;   // [1, 1]
extern Point replayDocumentSize;     // [1, 1]
extern int32_t replayOrientation;    // [0]
extern int32_t lastReplayedRecordEvent; // [0]

// Frees the undo stacks a surface creation made from inside one of their
// own reports had to leave alive; nothing while a report is in progress.
// The frame and the surface creation call it.
void DrawingRenderer_FreeRetiredUndoStacks();

// Accessors (no lock: callers hold it or run inside the frame).
int32_t DrawingRenderer_GetMainLayerIndex(); // clamped, and stored back
Layer* DrawingRenderer_GetMainLayer();
Layer* DrawingRenderer_GetLayer(int32_t index);
Layer* DrawingRenderer_GetCurrentLayer();
void DrawingRenderer_SetCurrentLayer(Layer* layer);
Layer* DrawingRenderer_GetRenderLayer();
Layer* DrawingRenderer_GetSuperLayer();
Point DrawingRenderer_GetContentScaleFactor();
Point DrawingRenderer_GetDocumentSize();
Point DrawingRenderer_GetScreenSize();
Point DrawingRenderer_GetScale(); // main layer size / document size
Point DrawingRenderer_GetSize();  // main layer size in points
int32_t DrawingRenderer_LayerCompositingMode(Layer* layer);
// The brush mode resolved: 1 and 2 stay; 5 gives 2 over a dry render layer
// with a near-white colour, else 1; anything else 0.
int32_t DrawingRenderer_GetCompositingMode();
JNIEnv* DrawingRenderer_GetJNIEnv(); // null on this platform

// True when wet paint waits to be dried: the render layer (or the super
// layer under it) holds paint while the render layer is wet or the wet
// mode dries automatically over a layer not alpha-locked.
bool DrawingRenderer_IsWetAndNotEmpty();

// Screen points to layer points of the main layer, and back.
Point DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(Point point);
Point DrawingRenderer_ConvertPointFromCurrentLayerFrameToScreen(Point point);

// Frees the layer copies of `boundLayers` and the dictionary (none after).
void DrawingRenderer_FreeBoundLayers();

// Binds the layer's framebuffer and viewport and reads one pixel back; the
// name is not used. Leaves the layer bound.
void DrawingRenderer_WriteLayer(Layer* layer, const char* name);
