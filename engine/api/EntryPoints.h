// EntryPoints: the engine's JNI-named entry points, the functions that do
// the work behind the public PE functions (PenolithEngine.h).
//
// Each is Java_com_morvane_penolith_engine_DrawingRenderer_<operation> and
// takes a host environment (always null here) and a class slot (always null)
// first, then 32-bit integers where the public function takes longs. They
// are exported with C names beside the PE functions; a host on another
// platform may bind them by symbol. The modules that own each operation
// define them; this header lists the ones the engine has.
//
// Locking: entry points that change renderer state take the engine lock;
// so do the answer functions a host calls from inside a callback (the lock
// is recursive; a late answer from another thread waits for the engine);
// plain getters, single-value setters and the screen-size setter take none.
#pragma once

#include "api/PenolithEngine.h"
#include "runtime/Geometry.h"
#include "runtime/HostData.h"

#include <cstdint>

#define PE_ENTRY(operation) Java_com_morvane_penolith_engine_DrawingRenderer_##operation

using JClass = void*;

extern "C" {

// Surface and frame.
PE_API void PE_ENTRY(OnSurfaceCreated)(JNIEnv* env, JClass cls, HostObject assetManager);
PE_API void PE_ENTRY(OnSurfaceChanged)(JNIEnv* env, JClass cls, int32_t width, int32_t height, float scaleX,
                                       float scaleY);
PE_API void PE_ENTRY(SetScreenSize)(JNIEnv* env, JClass cls, int32_t width, int32_t height, float scaleX,
                                    float scaleY);
PE_API void PE_ENTRY(SetDrawingFrame)(JNIEnv* env, JClass cls, int32_t x, int32_t y, int32_t width, int32_t height);
PE_API void PE_ENTRY(SetBackgroundColor)(JNIEnv* env, JClass cls, float red, float green, float blue);
PE_API void PE_ENTRY(OnDrawFrame)(JNIEnv* env, JClass cls);

// Layer queries and the main layer index.
PE_API int64_t PE_ENTRY(GetLayerCount)(JNIEnv* env, JClass cls);
PE_API int64_t PE_ENTRY(NumberOfLayers)(JNIEnv* env, JClass cls);
PE_API int64_t PE_ENTRY(GetLayerIndex)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetLayerIndex)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API float PE_ENTRY(GetOpacity)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API bool PE_ENTRY(IsAlphaLocked)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API bool PE_ENTRY(IsHidden)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API int64_t PE_ENTRY(GetCompositingMode)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API HostObject PE_ENTRY(GetUniqueIdentifier)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API bool PE_ENTRY(IsLayerEmpty)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API void PE_ENTRY(AddLayer)(JNIEnv* env, JClass cls, int32_t width, int32_t height, bool stack);
PE_API void PE_ENTRY(SetHidden)(JNIEnv* env, JClass cls, int32_t layerIndex, bool hidden);

// Background and checker textures.
PE_API void PE_ENTRY(SetBackgroundTexture)(JNIEnv* env, JClass cls, HostData pixels, int32_t width, int32_t height);
PE_API void PE_ENTRY(SetCheckerTexture)(JNIEnv* env, JClass cls, HostData pixels, int32_t width, int32_t height);
PE_API void PE_ENTRY(SetBackgroundTextureFrame)(JNIEnv* env, JClass cls, int32_t x, int32_t y, int32_t width,
                                                int32_t height);
PE_API void PE_ENTRY(SetBackgroundTextureHidden)(JNIEnv* env, JClass cls, bool hidden);
PE_API void PE_ENTRY(SetBackgroundTextureVeil)(JNIEnv* env, JClass cls, float veil);

// Undo.
PE_API bool PE_ENTRY(CanUndo)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(CanRedo)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(Undo)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(Redo)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(OpenUndoGroup)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(CloseUndoGroup)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(StackLayer)(JNIEnv* env, JClass cls, int32_t layerIndex, bool redoable);
PE_API void PE_ENTRY(InitUndoManager)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(DisableUndoStack)(JNIEnv* env, JClass cls, bool disable);
PE_API bool PE_ENTRY(IsUndoStackEnable)(JNIEnv* env, JClass cls);

// Registered handlers.
PE_API void PE_ENTRY(SetUndoStackHandler)(JNIEnv* env, JClass cls, HostObject handler);
PE_API void PE_ENTRY(SetFillingHandler)(JNIEnv* env, JClass cls, HostObject handler);
PE_API void PE_ENTRY(SetBrushHandler)(JNIEnv* env, JClass cls, HostObject handler);

