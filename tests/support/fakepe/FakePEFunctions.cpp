// The PE functions of libPenolithFakePE, in the order of PenolithEngine.h:
// each records itself (FakePECall.h); the calls the engine queues are handed
// to the next PEOnDrawFrame, getters answer from the script, handler setters
// keep their handler.
#include "fakepe/FakePECall.h"

#include <utility>

// The string handed to FakePECall_Record must match the function's own name exactly. It starts the
// log line, and tests use the same text to key observers, request scripts and answers, so a
// mistyped name would compile and then leave a script or answer unused. With no arguments the line
// is the name and empty parentheses, here `PEOnSurfaceCreated()`.
void PEOnSurfaceCreated(void)
{
    FakePECall_Record("PEOnSurfaceCreated");
}

void PEOnSurfaceChanged(long width, long height, float scaleX, float scaleY)
{
    FakePECall_Record("PEOnSurfaceChanged", width, height, scaleX, scaleY);
}

void PESetScreenSize(long width, long height, float scaleX, float scaleY)
{
    FakePECall_Record("PESetScreenSize", width, height, scaleX, scaleY);
}

void PESetDrawingFrame(long x, long y, long width, long height)
{
    FakePECall_Record("PESetDrawingFrame", x, y, width, height);
}

void PESetBackgroundColor(float red, float green, float blue)
{
    FakePECall_Record("PESetBackgroundColor", red, green, blue);
}

void PEOnDrawFrame(void)
{
    // The frame is logged before its work runs, so `PEOnDrawFrame()` comes ahead of the callback
    // lines and of calls made by request scripts. Swapping the two statements would put the
    // effects of a frame above the frame that caused them and break tests that compare the whole
    // log.
    FakePECall_Record("PEOnDrawFrame");
    FakePECall_RunFrame();
}

void PETap(float x, float y)
{
    FakePECall_Record("PETap", x, y);
}

void PEOnTouchBegan(float x, float y, long timestamp)
{
    FakePECall_Record("PEOnTouchBegan", x, y, timestamp);
}

void PEOnTouchMoved(float x, float y, long timestamp)
{
    FakePECall_Record("PEOnTouchMoved", x, y, timestamp);
}

void PEOnTouchEnded(float x, float y, long timestamp)
{
    FakePECall_Record("PEOnTouchEnded", x, y, timestamp);
}

// The pencil flag sits between pressure and altitude here, while the moved and ended variants have
// none. An observer reading `numbers` therefore finds altitudeAngle at index 5 for this call but
// at index 4 for the other two.
void PEOnStylusTouchBegan(float x, float y, long timestamp, float pressure, bool usePencil, float altitudeAngle,
    float azimuthX, float azimuthY)
{
    FakePECall_Record("PEOnStylusTouchBegan", x, y, timestamp, pressure, usePencil, altitudeAngle, azimuthX, azimuthY);
}

void PEOnStylusTouchMoved(
    float x, float y, long timestamp, float pressure, float altitudeAngle, float azimuthX, float azimuthY)
{
    FakePECall_Record("PEOnStylusTouchMoved", x, y, timestamp, pressure, altitudeAngle, azimuthX, azimuthY);
}

void PEOnStylusTouchEnded(
    float x, float y, long timestamp, float pressure, float altitudeAngle, float azimuthX, float azimuthY)
{
    FakePECall_Record("PEOnStylusTouchEnded", x, y, timestamp, pressure, altitudeAngle, azimuthX, azimuthY);
}

void PEOnOtherTouchBegan(float x, float y, long timestamp)
{
    FakePECall_Record("PEOnOtherTouchBegan", x, y, timestamp);
}

void PEOnOtherTouchMoved(float x, float y, long timestamp)
{
    FakePECall_Record("PEOnOtherTouchMoved", x, y, timestamp);
}

void PEOnOtherTouchEnded(float x, float y, long timestamp)
{
    FakePECall_Record("PEOnOtherTouchEnded", x, y, timestamp);
}

// Flushing is only recorded and answered. It does not run the queued requests, which keep waiting
// for PEOnDrawFrame, so a test that needs their callbacks has to draw a frame even after a flush
// that answered true.
bool PEFlushAllEvents(void)
{
    FakePECall_Record("PEFlushAllEvents");
    // The answer is read after the record, and the observer runs inside the record. An observer
    // that calls FakePE_SetAnswer for this name can therefore still decide what this very call
    // returns. The getters below keep the same order.
    return FakePECall_AnswerBool("PEFlushAllEvents");
}

void PECancelCurrentStroke(void)
{
    FakePECall_Record("PECancelCurrentStroke");
}

bool PEContinuousDrawing(void)
{
    FakePECall_Record("PEContinuousDrawing");
    return FakePECall_AnswerBool("PEContinuousDrawing");
}

