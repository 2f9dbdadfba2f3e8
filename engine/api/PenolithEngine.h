/* PenolithEngine.h: the public C interface of libPenolithEngine.
 *
 * The engine keeps one process-wide drawing state; no function takes a
 * handle. Call every function on the thread whose GL context the engine
 * draws with, after making that context current. A host creates the surface
 * (PEOnSurfaceCreated), sizes it once (PEOnSurfaceChanged, which builds the
 * document: a paper layer and one drawing layer), then calls PEOnDrawFrame
 * for every redraw of its view with the view's framebuffer bound. A frame
 * with nothing new to show draws nothing into a framebuffer object of the
 * host's own, which keeps the last frame's pixels; a host whose view lost
 * them (or that draws into the window system's framebuffer, always drawn)
 * calls PESetScreenSize again, and the next frame draws the whole view.
 *
 * Each function forwards to the entry point named
 * Java_com_morvane_penolith_engine_DrawingRenderer_<operation> (see
 * EntryPoints.h) with a null environment and a zero class slot. Calls that
 * change layers, read pixels, load presets or undo are queued and run inside
 * a later PEOnDrawFrame, once no stroke, tap or sticker drag is pending.
 *
 * The engine answers through methods sent by name to host objects (the
 * handlers): a method is sent only when the object answers it; it receives
 * one array with its arguments boxed in order. A request that needs an
 * answer (lasso outline, record data) expects the matching ...Return
 * function to be called from inside that callback. PEOnSurfaceCreated is
 * refused (and logged) from inside such a request or a brush's dab
 * callback, since the engine goes on drawing with what it would free.
 *
 * Types: long is 64 bits; a long layer index, size or position is narrowed
 * to 32 bits. HostObject is a reference to a host object (handler or
 * string); HostData a host byte buffer. The engine never keeps a pointer
 * into a host buffer: queued calls copy, immediate calls read during the
 * call. Handlers the engine keeps are retained until replaced or answered.
 *
 * This header is valid C11 and C++.
 */
#ifndef PENOLITH_ENGINE_H
#define PENOLITH_ENGINE_H

#include <stdbool.h>

#define PE_API __attribute__((visibility("default")))

