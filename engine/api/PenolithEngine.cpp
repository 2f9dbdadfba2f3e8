// The public PE functions of the frame, input, layers, presets and undo;
// other areas have their own PenolithEngine<Area>.cpp. Each forwards to its
// entry point with a null environment and a null class slot, narrowing longs
// to 32 bits and converting the few arguments and results the header gives
// in other forms.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

// Frame and surface

void PEOnSurfaceCreated(void)
{
    // The third null fills an argument of the entry point for which this public form has no
    // parameter.
    PE_ENTRY(OnSurfaceCreated)(nullptr, nullptr, nullptr);
}

void PEOnSurfaceChanged(long width, long height, float scaleX, float scaleY)
{
    // Where long has 64 bits, 4294967297 arrives as 1; values that fit in 32 bits arrive
    // unchanged. Nothing is clamped or rejected on this side.
    PE_ENTRY(OnSurfaceChanged)(nullptr, nullptr, Narrow(width), Narrow(height), scaleX, scaleY);
}

void PESetScreenSize(long width, long height, float scaleX, float scaleY)
{
    PE_ENTRY(SetScreenSize)(nullptr, nullptr, Narrow(width), Narrow(height), scaleX, scaleY);
}

void PESetBackgroundColor(float red, float green, float blue)
{
    PE_ENTRY(SetBackgroundColor)(nullptr, nullptr, red, green, blue);
}

void PESetDrawingFrame(long x, long y, long width, long height)
{
    // Negative origins survive the cut: -20 keeps its low 32 bits and reads as -20 again.
    PE_ENTRY(SetDrawingFrame)(nullptr, nullptr, Narrow(x), Narrow(y), Narrow(width), Narrow(height));
}

void PEOnDrawFrame(void)
{
    PE_ENTRY(OnDrawFrame)(nullptr, nullptr);
}

// Touch and pen input

void PETap(float x, float y)
{
    PE_ENTRY(Tap)(nullptr, nullptr, x, y);
}

void PEOnTouchBegan(float x, float y, long timestamp)
{
    // The timestamp is handed on without Narrow, unlike sizes and indexes, because cutting it to
    // 32 bits could make a later time look earlier. The moved and ended calls, and the stylus and
    // other-touch families, do the same.
    PE_ENTRY(OnTouchBegan)(nullptr, nullptr, x, y, timestamp);
}

void PEOnTouchMoved(float x, float y, long timestamp)
{
    PE_ENTRY(OnTouchMoved)(nullptr, nullptr, x, y, timestamp);
}

void PEOnTouchEnded(float x, float y, long timestamp)
{
    PE_ENTRY(OnTouchEnded)(nullptr, nullptr, x, y, timestamp);
}

void PEOnStylusTouchBegan(float x, float y, long timestamp, float pressure, bool usePencil, float altitudeAngle,
                          float azimuthX, float azimuthY)
{
    // usePencil sits between pressure and altitudeAngle, and a bool and a float convert to each
    // other silently, so a swapped pair would still compile.
    PE_ENTRY(OnStylusTouchBegan)(nullptr, nullptr, x, y, timestamp, pressure, usePencil, altitudeAngle, azimuthX,
                                 azimuthY);
}

void PEOnStylusTouchMoved(float x, float y, long timestamp, float pressure, float altitudeAngle, float azimuthX,
                          float azimuthY)
{
    // There is no usePencil here or in the ended call: it can be given only when the touch begins.
    PE_ENTRY(OnStylusTouchMoved)(nullptr, nullptr, x, y, timestamp, pressure, altitudeAngle, azimuthX, azimuthY);
}

void PEOnStylusTouchEnded(float x, float y, long timestamp, float pressure, float altitudeAngle, float azimuthX,
                          float azimuthY)
{
    PE_ENTRY(OnStylusTouchEnded)(nullptr, nullptr, x, y, timestamp, pressure, altitudeAngle, azimuthX, azimuthY);
}