void PELoadPreset(HostObject presetPath, HostObject handler)
{
    // The inner call finishes first, so the line is logged when the function is called and not
    // when the frame handles it. Starting from an empty log and queue, one PELoadPreset leaves one
    // line and a pending count of 1. The request holds references to both objects, so the caller
    // may release its own before the frame.
    FakePECall_Queue(FakePECall_Record("PELoadPreset", presetPath, handler));
}

void PESetDefaultTimeConstant(float timeConstant)
{
    FakePECall_Record("PESetDefaultTimeConstant", timeConstant);
}

void PESetFilterEnabled(bool enabled)
{
    FakePECall_Record("PESetFilterEnabled", enabled);
}

bool PEIsFilterEnabled(void)
{
    FakePECall_Record("PEIsFilterEnabled");
    return FakePECall_AnswerBool("PEIsFilterEnabled");
}

void PESetBrushColor(float red, float green, float blue)
{
    FakePECall_Record("PESetBrushColor", red, green, blue);
}

void PESetBrushCompositingMode(int mode)
{
    FakePECall_Record("PESetBrushCompositingMode", mode);
}

void PESetBrushAsEraser(bool asEraser)
{
    FakePECall_Record("PESetBrushAsEraser", asEraser);
}

bool PEGetBrushAsEraser(void)
{
    FakePECall_Record("PEGetBrushAsEraser");
    return FakePECall_AnswerBool("PEGetBrushAsEraser");
}

void PESetBrushAlpha(float alpha)
{
    FakePECall_Record("PESetBrushAlpha", alpha);
}

void PESetStrokeOpacity(float opacity)
{
    FakePECall_Record("PESetStrokeOpacity", opacity);
}

void PESetMinBrushAlpha(long brushIndex, float value)
{
    FakePECall_Record("PESetMinBrushAlpha", brushIndex, value);
}

float PEGetBrushWidth(void)
{
    FakePECall_Record("PEGetBrushWidth");
    return FakePECall_AnswerFloat("PEGetBrushWidth");
}

// Setters store nothing that getters read. After PESetBrushWidth(12, true), PEGetBrushWidth still
// answers its script, or 0 without one, and `notify` shows up in the log without causing a
// callback. A test that needs the new width back must script it.
void PESetBrushWidth(float width, bool notify)
{
    FakePECall_Record("PESetBrushWidth", width, notify);
}

void PESetMinBrushWidth(long brushIndex, float value, bool flag)
{
    FakePECall_Record("PESetMinBrushWidth", brushIndex, value, flag);
}

float PEGetBrushTextureRatio(void)
{
    FakePECall_Record("PEGetBrushTextureRatio");
    return FakePECall_AnswerFloat("PEGetBrushTextureRatio");
}

void PESetBrushTextureRatio(float ratio)
{
    FakePECall_Record("PESetBrushTextureRatio", ratio);
}

bool PEIsBrushTextureEnable(void)
{
    FakePECall_Record("PEIsBrushTextureEnable");
    return FakePECall_AnswerBool("PEIsBrushTextureEnable");
}

void PESetBrushTextureEnabled(bool enabled)
{
    FakePECall_Record("PESetBrushTextureEnabled", enabled);
}

float PEGetDualBrushAlphaModeLevel(void)
{
    FakePECall_Record("PEGetDualBrushAlphaModeLevel");
    return FakePECall_AnswerFloat("PEGetDualBrushAlphaModeLevel");
}

void PESetDualBrushAlphaModeLevel(float level)
{
    FakePECall_Record("PESetDualBrushAlphaModeLevel", level);
}

void PESetDarkenEdgesOpacity(long which, float opacity)
{
    FakePECall_Record("PESetDarkenEdgesOpacity", which, opacity);
}

void PESetAlphaBrushNeedsRandom(bool needsRandom)
{
    FakePECall_Record("PESetAlphaBrushNeedsRandom", needsRandom);
}

void PESetAlphaBrushTextureFileName(HostObject fileName)
{
    FakePECall_Record("PESetAlphaBrushTextureFileName", fileName);
}

// The log shows the pixels by length alone, so two different textures of 4096 bytes both read as
// data(4096). To check the content, install a call observer: it receives the retained data object
// as objects[0], with the four dimensions in `numbers` in parameter order.
void PESetAlphaBrushTexture(HostData pixels, long width, long height, long textureWidth, long textureHeight)
{
    FakePECall_Record("PESetAlphaBrushTexture", pixels, width, height, textureWidth, textureHeight);
}

float PEGetBrushAngle(void)
{
    FakePECall_Record("PEGetBrushAngle");
    return FakePECall_AnswerFloat("PEGetBrushAngle");
}

void PESetBrushAngle(float angle)
{
    FakePECall_Record("PESetBrushAngle", angle);
}

void PESetBrushSpeed(float speed)
{
    FakePECall_Record("PESetBrushSpeed", speed);
}