// Preset loading (queued) and brush settings.
PE_API void PE_ENTRY(LoadPreset)(JNIEnv* env, JClass cls, HostObject path, HostObject handler);
PE_API void PE_ENTRY(SetBrushWidth)(JNIEnv* env, JClass cls, float width, bool notify);
PE_API float PE_ENTRY(GetBrushWidth)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetMinBrushWidth)(JNIEnv* env, JClass cls, int32_t brushIndex, float ratio, bool flag);
PE_API void PE_ENTRY(SetBrushAlpha)(JNIEnv* env, JClass cls, float alpha);
PE_API void PE_ENTRY(SetMinBrushAlpha)(JNIEnv* env, JClass cls, int32_t brushIndex, float ratio);
PE_API void PE_ENTRY(SetStrokeOpacity)(JNIEnv* env, JClass cls, float opacity);
PE_API void PE_ENTRY(SetBrushTextureRatio)(JNIEnv* env, JClass cls, float ratio);
PE_API float PE_ENTRY(GetBrushTextureRatio)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(IsBrushTextureEnabled)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetBrushTextureEnabled)(JNIEnv* env, JClass cls, bool enabled);
PE_API float PE_ENTRY(GetDualBrushAlphaModeLevel)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetDualBrushAlphaModeLevel)(JNIEnv* env, JClass cls, float level);
PE_API float PE_ENTRY(GetBrushAngle)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetBrushAngle)(JNIEnv* env, JClass cls, float angle);
PE_API void PE_ENTRY(SetBrushColor)(JNIEnv* env, JClass cls, float red, float green, float blue);
PE_API void PE_ENTRY(SetBrushCompositingMode)(JNIEnv* env, JClass cls, int32_t mode);
PE_API void PE_ENTRY(SetBrushAsEraser)(JNIEnv* env, JClass cls, bool asEraser);
PE_API bool PE_ENTRY(GetBrushAsEraser)(JNIEnv* env, JClass cls);
// Filtering is on only for exactly 1 (a host on another platform may pass
// any byte as its flag).
PE_API void PE_ENTRY(SetFilterEnabled)(JNIEnv* env, JClass cls, int32_t enabled);
PE_API bool PE_ENTRY(IsFilterEnabled)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetDefaultTimeConstant)(JNIEnv* env, JClass cls, float seconds);
PE_API void PE_ENTRY(SetZoomSpeedExponent)(JNIEnv* env, JClass cls, float exponent);
PE_API float PE_ENTRY(GetZoomSpeedExponent)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetAlphaBrushNeedsRandom)(JNIEnv* env, JClass cls, bool needsRandom);
PE_API void PE_ENTRY(SetBrushSpeed)(JNIEnv* env, JClass cls, float speed);
PE_API float PE_ENTRY(GetDryAutoTimer)(JNIEnv* env, JClass cls);
PE_API float PE_ENTRY(GetMagicLineSpeed)(JNIEnv* env, JClass cls);

// Answers a host gives from inside a callback (no lock).
PE_API void PE_ENTRY(FillingHandlerReturn)(JNIEnv* env, JClass cls, HostData pixels, bool willErase, bool alphaLocked,
                                           HostData edgePoints, float opacity, float angle, float scale,
                                           HostObject edgePreset, const HostObject* grainNames,
                                           const float* grainFactors, const int32_t* grainModes);
PE_API void PE_ENTRY(TesselationHandlerReturn)(JNIEnv* env, JClass cls, bool willErase, bool alphaLocked,
                                               int32_t pathCount, HostData pathsPoints, float opacity, float angle,
                                               float scale, HostData pathsInfo, HostObject edgePreset,
                                               HostData grainNames, HostData grainFactors, HostData grainModes);
PE_API HostData PE_ENTRY(GetBrushHandlerData)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(BrushHandlerReturn)(JNIEnv* env, JClass cls, HostData positions);
PE_API void PE_ENTRY(RecordHandlerReturn)(JNIEnv* env, JClass cls, HostData userData);

// Touch and pen input, and the stroke controls.
PE_API void PE_ENTRY(OnTouchBegan)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp);
PE_API void PE_ENTRY(OnTouchMoved)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp);
PE_API void PE_ENTRY(OnTouchEnded)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp);
PE_API void PE_ENTRY(OnStylusTouchBegan)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp, float pressure,
                                         bool usePencil, float altitudeAngle, float azimuthX, float azimuthY);