void PEOnOtherTouchBegan(float x, float y, long timestamp)
{
    // This family carries position and time only, with no pressure or angles, but has entry points
    // of its own and does not share those of plain touches.
    PE_ENTRY(OnOtherTouchBegan)(nullptr, nullptr, x, y, timestamp);
}

void PEOnOtherTouchMoved(float x, float y, long timestamp)
{
    PE_ENTRY(OnOtherTouchMoved)(nullptr, nullptr, x, y, timestamp);
}

void PEOnOtherTouchEnded(float x, float y, long timestamp)
{
    PE_ENTRY(OnOtherTouchEnded)(nullptr, nullptr, x, y, timestamp);
}

bool PEFlushAllEvents(void)
{
    // The result is the entry point's own; nothing is stored or interpreted on this side.
    return PE_ENTRY(FlushAllEvents)(nullptr, nullptr);
}

void PECancelCurrentStroke(void)
{
    PE_ENTRY(CancelCurrentStroke)(nullptr, nullptr);
}

bool PEContinuousDrawing(void)
{
    return PE_ENTRY(ContinuousDrawing)(nullptr, nullptr);
}

// Host-driven render layer

long PEGetRenderLayerTextureID(void)
{
    // The result becomes a long by implicit conversion. Narrow is only for values going in.
    return PE_ENTRY(GetRenderLayerTextureID)(nullptr, nullptr);
}

void PESetupRenderLayer(void)
{
    PE_ENTRY(SetupRenderLayer)(nullptr, nullptr);
}

void PESetRenderLayerWithRawData(HostData pixels, bool alphaLocked, HostObject handler, long width, long height)
{
    // The handler stands between the flag and the sizes. It belongs to this request and is not
    // placed in one of the registered slots.
    PE_ENTRY(SetRenderLayerWithRawData)(nullptr, nullptr, pixels, alphaLocked, handler, Narrow(width),
                                        Narrow(height));
}

void PEApplyRenderLayer(void)
{
    PE_ENTRY(ApplyRenderLayer)(nullptr, nullptr);
}

// Wet paint

bool PEIsMainLayerWet(void)
{
    return PE_ENTRY(IsMainLayerWet)(nullptr, nullptr);
}

bool PEIsMainLayerWetAndNotEmpty(void)
{
    return PE_ENTRY(IsMainLayerWetAndNotEmpty)(nullptr, nullptr);
}

bool PEIsColorMapClean(void)
{
    return PE_ENTRY(IsColorMapClean)(nullptr, nullptr);
}

bool PEDryMainLayerUsesEdgeDarkening(void)
{
    return PE_ENTRY(DryMainLayerUsesEdgeDarkening)(nullptr, nullptr);
}

bool PEDryMainLayer(void)
{
    return PE_ENTRY(DryMainLayer)(nullptr, nullptr);
}

void PESetDarkenEdgesOpacity(long which, float opacity)
{
    // Only the selector is narrowed; the opacity passes as given, with no range check here.
    PE_ENTRY(SetDarkenEdgesOpacity)(nullptr, nullptr, Narrow(which), opacity);
}

// Layers

long PEGetLayerCount(void)
{
    // This and PENumberOfLayers call different entry points, so do not replace one with the other
    // without comparing those.
    return PE_ENTRY(GetLayerCount)(nullptr, nullptr);
}

long PENumberOfLayers(void)
{
    return PE_ENTRY(NumberOfLayers)(nullptr, nullptr);
}

long PEGetLayerIndex(void)
{
    return PE_ENTRY(GetLayerIndex)(nullptr, nullptr);
}

void PESetLayerIndex(long layerIndex)
{
    // The index is not checked against the layer count here. An index beyond 32 bits would wrap to
    // another number: 4294967298 selects 2.
    PE_ENTRY(SetLayerIndex)(nullptr, nullptr, Narrow(layerIndex));
}