void PESetZoomSpeedExponent(float exponent)
{
    FakePECall_Record("PESetZoomSpeedExponent", exponent);
}

float PEGetZoomSpeedExponent(void)
{
    FakePECall_Record("PEGetZoomSpeedExponent");
    return FakePECall_AnswerFloat("PEGetZoomSpeedExponent");
}

float PEGetAutoDryTimer(void)
{
    FakePECall_Record("PEGetAutoDryTimer");
    return FakePECall_AnswerFloat("PEGetAutoDryTimer");
}

float PEGetMagicLineSpeed(void)
{
    FakePECall_Record("PEGetMagicLineSpeed");
    return FakePECall_AnswerFloat("PEGetMagicLineSpeed");
}

bool PEHasColorMixDefinition(void)
{
    FakePECall_Record("PEHasColorMixDefinition");
    return FakePECall_AnswerBool("PEHasColorMixDefinition");
}

void PESetColorMixEnabled(bool enabled)
{
    FakePECall_Record("PESetColorMixEnabled", enabled);
}

bool PEIsColorMixEnabled(void)
{
    FakePECall_Record("PEIsColorMixEnabled");
    return FakePECall_AnswerBool("PEIsColorMixEnabled");
}

// Answers are independent of the undo and redo requests below. PEUndo neither lowers a count nor
// changes this result, so a test that walks through an undo history should queue one answer per
// expected query, for example {1} and then {0} for one remaining step.
bool PECanUndo(void)
{
    FakePECall_Record("PECanUndo");
    return FakePECall_AnswerBool("PECanUndo");
}

bool PECanRedo(void)
{
    FakePECall_Record("PECanRedo");
    return FakePECall_AnswerBool("PECanRedo");
}

void PEUndo(void)
{
    // Queuing keeps the undo in order with the layer edits around it: PEDeleteLayer followed by
    // PEUndo reaches the frame in that order. The request by itself sends no undo-stack event, so
    // a test that expects one must script or send it.
    FakePECall_Queue(FakePECall_Record("PEUndo"));
}

void PERedo(void)
{
    FakePECall_Queue(FakePECall_Record("PERedo"));
}

void PEOpenUndoGroup(void)
{
    FakePECall_Queue(FakePECall_Record("PEOpenUndoGroup"));
}

void PECloseUndoGroup(void)
{
    FakePECall_Queue(FakePECall_Record("PECloseUndoGroup"));
}

void PEStackLayer(long layerIndex, bool redoable)
{
    FakePECall_Queue(FakePECall_Record("PEStackLayer", layerIndex, redoable));
}

void PEInitUndoManager(void)
{
    FakePECall_Queue(FakePECall_Record("PEInitUndoManager"));
}

// This takes effect in the log at once and adds nothing to the queue, unlike PEInitUndoManager
// above. Called after it, both lines appear in call order, yet only the initialisation is still
// waiting for the frame. PEIsUndoStackUnable is not linked to the flag and answers from its own
// script.
void PEDisableUndoStack(bool disable)
{
    FakePECall_Record("PEDisableUndoStack", disable);
}

bool PEIsUndoStackUnable(void)
{
    FakePECall_Record("PEIsUndoStackUnable");
    return FakePECall_AnswerBool("PEIsUndoStackUnable");
}

void PESetUndoStackHandler(HostObject handler)
{
    FakePECall_Record("PESetUndoStackHandler", handler);
    // Registration happens at the call, without waiting for a frame, so an event sent right
    // afterwards finds the new handler. Passing null empties the slot. The slot holds its own
    // reference, which is why the caller need not keep the handler alive.
    FakePECall_SetHandler(FakePEHandlerSlot::UndoStack, handler);
}

// This and PENumberOfLayers use separate answer keys. Scripting one leaves the other at 0, so a
// test of code that calls both must set both. Neither follows PEAddLayer or PEDeleteLayer.
long PEGetLayerCount(void)
{
    FakePECall_Record("PEGetLayerCount");
    return FakePECall_AnswerLong("PEGetLayerCount");
}

long PENumberOfLayers(void)
{
    FakePECall_Record("PENumberOfLayers");
    return FakePECall_AnswerLong("PENumberOfLayers");
}

long PEGetLayerIndex(void)
{
    FakePECall_Record("PEGetLayerIndex");
    return FakePECall_AnswerLong("PEGetLayerIndex");
}

void PESetLayerIndex(long layerIndex)
{
    FakePECall_Record("PESetLayerIndex", layerIndex);
}

// The sized variant has its own key: a request script set for PEAddLayer does not run for
// PEAddLayerWH. Its `numbers` are width, height and undoable, whereas PEAddLayer has undoable
// alone at index 0.
void PEAddLayerWH(long width, long height, bool undoable)
{
    FakePECall_Queue(FakePECall_Record("PEAddLayerWH", width, height, undoable));
}