#ifdef __cplusplus
namespace foundation {
class Object;
}
typedef foundation::Object* HostObject;
typedef foundation::Object* HostData;
extern "C" {
#else
typedef struct HostObjectRecord* HostObject;
typedef struct HostObjectRecord* HostData;
#endif

typedef struct PEPoint {
    double x;
    double y;
} PEPoint;

typedef struct PESize {
    double width;
    double height;
} PESize;

/* Frame and surface */
PE_API void PEOnSurfaceCreated(void);
PE_API void PEOnSurfaceChanged(long width, long height, float scaleX, float scaleY);
PE_API void PESetScreenSize(long width, long height, float scaleX, float scaleY);
PE_API void PESetDrawingFrame(long x, long y, long width, long height);
PE_API void PESetBackgroundColor(float red, float green, float blue);
PE_API void PEOnDrawFrame(void);

/* Touch and pen input; positions in backing pixels from the top left,
 * timestamps in milliseconds. */
PE_API void PETap(float x, float y);
PE_API void PEOnTouchBegan(float x, float y, long timestamp);
PE_API void PEOnTouchMoved(float x, float y, long timestamp);
PE_API void PEOnTouchEnded(float x, float y, long timestamp);
PE_API void PEOnStylusTouchBegan(float x, float y, long timestamp, float pressure, bool usePencil,
                                 float altitudeAngle, float azimuthX, float azimuthY);
PE_API void PEOnStylusTouchMoved(float x, float y, long timestamp, float pressure, float altitudeAngle,
                                 float azimuthX, float azimuthY);
PE_API void PEOnStylusTouchEnded(float x, float y, long timestamp, float pressure, float altitudeAngle,
                                 float azimuthX, float azimuthY);
PE_API void PEOnOtherTouchBegan(float x, float y, long timestamp);
PE_API void PEOnOtherTouchMoved(float x, float y, long timestamp);
PE_API void PEOnOtherTouchEnded(float x, float y, long timestamp);
PE_API bool PEFlushAllEvents(void);
PE_API void PECancelCurrentStroke(void);
PE_API bool PEContinuousDrawing(void);

/* Brush, preset and stroke settings */
PE_API void PELoadPreset(HostObject presetPath, HostObject handler);
PE_API void PESetDefaultTimeConstant(float timeConstant);
PE_API void PESetFilterEnabled(bool enabled);
PE_API bool PEIsFilterEnabled(void);
PE_API void PESetBrushColor(float red, float green, float blue);
PE_API void PESetBrushCompositingMode(int mode);
PE_API void PESetBrushAsEraser(bool asEraser);
PE_API bool PEGetBrushAsEraser(void);
PE_API void PESetBrushAlpha(float alpha);
PE_API void PESetStrokeOpacity(float opacity);
PE_API void PESetMinBrushAlpha(long brushIndex, float value);
PE_API float PEGetBrushWidth(void);
PE_API void PESetBrushWidth(float width, bool notify);
PE_API void PESetMinBrushWidth(long brushIndex, float value, bool flag);
PE_API float PEGetBrushTextureRatio(void);
PE_API void PESetBrushTextureRatio(float ratio);
PE_API bool PEIsBrushTextureEnable(void);
PE_API void PESetBrushTextureEnabled(bool enabled);
PE_API float PEGetDualBrushAlphaModeLevel(void);
PE_API void PESetDualBrushAlphaModeLevel(float level);
PE_API void PESetDarkenEdgesOpacity(long which, float opacity);
PE_API void PESetAlphaBrushNeedsRandom(bool needsRandom);
PE_API void PESetAlphaBrushTextureFileName(HostObject fileName);
PE_API void PESetAlphaBrushTexture(HostData pixels, long width, long height, long textureWidth, long textureHeight);
PE_API float PEGetBrushAngle(void);
PE_API void PESetBrushAngle(float angle);
PE_API void PESetBrushSpeed(float speed);
PE_API void PESetZoomSpeedExponent(float exponent);
PE_API float PEGetZoomSpeedExponent(void);
PE_API float PEGetAutoDryTimer(void);
PE_API float PEGetMagicLineSpeed(void);
PE_API bool PEHasColorMixDefinition(void);
PE_API void PESetColorMixEnabled(bool enabled);
PE_API bool PEIsColorMixEnabled(void);

/* Undo */
PE_API bool PECanUndo(void);
PE_API bool PECanRedo(void);
PE_API void PEUndo(void);
PE_API void PERedo(void);
PE_API void PEOpenUndoGroup(void);
PE_API void PECloseUndoGroup(void);
PE_API void PEStackLayer(long layerIndex, bool redoable);
PE_API void PEInitUndoManager(void);
PE_API void PEDisableUndoStack(bool disable);
PE_API bool PEIsUndoStackUnable(void);
PE_API void PESetUndoStackHandler(HostObject handler);

/* Layers; index 0 is the paper layer, the last index the top layer. */
PE_API long PEGetLayerCount(void);
PE_API long PENumberOfLayers(void);
PE_API long PEGetLayerIndex(void);
PE_API void PESetLayerIndex(long layerIndex);
PE_API void PEAddLayerWH(long width, long height, bool undoable);
PE_API void PEAddLayer(bool undoable);
PE_API void PEDeleteLayer(long layerIndex);
PE_API void PEEraseLayer(long layerIndex, bool undoable);
PE_API void PEEraseLayerWithMask(long layerIndex, HostData mask);
PE_API void PEEraseLayerWithPaths(long layerIndex, int pathCount, HostData pathsPoints, HostData pathsInfo);
PE_API void PEMove(long fromIndex, long toIndex);
PE_API void PEFlip(long layerIndex, bool horizontal);
PE_API void PEDuplicate(long layerIndex);
PE_API void PEMerge(long layerIndex, long otherIndex);
PE_API void PESetOpacity(long layerIndex, float opacity, bool commit);
PE_API void PESetHidden(long layerIndex, bool hidden);
PE_API void PESetCompositingMode(long layerIndex, int mode);
PE_API void PESetAlphaLocked(long layerIndex, bool locked);
PE_API bool PEIsLayerEmpty(long layerIndex);

/* Pixel import and export */
PE_API void PESetMaskPixels(HostData pixels);
PE_API void PESetMaskFileName(HostObject fileName);
PE_API void PESetLayerBaseRawData(long layerIndex, HostData pixels, HostObject handler);
PE_API void PESetLayerBasePNG(long layerIndex, HostData png, HostObject handler);
PE_API void PEBlendLayerWithRawData(long layerIndex, HostData pixels, int compositingMode, int blendDstFactor,
                                    bool linearFiltering);
PE_API void PEBlendLayerWithRawDataWH(long layerIndex, HostData pixels, int compositingMode, int blendDstFactor,
                                      bool linearFiltering, long width, long height);
PE_API void PEGetLayerCurrentPNG(long layerIndex, HostObject handler, long width, long height, bool wet);
PE_API void PEGetLayerCurrentRawData(long layerIndex, HostObject handler, long width, long height, bool wet);
PE_API void PEGetPreviewPNG(HostObject handler, long width, long height, bool flag);
PE_API void PEGetPreviewPNGWithOptions(HostObject handler, long width, long height, bool flag, bool options);
PE_API void PEGetPreviewRawData(HostObject handler, long width, long height, bool flag);
PE_API void PEGetPreviewRawDataWithOptions(HostObject handler, long width, long height, bool flag, bool options);
PE_API void PEGetColorMapRawData(HostObject handler);

/* Host-driven render layer */
PE_API long PEGetRenderLayerTextureID(void);
PE_API void PESetupRenderLayer(void);
PE_API void PESetRenderLayerWithRawData(HostData pixels, bool alphaLocked, HostObject handler, long width,
                                        long height);
PE_API void PEApplyRenderLayer(void);

/* Wet paint */
PE_API bool PEIsMainLayerWet(void);
PE_API bool PEIsMainLayerWetAndNotEmpty(void);
PE_API bool PEIsColorMapClean(void);
PE_API bool PEDryMainLayerUsesEdgeDarkening(void);
PE_API bool PEDryMainLayer(void);

/* Fill, blur and fill animation. Grain names are host strings, at most
 * three, followed by a null entry; one factor and one mode per name. */
PE_API void PESetFillingHandler(HostObject handler);
PE_API void PEFillingHandlerReturn(HostData pixels, bool willErase, bool alphaLocked, HostData edgePoints,
                                   HostObject edgePreset, float opacity, float angle, float scale,
                                   const HostObject* grainNames, const float* grainFactors, const int* grainModes);
PE_API void PETesselationHandlerReturn(bool willErase, bool alphaLocked, int pathCount, HostData pathsPoints,
                                       HostData pathsInfo, HostObject edgePreset, float opacity, float angle,
                                       float scale, HostData grainNames, HostData grainFactors,
                                       HostData grainModes);
PE_API void PEFillLayerWithColorAtPosition(long layerIndex, float x, float y, float opacity, float angle,
                                           float scale, const HostObject* grainNames, const float* grainFactors,
                                           const int* grainModes);
PE_API void PEEraseLayerAtPosition(long layerIndex, float x, float y, float value);
PE_API void PEFillLayerWithColor(long layerIndex, float red, float green, float blue);
PE_API void PEBlurMainLayer(float radius);
PE_API void PEUseLowBlurShader(bool low);
PE_API bool PEIsAnimating(void);
PE_API void PERecordNewAnimation(float x, float y);
PE_API void PEStopRecordCurrentAnimation(void);
PE_API void PEStopCurrentAnimation(void);

/* Brush handler */
PE_API void PESetBrushHandler(HostObject handler);
PE_API HostData PEGetBrushHandlerData(void);
PE_API void PEBrushHandlerReturn(HostData positions);

/* Stickers and selection */
PE_API void PECreateSticker(HostData png);
PE_API void PECreateStickerFromLayer(long layerIndex);
PE_API bool PEStickerExists(void);
PE_API void PESetStickerCanCancel(bool canCancel);
PE_API PEPoint PEGetStickerPosition(void);
PE_API PESize PEGetStickerSize(void);
PE_API PESize PEGetStickerScale(void);
PE_API float PEGetStickerRotation(void);
PE_API void PESetStickerHomoteticScale(bool homothetic);
PE_API bool PEStickerHitTest(float x, float y);
PE_API void PEDrawSticker(void);
PE_API void PEApplySticker(void);
PE_API void PEApplyStickerOnNewLayer(bool undoFirst);
PE_API void PERemoveSticker(void);
PE_API void PESetStickerHandleAsset(HostData png, float handleWidth, float handleHeight);
PE_API void PEGetStickerPNG(HostObject handler);
PE_API void PESetStickerRenderDeltaTime(float deltaTime);

/* Text */
PE_API void PECreateText(HostObject text, HostObject fontName);
PE_API bool PETextExists(void);
PE_API void PESetTextFontName(HostObject fontName);
PE_API void PESetTextFontSize(float size);
PE_API int PEGetTextWidth(void);
PE_API int PEGetTextHeight(void);
PE_API void PESetTextSize(int width, int height);
PE_API void PESetTextRotation(float rotation);
PE_API void PESetTextColor(float red, float green, float blue);
PE_API void PESetTextString(HostObject text);
PE_API void PESetTextHandleAsset(HostData png, float handleWidth, float handleHeight);
PE_API bool PETextHitTest(float x, float y);
PE_API void PEApplyText(void);

/* Paper, background and colour */
PE_API void PESetPaper(HostObject backgroundFile, const float rgba[4], HostObject alphaGrainFile,
                       HostObject colorGrainFile, HostObject handler, bool undoable);
PE_API void PESetPaperTextures(HostObject names);
PE_API void PESetPaperAngle(float angle);
PE_API void PESetBackgroundTexture(HostData pixels, long width, long height);
PE_API void PESetBackgroundTextureFrame(long x, long y, long width, long height);
PE_API void PESetBackgroundTextureHidden(bool hidden);
PE_API void PESetBackgroundTextureVeil(float veil);
PE_API void PESetCheckerTexture(HostData pixels, long width, long height);
PE_API void PEGetColorAtPoint(float x, float y, HostObject handler);

/* Recording and replay */
PE_API void PEStartRecord(HostObject handler);
PE_API void PEStopRecord(void);
PE_API void PERecordHandlerReturn(HostData userData);
PE_API long PEReplay(HostData record, HostObject handler);
PE_API long PEGetLastReplayedEvent(void);
PE_API bool PEReplayShouldRefresh(void);
PE_API void PESetReplayOrientation(long orientation);
PE_API void PESetReplayDocumentOffset(long x, long y);
PE_API void PESetReplayDocumentSize(long width, long height);

/* Tessellator tuning */
PE_API float PEGetTesselatorVisvalingamThresholdArea(void);
PE_API void PESetTesselatorVisvalingamThresholdArea(float area);
PE_API bool PEGetTesselatorCloseWithMidPoint(void);
PE_API void PESetTesselatorCloseWithMidPoint(bool midPoint);
PE_API float PEGetTesselatorCloseRadiusFactor(void);
PE_API void PESetTesselatorCloseRadiusFactor(float factor);
PE_API float PEGetTesselatorCloseMaxRadiusFactor(void);
PE_API void PESetTesselatorCloseMaxRadiusFactor(float factor);

#ifdef __cplusplus
}
#endif

#endif