void PEAddLayerWH(long width, long height, bool undoable)
{
    // Shares its entry point with PEAddLayer. A width and height that narrow to 0 make the call
    // identical to that one.
    PE_ENTRY(AddLayer)(nullptr, nullptr, Narrow(width), Narrow(height), undoable);
}

void PEAddLayer(bool undoable)
{
    // Passes 0 by 0 because this form has no size to give.
    PE_ENTRY(AddLayer)(nullptr, nullptr, 0, 0, undoable);
}

void PESetHidden(long layerIndex, bool hidden)
{
    PE_ENTRY(SetHidden)(nullptr, nullptr, Narrow(layerIndex), hidden);
}

bool PEIsLayerEmpty(long layerIndex)
{
    return PE_ENTRY(IsLayerEmpty)(nullptr, nullptr, Narrow(layerIndex));
}

// Background and checker

void PESetBackgroundTexture(HostData pixels, long width, long height)
{
    // Pixels come before the size, as in PESetCheckerTexture. The two differ only in the entry
    // point, so a mixed-up name would compile.
    PE_ENTRY(SetBackgroundTexture)(nullptr, nullptr, pixels, Narrow(width), Narrow(height));
}

void PESetBackgroundTextureFrame(long x, long y, long width, long height)
{
    // Same order as PESetDrawingFrame: origin first, then size, with all four narrowed separately.
    PE_ENTRY(SetBackgroundTextureFrame)(nullptr, nullptr, Narrow(x), Narrow(y), Narrow(width), Narrow(height));
}

void PESetBackgroundTextureHidden(bool hidden)
{
    PE_ENTRY(SetBackgroundTextureHidden)(nullptr, nullptr, hidden);
}

void PESetBackgroundTextureVeil(float veil)
{
    PE_ENTRY(SetBackgroundTextureVeil)(nullptr, nullptr, veil);
}

void PESetCheckerTexture(HostData pixels, long width, long height)
{
    PE_ENTRY(SetCheckerTexture)(nullptr, nullptr, pixels, Narrow(width), Narrow(height));
}

// Preset and brush settings

void PELoadPreset(HostObject presetPath, HostObject handler)
{
    // The path is a host string object, not C text. The handler serves this one load and is
    // separate from the handlers registered further down.
    PE_ENTRY(LoadPreset)(nullptr, nullptr, presetPath, handler);
}

void PESetBrushWidth(float width, bool notify)
{
    PE_ENTRY(SetBrushWidth)(nullptr, nullptr, width, notify);
}

float PEGetBrushWidth(void)
{
    return PE_ENTRY(GetBrushWidth)(nullptr, nullptr);
}

void PESetMinBrushWidth(long brushIndex, float value, bool flag)
{
    // The index picks the brush and is the only narrowed argument; value and flag pass untouched.
    PE_ENTRY(SetMinBrushWidth)(nullptr, nullptr, Narrow(brushIndex), value, flag);
}

void PESetBrushAlpha(float alpha)
{
    PE_ENTRY(SetBrushAlpha)(nullptr, nullptr, alpha);
}

void PESetMinBrushAlpha(long brushIndex, float value)
{
    // Takes a brush index, which PESetBrushAlpha does not, so the two calls are not
    // interchangeable.
    PE_ENTRY(SetMinBrushAlpha)(nullptr, nullptr, Narrow(brushIndex), value);
}

void PESetStrokeOpacity(float opacity)
{
    PE_ENTRY(SetStrokeOpacity)(nullptr, nullptr, opacity);
}

void PESetBrushTextureRatio(float ratio)
{
    PE_ENTRY(SetBrushTextureRatio)(nullptr, nullptr, ratio);
}

float PEGetBrushTextureRatio(void)
{
    return PE_ENTRY(GetBrushTextureRatio)(nullptr, nullptr);
}