void PEAddLayer(bool undoable)
{
    FakePECall_Queue(FakePECall_Record("PEAddLayer", undoable));
}

void PEDeleteLayer(long layerIndex)
{
    FakePECall_Queue(FakePECall_Record("PEDeleteLayer", layerIndex));
}

void PEEraseLayer(long layerIndex, bool undoable)
{
    FakePECall_Queue(FakePECall_Record("PEEraseLayer", layerIndex, undoable));
}

void PEEraseLayerWithMask(long layerIndex, HostData mask)
{
    FakePECall_Queue(FakePECall_Record("PEEraseLayerWithMask", layerIndex, mask));
}

// Scalars and objects are collected in separate lists, so positions in the signature do not carry
// over. A script reads layerIndex and pathCount as numbers[0] and numbers[1], and pathsPoints and
// pathsInfo as objects[0] and objects[1].
void PEEraseLayerWithPaths(long layerIndex, int pathCount, HostData pathsPoints, HostData pathsInfo)
{
    FakePECall_Queue(FakePECall_Record("PEEraseLayerWithPaths", layerIndex, pathCount, pathsPoints, pathsInfo));
}

void PEMove(long fromIndex, long toIndex)
{
    FakePECall_Queue(FakePECall_Record("PEMove", fromIndex, toIndex));
}

void PEFlip(long layerIndex, bool horizontal)
{
    FakePECall_Queue(FakePECall_Record("PEFlip", layerIndex, horizontal));
}

void PEDuplicate(long layerIndex)
{
    FakePECall_Queue(FakePECall_Record("PEDuplicate", layerIndex));
}

void PEMerge(long layerIndex, long otherIndex)
{
    FakePECall_Queue(FakePECall_Record("PEMerge", layerIndex, otherIndex));
}

void PESetOpacity(long layerIndex, float opacity, bool commit)
{
    // The call is logged before the choice is made, so previews and commits both appear in the
    // log. Dragging from 0.8 to 0.4 and then committing might log PESetOpacity(2, 0.8, false),
    // PESetOpacity(2, 0.4, false) and PESetOpacity(2, 0.4, true), with one request queued. Its
    // `numbers` hold the layer 2, the opacity and 1 for the commit.
    FakePERequest call = FakePECall_Record("PESetOpacity", layerIndex, opacity, commit);
    // A preview takes effect at once; only a commit is queued with its record.
    if (commit)
        FakePECall_Queue(std::move(call));
}

void PESetHidden(long layerIndex, bool hidden)
{
    FakePECall_Queue(FakePECall_Record("PESetHidden", layerIndex, hidden));
}

void PESetCompositingMode(long layerIndex, int mode)
{
    FakePECall_Queue(FakePECall_Record("PESetCompositingMode", layerIndex, mode));
}

void PESetAlphaLocked(long layerIndex, bool locked)
{
    FakePECall_Record("PESetAlphaLocked", layerIndex, locked);
}

bool PEIsLayerEmpty(long layerIndex)
{
    FakePECall_Record("PEIsLayerEmpty", layerIndex);
    return FakePECall_AnswerBool("PEIsLayerEmpty");
}

void PESetMaskPixels(HostData pixels)
{
    FakePECall_Record("PESetMaskPixels", pixels);
}

void PESetMaskFileName(HostObject fileName)
{
    FakePECall_Record("PESetMaskFileName", fileName);
}

// A null handler is still recorded and keeps its place, so objects[0] is the pixels and objects[1]
// the handler in either case. A script can test objects[1] for null without first checking how
// many objects there are.
void PESetLayerBaseRawData(long layerIndex, HostData pixels, HostObject handler)
{
    FakePECall_Queue(FakePECall_Record("PESetLayerBaseRawData", layerIndex, pixels, handler));
}

void PESetLayerBasePNG(long layerIndex, HostData png, HostObject handler)
{
    FakePECall_Queue(FakePECall_Record("PESetLayerBasePNG", layerIndex, png, handler));
}

void PEBlendLayerWithRawData(
    long layerIndex, HostData pixels, int compositingMode, int blendDstFactor, bool linearFiltering)
{
    FakePECall_Queue(FakePECall_Record(
        "PEBlendLayerWithRawData", layerIndex, pixels, compositingMode, blendDstFactor, linearFiltering));
}

// Compared with the variant above, width and height are appended at the end, so indexes 0 to 3 of
// `numbers` mean the same in both: layer, compositing mode, destination factor and filtering.
// Width and height follow at 4 and 5. Keep this order if parameters change, since scripts address
// them by index.
void PEBlendLayerWithRawDataWH(long layerIndex, HostData pixels, int compositingMode, int blendDstFactor,
    bool linearFiltering, long width, long height)
{
    FakePECall_Queue(FakePECall_Record("PEBlendLayerWithRawDataWH", layerIndex, pixels, compositingMode, blendDstFactor,
        linearFiltering, width, height));
}