PE_API void PE_ENTRY(OnStylusTouchMoved)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp, float pressure,
                                         float altitudeAngle, float azimuthX, float azimuthY);
PE_API void PE_ENTRY(OnStylusTouchEnded)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp, float pressure,
                                         float altitudeAngle, float azimuthX, float azimuthY);
PE_API void PE_ENTRY(Tap)(JNIEnv* env, JClass cls, float x, float y);
PE_API void PE_ENTRY(OnOtherTouchBegan)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp);
PE_API void PE_ENTRY(OnOtherTouchMoved)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp);
PE_API void PE_ENTRY(OnOtherTouchEnded)(JNIEnv* env, JClass cls, float x, float y, int64_t timestamp);
PE_API bool PE_ENTRY(FlushAllEvents)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(CancelCurrentStroke)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(ContinuousDrawing)(JNIEnv* env, JClass cls);

// Host-driven render layer.
PE_API int64_t PE_ENTRY(GetRenderLayerTextureID)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetupRenderLayer)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetRenderLayerWithRawData)(JNIEnv* env, JClass cls, HostData data, bool alphaLocked,
                                                HostObject handler, int32_t width, int32_t height);
PE_API void PE_ENTRY(ApplyRenderLayer)(JNIEnv* env, JClass cls);

// Wet paint: the queries take no lock; drying and the darkening opacity take
// the engine lock.
PE_API bool PE_ENTRY(IsMainLayerWet)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(IsMainLayerWetAndNotEmpty)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(IsColorMapClean)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(DryMainLayerUsesEdgeDarkening)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(DryMainLayer)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetDarkenEdgesOpacity)(JNIEnv* env, JClass cls, int32_t which, float opacity);

// Layer operations: queued structural changes and committed properties,
// the opacity preview and the alpha lock at once.
PE_API void PE_ENTRY(DeleteLayer)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API void PE_ENTRY(EraseLayer)(JNIEnv* env, JClass cls, int32_t layerIndex, bool stack);
PE_API void PE_ENTRY(Move)(JNIEnv* env, JClass cls, int32_t fromIndex, int32_t toIndex);
PE_API void PE_ENTRY(Flip)(JNIEnv* env, JClass cls, int32_t layerIndex, bool horizontal);
PE_API void PE_ENTRY(Duplicate)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API void PE_ENTRY(Merge)(JNIEnv* env, JClass cls, int32_t layerIndex, int32_t otherIndex);
PE_API void PE_ENTRY(SetOpacity)(JNIEnv* env, JClass cls, int32_t layerIndex, float opacity, bool commit);
PE_API void PE_ENTRY(SetCompositingMode)(JNIEnv* env, JClass cls, int32_t layerIndex, int32_t mode);
PE_API void PE_ENTRY(SetAlphaLocked)(JNIEnv* env, JClass cls, int32_t layerIndex, bool locked);

// Recording and replay: the two recording controls take the engine lock;
// replay and its settings take none (the entry points a replayed record
// calls take it themselves).
PE_API void PE_ENTRY(StartRecord)(JNIEnv* env, JClass cls, HostObject handler);
PE_API void PE_ENTRY(StopRecord)(JNIEnv* env, JClass cls);
PE_API int64_t PE_ENTRY(Replay)(JNIEnv* env, JClass cls, HostData record, HostObject handler);
PE_API int64_t PE_ENTRY(LastReplayedEvent)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(ReplayShouldRefresh)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetReplayOrientation)(JNIEnv* env, JClass cls, int32_t quarterTurns);
PE_API void PE_ENTRY(SetReplayDocumentOffset)(JNIEnv* env, JClass cls, int32_t x, int32_t y);
PE_API void PE_ENTRY(SetReplayDocumentSize)(JNIEnv* env, JClass cls, int32_t width, int32_t height);

// Pixel import and export (queued).
PE_API void PE_ENTRY(GetLayerCurrentPNG)(JNIEnv* env, JClass cls, int32_t layerIndex, HostObject handler,
                                         int32_t width, int32_t height, bool flag);
PE_API void PE_ENTRY(GetLayerCurrentRawData)(JNIEnv* env, JClass cls, int32_t layerIndex, HostObject handler,
                                             int32_t width, int32_t height, bool liveStroke);