bool PEIsBrushTextureEnable(void)
{
    // The entry point is spelled IsBrushTextureEnabled, so a search for the public name does not
    // find it.
    return PE_ENTRY(IsBrushTextureEnabled)(nullptr, nullptr);
}

void PESetBrushTextureEnabled(bool enabled)
{
    PE_ENTRY(SetBrushTextureEnabled)(nullptr, nullptr, enabled);
}

float PEGetDualBrushAlphaModeLevel(void)
{
    return PE_ENTRY(GetDualBrushAlphaModeLevel)(nullptr, nullptr);
}

void PESetDualBrushAlphaModeLevel(float level)
{
    PE_ENTRY(SetDualBrushAlphaModeLevel)(nullptr, nullptr, level);
}

float PEGetBrushAngle(void)
{
    return PE_ENTRY(GetBrushAngle)(nullptr, nullptr);
}

void PESetBrushAngle(float angle)
{
    PE_ENTRY(SetBrushAngle)(nullptr, nullptr, angle);
}

void PESetBrushColor(float red, float green, float blue)
{
    PE_ENTRY(SetBrushColor)(nullptr, nullptr, red, green, blue);
}

void PESetBrushCompositingMode(int mode)
{
    // The mode is already an int, so it needs no Narrow, and an unknown value is not caught here.
    PE_ENTRY(SetBrushCompositingMode)(nullptr, nullptr, mode);
}

void PESetBrushAsEraser(bool asEraser)
{
    PE_ENTRY(SetBrushAsEraser)(nullptr, nullptr, asEraser);
}

bool PEGetBrushAsEraser(void)
{
    return PE_ENTRY(GetBrushAsEraser)(nullptr, nullptr);
}

void PESetFilterEnabled(bool enabled)
{
    // The entry point takes this switch as a number, so it is spelled out as exactly 1 or 0.
    PE_ENTRY(SetFilterEnabled)(nullptr, nullptr, enabled ? 1 : 0);
}

bool PEIsFilterEnabled(void)
{
    // The getter's result reaches the caller as a bool, so any nonzero value would read as true.
    return PE_ENTRY(IsFilterEnabled)(nullptr, nullptr);
}

void PESetDefaultTimeConstant(float timeConstant)
{
    PE_ENTRY(SetDefaultTimeConstant)(nullptr, nullptr, timeConstant);
}

void PESetZoomSpeedExponent(float exponent)
{
    PE_ENTRY(SetZoomSpeedExponent)(nullptr, nullptr, exponent);
}

float PEGetZoomSpeedExponent(void)
{
    return PE_ENTRY(GetZoomSpeedExponent)(nullptr, nullptr);
}

void PESetAlphaBrushNeedsRandom(bool needsRandom)
{
    PE_ENTRY(SetAlphaBrushNeedsRandom)(nullptr, nullptr, needsRandom);
}

void PESetBrushSpeed(float speed)
{
    PE_ENTRY(SetBrushSpeed)(nullptr, nullptr, speed);
}

float PEGetAutoDryTimer(void)
{
    // The words are in another order in the entry point's name, GetDryAutoTimer; search for that
    // to find the implementation.
    return PE_ENTRY(GetDryAutoTimer)(nullptr, nullptr);
}

float PEGetMagicLineSpeed(void)
{
    return PE_ENTRY(GetMagicLineSpeed)(nullptr, nullptr);
}

// Undo

bool PECanUndo(void)
{
    return PE_ENTRY(CanUndo)(nullptr, nullptr);
}

bool PECanRedo(void)
{
    return PE_ENTRY(CanRedo)(nullptr, nullptr);
}

void PEUndo(void)
{
    PE_ENTRY(Undo)(nullptr, nullptr);
}

void PERedo(void)
{
    PE_ENTRY(Redo)(nullptr, nullptr);
}