// The handler stands between scalars here but comes first in the preview reads below. Because
// objects are listed apart, it is objects[0] in both, while `numbers` starts with layerIndex here
// and with width there.
void PEGetLayerCurrentPNG(long layerIndex, HostObject handler, long width, long height, bool wet)
{
    FakePECall_Queue(FakePECall_Record("PEGetLayerCurrentPNG", layerIndex, handler, width, height, wet));
}

void PEGetLayerCurrentRawData(long layerIndex, HostObject handler, long width, long height, bool wet)
{
    FakePECall_Queue(FakePECall_Record("PEGetLayerCurrentRawData", layerIndex, handler, width, height, wet));
}

void PEGetPreviewPNG(HostObject handler, long width, long height, bool flag)
{
    FakePECall_Queue(FakePECall_Record("PEGetPreviewPNG", handler, width, height, flag));
}

void PEGetPreviewPNGWithOptions(HostObject handler, long width, long height, bool flag, bool options)
{
    FakePECall_Queue(FakePECall_Record("PEGetPreviewPNGWithOptions", handler, width, height, flag, options));
}

void PEGetPreviewRawData(HostObject handler, long width, long height, bool flag)
{
    FakePECall_Queue(FakePECall_Record("PEGetPreviewRawData", handler, width, height, flag));
}

void PEGetPreviewRawDataWithOptions(HostObject handler, long width, long height, bool flag, bool options)
{
    FakePECall_Queue(FakePECall_Record("PEGetPreviewRawDataWithOptions", handler, width, height, flag, options));
}

void PEGetColorMapRawData(HostObject handler)
{
    FakePECall_Queue(FakePECall_Record("PEGetColorMapRawData", handler));
}

long PEGetRenderLayerTextureID(void)
{
    FakePECall_Record("PEGetRenderLayerTextureID");
    return FakePECall_AnswerLong("PEGetRenderLayerTextureID");
}

void PESetupRenderLayer(void)
{
    FakePECall_Record("PESetupRenderLayer");
}

// In the request, alphaLocked is numbers[0], ahead of width and height, because scalars keep their
// order even when an object lies between them. The pixels are objects[0] and the handler
// objects[1].
void PESetRenderLayerWithRawData(HostData pixels, bool alphaLocked, HostObject handler, long width, long height)
{
    FakePECall_Queue(FakePECall_Record("PESetRenderLayerWithRawData", pixels, alphaLocked, handler, width, height));
}

void PEApplyRenderLayer(void)
{
    FakePECall_Queue(FakePECall_Record("PEApplyRenderLayer"));
}

bool PEIsMainLayerWet(void)
{
    FakePECall_Record("PEIsMainLayerWet");
    return FakePECall_AnswerBool("PEIsMainLayerWet");
}

bool PEIsMainLayerWetAndNotEmpty(void)
{
    FakePECall_Record("PEIsMainLayerWetAndNotEmpty");
    return FakePECall_AnswerBool("PEIsMainLayerWetAndNotEmpty");
}

bool PEIsColorMapClean(void)
{
    FakePECall_Record("PEIsColorMapClean");
    return FakePECall_AnswerBool("PEIsColorMapClean");
}

bool PEDryMainLayerUsesEdgeDarkening(void)
{
    FakePECall_Record("PEDryMainLayerUsesEdgeDarkening");
    return FakePECall_AnswerBool("PEDryMainLayerUsesEdgeDarkening");
}

bool PEDryMainLayer(void)
{
    FakePERequest call = FakePECall_Record("PEDryMainLayer");
    // The answer is taken exactly once and kept in a local, because a one-shot answer is used up
    // by reading it. With {1} and then {0} queued, the first call queues a drying request and
    // returns true, and the second returns false and queues nothing. A second read here would
    // spend the next call's answer.
    bool drying = FakePECall_AnswerBool("PEDryMainLayer");
    // The engine queues the drying only when it answers YES.
    if (drying)
        FakePECall_Queue(std::move(call));
    return drying;
}

void PESetFillingHandler(HostObject handler)
{
    FakePECall_Record("PESetFillingHandler", handler);
    FakePECall_SetHandler(FakePEHandlerSlot::Filling, handler);
}

// The grain arrays come as bare pointers, so the names decide the length of all three. For names
// {A, B, null} the count is 2, and two factors and two modes are logged. Factors and modes need at
// least that many entries, and a names array with fewer than three must end in null, or reading
// would go past its end.
void PEFillingHandlerReturn(HostData pixels, bool willErase, bool alphaLocked, HostData edgePoints,
    HostObject edgePreset, float opacity, float angle, float scale, const HostObject* grainNames,
    const float* grainFactors, const int* grainModes)
{
    FakePECall_Record("PEFillingHandlerReturn", pixels, willErase, alphaLocked, edgePoints, edgePreset, opacity, angle,
        scale, FakePEObjectList { grainNames, FakePECall_GrainCount(grainNames) },
        FakePEFloatList { grainFactors, FakePECall_GrainCount(grainNames) },
        FakePEIntList { grainModes, FakePECall_GrainCount(grainNames) });
}