PE_API void PE_ENTRY(GetPreviewPNG)(JNIEnv* env, JClass cls, HostObject handler, int32_t width, int32_t height,
                                    bool flag, bool checker);
PE_API void PE_ENTRY(GetPreviewRawData)(JNIEnv* env, JClass cls, HostObject handler, int32_t width, int32_t height,
                                        bool flag, bool checker);
PE_API void PE_ENTRY(GetGetColorMapRawData)(JNIEnv* env, JClass cls, HostObject handler);
PE_API void PE_ENTRY(SetLayerBasePNG)(JNIEnv* env, JClass cls, int32_t layerIndex, HostData png, HostObject handler);
PE_API void PE_ENTRY(SetLayerBaseRawData)(JNIEnv* env, JClass cls, int32_t layerIndex, HostData pixels,
                                          HostObject handler);
PE_API void PE_ENTRY(BlendLayerWithRawData)(JNIEnv* env, JClass cls, int32_t layerIndex, HostData pixels,
                                            int32_t compositingMode, int32_t blendDstFactor, bool linearFiltering);
PE_API void PE_ENTRY(BlendLayerWithRawDataWH)(JNIEnv* env, JClass cls, int32_t layerIndex, HostData pixels,
                                              int32_t compositingMode, int32_t blendDstFactor, bool linearFiltering,
                                              int32_t width, int32_t height);
PE_API void PE_ENTRY(SetMaskPixels)(JNIEnv* env, JClass cls, HostData pixels);
PE_API void PE_ENTRY(SetMaskFileName)(JNIEnv* env, JClass cls, HostObject fileName);

// Paper (SetPaper queued), the colour picker (queued) and the colour-mixing
// switches (IsColorMixEnabled takes no lock).
PE_API void PE_ENTRY(SetPaper)(JNIEnv* env, JClass cls, HostObject backgroundFile, HostData color,
                               HostObject alphaGrainFile, HostObject colorGrainFile, HostObject handler,
                               bool undoable);
PE_API void PE_ENTRY(SetPaperTextures)(JNIEnv* env, JClass cls, HostObject names);
PE_API void PE_ENTRY(SetPaperAngle)(JNIEnv* env, JClass cls, float angle);
PE_API void PE_ENTRY(GetColorAtPoint)(JNIEnv* env, JClass cls, HostObject handler, float x, float y);
PE_API void PE_ENTRY(SetColorMixEnabled)(JNIEnv* env, JClass cls, bool enabled);
PE_API bool PE_ENTRY(HasColorMixDefinition)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(IsColorMixEnabled)(JNIEnv* env, JClass cls);

// Fill, flood fill, blur and fill animation. The fill, erase, whole-layer
// fill and blur queue their work; the low-blur switch acts at once; the
// animation controls act at once.
PE_API void PE_ENTRY(FillLayerWithColorAtPosition)(JNIEnv* env, JClass cls, int32_t layerIndex, HostData grainNames,
                                                   HostData grainFactors, HostData grainModes, float x, float y,
                                                   float opacity, float angle, float scale);
PE_API void PE_ENTRY(EraseLayerAtPosition)(JNIEnv* env, JClass cls, int32_t layerIndex, float x, float y,
                                           float value);
PE_API void PE_ENTRY(FillLayerWithColor)(JNIEnv* env, JClass cls, int32_t layerIndex, float red, float green,
                                         float blue);
PE_API void PE_ENTRY(BlurMainLayer)(JNIEnv* env, JClass cls, float radius);
PE_API void PE_ENTRY(SetUseLowBlurShader)(JNIEnv* env, JClass cls, bool low);
PE_API bool PE_ENTRY(IsAnimating)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(RecordNewAnimation)(JNIEnv* env, JClass cls, float x, float y);
PE_API void PE_ENTRY(StopRecordCurrentAnimation)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(StopCurrentAnimation)(JNIEnv* env, JClass cls);

// The alpha brush's pattern (queued; the renderer takes it in the next frame).
PE_API void PE_ENTRY(SetAlphaBrushTextureFileName)(JNIEnv* env, JClass cls, HostObject fileName);
PE_API void PE_ENTRY(SetAlphaBrushTexture)(JNIEnv* env, JClass cls, HostData pixels, int32_t width, int32_t height,
                                           int32_t textureWidth, int32_t textureHeight);