void PEOpenUndoGroup(void)
{
    // Opening and closing are separate calls with no guard object, so a caller that returns early
    // must still close the group itself.
    PE_ENTRY(OpenUndoGroup)(nullptr, nullptr);
}

void PECloseUndoGroup(void)
{
    PE_ENTRY(CloseUndoGroup)(nullptr, nullptr);
}

void PEStackLayer(long layerIndex, bool redoable)
{
    // The layer index is narrowed like the others, and redoable goes on unchanged.
    PE_ENTRY(StackLayer)(nullptr, nullptr, Narrow(layerIndex), redoable);
}

void PEInitUndoManager(void)
{
    PE_ENTRY(InitUndoManager)(nullptr, nullptr);
}

void PEDisableUndoStack(bool disable)
{
    PE_ENTRY(DisableUndoStack)(nullptr, nullptr, disable);
}

bool PEIsUndoStackUnable(void)
{
    return PE_ENTRY(IsUndoStackEnable)(nullptr, nullptr);
}

// Registered handlers

void PESetUndoStackHandler(HostObject handler)
{
    // The entry point takes the engine lock and retains the handler, so the caller may drop its
    // own reference afterwards. Null unregisters.
    PE_ENTRY(SetUndoStackHandler)(nullptr, nullptr, handler);
}

void PESetFillingHandler(HostObject handler)
{
    // Replaces the handler for later outlines; setting it again to the same object changes
    // nothing.
    PE_ENTRY(SetFillingHandler)(nullptr, nullptr, handler);
}

void PESetBrushHandler(HostObject handler)
{
    // Does more than fill a slot: it also installs the dab position hook, and null removes both.
    PE_ENTRY(SetBrushHandler)(nullptr, nullptr, handler);
}

// Answers from inside callbacks

void PEFillingHandlerReturn(HostData pixels, bool willErase, bool alphaLocked, HostData edgePoints,
                            HostObject edgePreset, float opacity, float angle, float scale,
                            const HostObject* grainNames, const float* grainFactors, const int* grainModes)
{
    // The order changes on the way: edgePreset comes before opacity, angle and scale here but
    // after them in the entry point. The three numbers share a type, so the compiler would not
    // notice them being swapped. The grain names need a terminating null when there are fewer than
    // three.
    PE_ENTRY(FillingHandlerReturn)(nullptr, nullptr, pixels, willErase, alphaLocked, edgePoints, opacity, angle,
                                   scale, edgePreset, grainNames, grainFactors, grainModes);
}

void PETesselationHandlerReturn(bool willErase, bool alphaLocked, int pathCount, HostData pathsPoints,
                                HostData pathsInfo, HostObject edgePreset, float opacity, float angle, float scale,
                                HostData grainNames, HostData grainFactors, HostData grainModes)
{
    // Here pathsInfo and edgePreset move behind the three floats. pathsPoints and pathsInfo have
    // the same type, as do the three grain lists, so a wrong order would compile and only show as
    // wrong fills.
    PE_ENTRY(TesselationHandlerReturn)(nullptr, nullptr, willErase, alphaLocked, pathCount, pathsPoints, opacity,
                                       angle, scale, pathsInfo, edgePreset, grainNames, grainFactors, grainModes);
}

HostData PEGetBrushHandlerData(void)
{
    // The pointer is borrowed from the slot; retain it to use it beyond the next brush answer.
    return PE_ENTRY(GetBrushHandlerData)(nullptr, nullptr);
}

void PEBrushHandlerReturn(HostData positions)
{
    // Only stores the positions. No semaphore is signalled, so the asking code has to look at the
    // slot itself.
    PE_ENTRY(BrushHandlerReturn)(nullptr, nullptr, positions);
}

void PERecordHandlerReturn(HostData userData)
{
    // Call it from inside onRecordNeeded: the request tests for the signal as soon as that method
    // returns, and a later one is thrown away by the next request.
    PE_ENTRY(RecordHandlerReturn)(nullptr, nullptr, userData);
}