// Here the grains arrive as data objects that know their length, so no count is derived from the
// names. They are logged as data(<length>): 12 bytes of factors read as data(12), and their values
// can be seen through a call observer.
void PETesselationHandlerReturn(bool willErase, bool alphaLocked, int pathCount, HostData pathsPoints,
    HostData pathsInfo, HostObject edgePreset, float opacity, float angle, float scale, HostData grainNames,
    HostData grainFactors, HostData grainModes)
{
    FakePECall_Record("PETesselationHandlerReturn", willErase, alphaLocked, pathCount, pathsPoints, pathsInfo,
        edgePreset, opacity, angle, scale, grainNames, grainFactors, grainModes);
}

void PEFillLayerWithColorAtPosition(long layerIndex, float x, float y, float opacity, float angle, float scale,
    const HostObject* grainNames, const float* grainFactors, const int* grainModes)
{
    // The arrays are read while the call is being recorded, before it is queued. The request has
    // no field for a raw pointer, so the caller may reuse or free the arrays as soon as this
    // returns, even though the request itself runs at a later frame.
    FakePECall_Queue(FakePECall_Record("PEFillLayerWithColorAtPosition", layerIndex, x, y, opacity, angle, scale,
        FakePEObjectList { grainNames, FakePECall_GrainCount(grainNames) },
        FakePEFloatList { grainFactors, FakePECall_GrainCount(grainNames) },
        FakePEIntList { grainModes, FakePECall_GrainCount(grainNames) }));
}

void PEEraseLayerAtPosition(long layerIndex, float x, float y, float value)
{
    FakePECall_Queue(FakePECall_Record("PEEraseLayerAtPosition", layerIndex, x, y, value));
}

void PEFillLayerWithColor(long layerIndex, float red, float green, float blue)
{
    FakePECall_Queue(FakePECall_Record("PEFillLayerWithColor", layerIndex, red, green, blue));
}

void PEBlurMainLayer(float radius)
{
    FakePECall_Queue(FakePECall_Record("PEBlurMainLayer", radius));
}

void PEUseLowBlurShader(bool low)
{
    FakePECall_Record("PEUseLowBlurShader", low);
}

bool PEIsAnimating(void)
{
    FakePECall_Record("PEIsAnimating");
    return FakePECall_AnswerBool("PEIsAnimating");
}

void PERecordNewAnimation(float x, float y)
{
    FakePECall_Record("PERecordNewAnimation", x, y);
}

void PEStopRecordCurrentAnimation(void)
{
    FakePECall_Record("PEStopRecordCurrentAnimation");
}

void PEStopCurrentAnimation(void)
{
    FakePECall_Record("PEStopCurrentAnimation");
}

void PESetBrushHandler(HostObject handler)
{
    FakePECall_Record("PESetBrushHandler", handler);
    FakePECall_SetHandler(FakePEHandlerSlot::Brush, handler);
}

// The returned data is borrowed and comes from FakePE_SetObjectAnswer under this name. It is
// unrelated to what PEBrushHandlerReturn receives; that object is kept apart and read through
// FakePE_BrushHandlerAnswer.
HostData PEGetBrushHandlerData(void)
{
    FakePECall_Record("PEGetBrushHandlerData");
    return FakePECall_AnswerObject("PEGetBrushHandlerData");
}

void PEBrushHandlerReturn(HostData positions)
{
    FakePECall_Record("PEBrushHandlerReturn", positions);
    FakePECall_KeepBrushHandlerAnswer(positions);
}

// Creating a sticker does not make PEStickerExists answer true. To imitate it, a test can set a
// request script for PECreateSticker that sets the PEStickerExists answer to {1}; the query then
// changes at the frame, as queued work does, and not at the call.
void PECreateSticker(HostData png)
{
    FakePECall_Queue(FakePECall_Record("PECreateSticker", png));
}

void PECreateStickerFromLayer(long layerIndex)
{
    FakePECall_Queue(FakePECall_Record("PECreateStickerFromLayer", layerIndex));
}

bool PEStickerExists(void)
{
    FakePECall_Record("PEStickerExists");
    return FakePECall_AnswerBool("PEStickerExists");
}

void PESetStickerCanCancel(bool canCancel)
{
    FakePECall_Record("PESetStickerCanCancel", canCancel);
}

PEPoint PEGetStickerPosition(void)
{
    FakePECall_Record("PEGetStickerPosition");
    // A point takes two numbers from one answer. With {120, 80} set for this name, the result is
    // the point 120, 80. Size and scale below read their pairs the same way, each under its own
    // name.
    return FakePECall_AnswerPoint("PEGetStickerPosition");
}