// Stickers, selection cuts and text. The sticker queries and settings take
// no lock; the hit tests and text setters take it; the rest queue.
PE_API void PE_ENTRY(CreateSticker)(JNIEnv* env, JClass cls, HostData png);
PE_API void PE_ENTRY(CreateStickerFromLayer)(JNIEnv* env, JClass cls, int32_t layerIndex);
PE_API void PE_ENTRY(EraseLayerWithMask)(JNIEnv* env, JClass cls, int32_t layerIndex, HostData mask);
PE_API void PE_ENTRY(EraseLayerWithPaths)(JNIEnv* env, JClass cls, int32_t layerIndex, int32_t pathCount,
                                          HostData pathsPoints, HostData pathsInfo);
PE_API bool PE_ENTRY(StickerExists)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetStickerCanCancel)(JNIEnv* env, JClass cls, bool canCancel);
// The geometry getters answer a pair of floats: x and y, or width and height.
PE_API Point PE_ENTRY(GetStickerPosition)(JNIEnv* env, JClass cls);
PE_API Point PE_ENTRY(GetStickerSize)(JNIEnv* env, JClass cls);
PE_API Point PE_ENTRY(GetStickerScale)(JNIEnv* env, JClass cls);
PE_API float PE_ENTRY(GetStickerRotation)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetStickerHomoteticScale)(JNIEnv* env, JClass cls, bool homotetic);
PE_API bool PE_ENTRY(StickerHitTest)(JNIEnv* env, JClass cls, float x, float y);
PE_API void PE_ENTRY(DrawSticker)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(ApplySticker)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(ApplyStickerOnNewLayer)(JNIEnv* env, JClass cls, bool undoFirst);
PE_API void PE_ENTRY(RemoveSticker)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetStickerHandleAsset)(JNIEnv* env, JClass cls, HostData png, float width, float height);
PE_API void PE_ENTRY(GetStickerPNG)(JNIEnv* env, JClass cls, HostObject handler);
PE_API void PE_ENTRY(SetStickerRenderDeltaTime)(JNIEnv* env, JClass cls, float deltaTime);
PE_API void PE_ENTRY(CreateText)(JNIEnv* env, JClass cls, HostObject text, HostObject fontName);
PE_API void PE_ENTRY(SetTextFontName)(JNIEnv* env, JClass cls, HostObject fontName);
PE_API void PE_ENTRY(SetTextFontSize)(JNIEnv* env, JClass cls, float size);
PE_API void PE_ENTRY(SetTextRotation)(JNIEnv* env, JClass cls, float rotation);
PE_API int32_t PE_ENTRY(GetTextWidth)(JNIEnv* env, JClass cls);
PE_API int32_t PE_ENTRY(GetTextHeight)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetTextSize)(JNIEnv* env, JClass cls, int32_t width, int32_t height);
PE_API void PE_ENTRY(SetTextColor)(JNIEnv* env, JClass cls, float red, float green, float blue);
PE_API void PE_ENTRY(SetTextString)(JNIEnv* env, JClass cls, HostObject text);
PE_API void PE_ENTRY(SetTextHandleAsset)(JNIEnv* env, JClass cls, HostData png, float width, float height);
PE_API bool PE_ENTRY(TextExists)(JNIEnv* env, JClass cls);
PE_API bool PE_ENTRY(TextHitTest)(JNIEnv* env, JClass cls, float x, float y);
PE_API void PE_ENTRY(ApplyText)(JNIEnv* env, JClass cls);

// Lasso closing and contour simplification settings (no lock).
PE_API float PE_ENTRY(GetTesselatorVisvalingamThresholdArea)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetTesselatorVisvalingamThresholdArea)(JNIEnv* env, JClass cls, float area);
PE_API bool PE_ENTRY(GetTesselatorCloseWithMidPoint)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetTesselatorCloseWithMidPoint)(JNIEnv* env, JClass cls, bool midPoint);
PE_API float PE_ENTRY(GetTesselatorCloseRadiusFactor)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetTesselatorCloseRadiusFactor)(JNIEnv* env, JClass cls, float factor);
PE_API float PE_ENTRY(GetTesselatorCloseMaxRadiusFactor)(JNIEnv* env, JClass cls);
PE_API void PE_ENTRY(SetTesselatorCloseMaxRadiusFactor)(JNIEnv* env, JClass cls, float factor);

} // extern "C"