PESize PEGetStickerSize(void)
{
    FakePECall_Record("PEGetStickerSize");
    return FakePECall_AnswerSize("PEGetStickerSize");
}

PESize PEGetStickerScale(void)
{
    FakePECall_Record("PEGetStickerScale");
    return FakePECall_AnswerSize("PEGetStickerScale");
}

float PEGetStickerRotation(void)
{
    FakePECall_Record("PEGetStickerRotation");
    return FakePECall_AnswerFloat("PEGetStickerRotation");
}

void PESetStickerHomoteticScale(bool homothetic)
{
    FakePECall_Record("PESetStickerHomoteticScale", homothetic);
}

bool PEStickerHitTest(float x, float y)
{
    FakePECall_Record("PEStickerHitTest", x, y);
    return FakePECall_AnswerBool("PEStickerHitTest");
}

void PEDrawSticker(void)
{
    FakePECall_Queue(FakePECall_Record("PEDrawSticker"));
}

void PEApplySticker(void)
{
    FakePECall_Queue(FakePECall_Record("PEApplySticker"));
}

// The flag is recorded and passed to the request, but the fake does not perform an undo for it. No
// `PEUndo()` line results from this call, so tests should look for `true` in the line itself.
void PEApplyStickerOnNewLayer(bool undoFirst)
{
    FakePECall_Queue(FakePECall_Record("PEApplyStickerOnNewLayer", undoFirst));
}

// Removal is logged at once and leaves the queue alone. If PEApplySticker was called earlier in
// the same frame, its request is still pending and still runs its script at the next
// PEOnDrawFrame.
void PERemoveSticker(void)
{
    FakePECall_Record("PERemoveSticker");
}

void PESetStickerHandleAsset(HostData png, float handleWidth, float handleHeight)
{
    FakePECall_Record("PESetStickerHandleAsset", png, handleWidth, handleHeight);
}

void PEGetStickerPNG(HostObject handler)
{
    FakePECall_Queue(FakePECall_Record("PEGetStickerPNG", handler));
}

void PESetStickerRenderDeltaTime(float deltaTime)
{
    FakePECall_Record("PESetStickerRenderDeltaTime", deltaTime);
}

void PECreateText(HostObject text, HostObject fontName)
{
    FakePECall_Queue(FakePECall_Record("PECreateText", text, fontName));
}

bool PETextExists(void)
{
    FakePECall_Record("PETextExists");
    return FakePECall_AnswerBool("PETextExists");
}

void PESetTextFontName(HostObject fontName)
{
    FakePECall_Record("PESetTextFontName", fontName);
}

void PESetTextFontSize(float size)
{
    FakePECall_Record("PESetTextFontSize", size);
}

int PEGetTextWidth(void)
{
    FakePECall_Record("PEGetTextWidth");
    return FakePECall_AnswerInt("PEGetTextWidth");
}

int PEGetTextHeight(void)
{
    FakePECall_Record("PEGetTextHeight");
    return FakePECall_AnswerInt("PEGetTextHeight");
}

// The size given here is not reported back by PEGetTextWidth and PEGetTextHeight. Those two have
// separate integer answers, so a test scripts the width and height individually.
void PESetTextSize(int width, int height)
{
    FakePECall_Record("PESetTextSize", width, height);
}

void PESetTextRotation(float rotation)
{
    FakePECall_Record("PESetTextRotation", rotation);
}

void PESetTextColor(float red, float green, float blue)
{
    FakePECall_Record("PESetTextColor", red, green, blue);
}

void PESetTextString(HostObject text)
{
    FakePECall_Record("PESetTextString", text);
}

void PESetTextHandleAsset(HostData png, float handleWidth, float handleHeight)
{
    FakePECall_Record("PESetTextHandleAsset", png, handleWidth, handleHeight);
}

bool PETextHitTest(float x, float y)
{
    FakePECall_Record("PETextHitTest", x, y);
    return FakePECall_AnswerBool("PETextHitTest");
}

void PEApplyText(void)
{
    FakePECall_Queue(FakePECall_Record("PEApplyText"));
}

void PESetPaper(HostObject backgroundFile, const float rgba[4], HostObject alphaGrainFile, HostObject colorGrainFile,
    HostObject handler, bool undoable)
{
    // An array parameter is really a pointer in C++, so the length 4 has to be written out here.
    // The colour must have four readable entries or be null, which is logged as an empty list. The
    // values are copied into the record at the call, so a temporary array is fine.
    FakePECall_Queue(FakePECall_Record(
        "PESetPaper", backgroundFile, FakePEFloatList { rgba, 4 }, alphaGrainFile, colorGrainFile, handler, undoable));
}

void PESetPaperTextures(HostObject names)
{
    FakePECall_Record("PESetPaperTextures", names);
}

void PESetPaperAngle(float angle)
{
    FakePECall_Record("PESetPaperAngle", angle);
}

void PESetBackgroundTexture(HostData pixels, long width, long height)
{
    FakePECall_Record("PESetBackgroundTexture", pixels, width, height);
}

void PESetBackgroundTextureFrame(long x, long y, long width, long height)
{
    FakePECall_Record("PESetBackgroundTextureFrame", x, y, width, height);
}

void PESetBackgroundTextureHidden(bool hidden)
{
    FakePECall_Record("PESetBackgroundTextureHidden", hidden);
}

void PESetBackgroundTextureVeil(float veil)
{
    FakePECall_Record("PESetBackgroundTextureVeil", veil);
}

void PESetCheckerTexture(HostData pixels, long width, long height)
{
    FakePECall_Record("PESetCheckerTexture", pixels, width, height);
}

void PEGetColorAtPoint(float x, float y, HostObject handler)
{
    FakePECall_Queue(FakePECall_Record("PEGetColorAtPoint", x, y, handler));
}

void PEStartRecord(HostObject handler)
{
    FakePECall_Record("PEStartRecord", handler);
    // The record slot is filled right away and is shared with PEStopRecord, which empties it by
    // storing null. Starting again without stopping replaces the handler and releases the earlier
    // one.
    FakePECall_SetHandler(FakePEHandlerSlot::Record, handler);
}

void PEStopRecord(void)
{
    FakePECall_Record("PEStopRecord");
    FakePECall_SetHandler(FakePEHandlerSlot::Record, nullptr);
}

// Unlike PEBrushHandlerReturn, this keeps no reference to the data after the call. The log holds
// its length, and a test that needs the bytes must take them in a call observer.
void PERecordHandlerReturn(HostData userData)
{
    FakePECall_Record("PERecordHandlerReturn", userData);
}

// Replay is answered immediately and queues nothing, so drawing a frame does not call this
// handler. It is not stored in a slot either: the reference taken while recording goes away with
// the discarded request unless an observer copied it.
long PEReplay(HostData record, HostObject handler)
{
    FakePECall_Record("PEReplay", record, handler);
    return FakePECall_AnswerLong("PEReplay");
}

long PEGetLastReplayedEvent(void)
{
    FakePECall_Record("PEGetLastReplayedEvent");
    return FakePECall_AnswerLong("PEGetLastReplayedEvent");
}

bool PEReplayShouldRefresh(void)
{
    FakePECall_Record("PEReplayShouldRefresh");
    return FakePECall_AnswerBool("PEReplayShouldRefresh");
}

void PESetReplayOrientation(long orientation)
{
    FakePECall_Record("PESetReplayOrientation", orientation);
}

void PESetReplayDocumentOffset(long x, long y)
{
    FakePECall_Record("PESetReplayDocumentOffset", x, y);
}

void PESetReplayDocumentSize(long width, long height)
{
    FakePECall_Record("PESetReplayDocumentSize", width, height);
}

// The tesselator settings are not stored. Code that reads a threshold, changes it and later
// restores it will read 0 unless the test scripts this name, and the restoring call is then logged
// with 0 as well.
float PEGetTesselatorVisvalingamThresholdArea(void)
{
    FakePECall_Record("PEGetTesselatorVisvalingamThresholdArea");
    return FakePECall_AnswerFloat("PEGetTesselatorVisvalingamThresholdArea");
}

void PESetTesselatorVisvalingamThresholdArea(float area)
{
    FakePECall_Record("PESetTesselatorVisvalingamThresholdArea", area);
}

bool PEGetTesselatorCloseWithMidPoint(void)
{
    FakePECall_Record("PEGetTesselatorCloseWithMidPoint");
    return FakePECall_AnswerBool("PEGetTesselatorCloseWithMidPoint");
}

void PESetTesselatorCloseWithMidPoint(bool midPoint)
{
    FakePECall_Record("PESetTesselatorCloseWithMidPoint", midPoint);
}

float PEGetTesselatorCloseRadiusFactor(void)
{
    FakePECall_Record("PEGetTesselatorCloseRadiusFactor");
    return FakePECall_AnswerFloat("PEGetTesselatorCloseRadiusFactor");
}

void PESetTesselatorCloseRadiusFactor(float factor)
{
    FakePECall_Record("PESetTesselatorCloseRadiusFactor", factor);
}

float PEGetTesselatorCloseMaxRadiusFactor(void)
{
    FakePECall_Record("PEGetTesselatorCloseMaxRadiusFactor");
    return FakePECall_AnswerFloat("PEGetTesselatorCloseMaxRadiusFactor");
}

void PESetTesselatorCloseMaxRadiusFactor(float factor)
{
    FakePECall_Record("PESetTesselatorCloseMaxRadiusFactor", factor);
}
