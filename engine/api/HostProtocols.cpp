/*
 * Constant tables that describe what can be sent to a host object, plus helpers that read them.
 * Method entries come first, arrays of pointers group them, and Protocol wraps an array with its
 * name and length. HostProtocols_All then lists the groups for code that walks them all. The
 * initializers are constants, so the tables are ready before any dynamic initialization runs. The
 * header's extern declarations give these const objects external linkage, which they would lack if
 * it were not included.
 */
#include "api/HostProtocols.h"

namespace HostProtocolMethods {
// Short forms for the tables below. Inside this namespace Log names the policy, not the logging
// function.
constexpr HostCallbackMissing Log = HostCallbackMissing::Log;
constexpr HostCallbackMissing Skip = HostCallbackMissing::Skip;

// The four undo names double as lookup keys: ReportUndoEvent compares the event text with them, so
// a changed spelling silently stops that report. It sends through HostCallback_SendBytes, which
// uses its own "([B)V", so these signatures must stay equal to that.
const HostProtocolMethod OnUndoStackStackEvent = {"onUndoStackStackEvent", "([B)V", Log};
const HostProtocolMethod OnUndoStackUndoEvent = {"onUndoStackUndoEvent", "([B)V", Log};
const HostProtocolMethod OnUndoStackRedoEvent = {"onUndoStackRedoEvent", "([B)V", Log};
const HostProtocolMethod OnUndoStackUnstackEvent = {"onUndoStackUnstackEvent", "([B)V", Log};
// With Skip, a filling handler that lacks this method makes a request end as NotSent without a log
// line.
const HostProtocolMethod OnTesselationNeeded = {"onTesselationNeeded", "([F)V", Skip};
const HostProtocolMethod OnRenderAtPoint = {"onRenderAtPoint", "([F)V", Skip};
const HostProtocolMethod PushRecord = {"pushRecord", "()V", Skip};
const HostProtocolMethod OnAppendData = {"onAppendData", "([B)V", Skip};
// No argument, so the selector has no colon.
const HostProtocolMethod OnRecordNeeded = {"onRecordNeeded", "()V", Skip};
const HostProtocolMethod UndoRecord = {"undoRecord", "()V", Skip};
const HostProtocolMethod RedoRecord = {"redoRecord", "()V", Skip};
// Six arguments: a bool, three floats, an int and a bool. The selector is still "onPresetLoaded:",
// with one colon.
const HostProtocolMethod OnPresetLoaded = {"onPresetLoaded", "(ZFFFIZ)V", Log};
const HostProtocolMethod OnPaperSet = {"onPaperSet", "()V", Log};
const HostProtocolMethod OnLayerBasePNGSet = {"onLayerBasePNGSet", "(I)V", Log};
const HostProtocolMethod OnLayerBaseRawDataSet = {"onLayerBaseRawDataSet", "(I)V", Log};
// An int comes before the bytes, so HostCallback_SendBytes, which is fixed to "([B)V", cannot send
// this one or the other mixed signatures.
const HostProtocolMethod OnLayerPNGReady = {"onLayerPNGReady", "(I[B)V", Log};
const HostProtocolMethod OnLayerRawDataReady = {"onLayerRawDataReady", "(I[B)V", Log};
const HostProtocolMethod OnPreviewPNGReady = {"onPreviewPNGReady", "([B)V", Log};
const HostProtocolMethod OnPreviewRawDataReady = {"onPreviewRawDataReady", "([B)V", Log};
const HostProtocolMethod OnStickerPNGReady = {"onStickerPNGReady", "([B)V", Log};
const HostProtocolMethod OnColorReady = {"onColorReady", "([F)V", Log};
const HostProtocolMethod OnColorMapRawDataReady = {"onColorMapRawDataReady", "(II[B)V", Log};
const HostProtocolMethod OnRender = {"onRender", "(III)V", Log};
const HostProtocolMethod OnReplayNeeded = {"onReplayNeeded", "([B)V", Skip};
} // namespace HostProtocolMethods

namespace {

using namespace HostProtocolMethods;

// UndoStackMethod searches exactly this list, so an undo event missing from it is never reported.
const HostProtocolMethod* const UndoStackMethods[] = {&OnUndoStackStackEvent, &OnUndoStackUndoEvent,
                                                      &OnUndoStackRedoEvent, &OnUndoStackUnstackEvent};
const HostProtocolMethod* const FillingMethods[] = {&OnTesselationNeeded};
const HostProtocolMethod* const BrushMethods[] = {&OnRenderAtPoint};
// The groups hold addresses, not copies, so a method's name, signature and policy are changed in
// one place.
const HostProtocolMethod* const RecordMethods[] = {&PushRecord, &OnAppendData, &OnRecordNeeded, &UndoRecord,
                                                   &RedoRecord};
const HostProtocolMethod* const LoadPresetMethods[] = {&OnPresetLoaded};
const HostProtocolMethod* const SetPaperMethods[] = {&OnPaperSet};
const HostProtocolMethod* const SetLayerBasePNGMethods[] = {&OnLayerBasePNGSet};
const HostProtocolMethod* const GetLayerRawDataMethods[] = {&OnLayerRawDataReady};
const HostProtocolMethod* const GetPreviewPNGMethods[] = {&OnPreviewPNGReady};
const HostProtocolMethod* const GetPreviewRawDataMethods[] = {&OnPreviewRawDataReady};
const HostProtocolMethod* const GetStickerPNGMethods[] = {&OnStickerPNGReady};
const HostProtocolMethod* const GetColorAtPointMethods[] = {&OnColorReady};
const HostProtocolMethod* const GetColorMapRawDataMethods[] = {&OnColorMapRawDataReady};
const HostProtocolMethod* const ReplayMethods[] = {&OnReplayNeeded};
// These share no handler object; grouping them only lets HostProtocols_All reach them.
const HostProtocolMethod* const UnnamedMethods[] = {&OnLayerBaseRawDataSet, &OnLayerPNGReady, &OnRender};

// N is deduced from the array, so the count follows its contents: UndoStackMethods gives 4 and
// RecordMethods gives 5. A plain pointer would not compile here.
template <size_t N>
constexpr HostProtocol Protocol(const char* name, const HostProtocolMethod* const (&methods)[N])
{
    return HostProtocol{name, methods, static_cast<int32_t>(N)};
}

} // namespace

// A new protocol needs its array, a definition here, an extern declaration and an entry in
// HostProtocols_All; nothing links the last one automatically.
const HostProtocol PEUndoStackHandler = Protocol("PEUndoStackHandler", UndoStackMethods);
const HostProtocol PEFillingHandler = Protocol("PEFillingHandler", FillingMethods);
const HostProtocol PEBrushHandler = Protocol("PEBrushHandler", BrushMethods);
const HostProtocol PERecordHandler = Protocol("PERecordHandler", RecordMethods);
const HostProtocol PELoadPresetHandler = Protocol("PELoadPresetHandler", LoadPresetMethods);
const HostProtocol PESetPaperHandler = Protocol("PESetPaperHandler", SetPaperMethods);
const HostProtocol PESetLayerBasePNGHandler = Protocol("PESetLayerBasePNGHandler", SetLayerBasePNGMethods);
const HostProtocol PEGetLayerRawDataHandler = Protocol("PEGetLayerRawDataHandler", GetLayerRawDataMethods);
const HostProtocol PEGetPreviewPNGHandler = Protocol("PEGetPreviewPNGHandler", GetPreviewPNGMethods);
const HostProtocol PEGetPreviewRawDataHandler = Protocol("PEGetPreviewRawDataHandler", GetPreviewRawDataMethods);
const HostProtocol PEGetStickerPNGHandler = Protocol("PEGetStickerPNGHandler", GetStickerPNGMethods);
const HostProtocol PEGetColorAtPointHandler = Protocol("PEGetColorAtPointHandler", GetColorAtPointMethods);
const HostProtocol PEGetColorMapRawDataHandler = Protocol("PEGetColorMapRawDataHandler", GetColorMapRawDataMethods);
const HostProtocol PEReplayHandler = Protocol("PEReplayHandler", ReplayMethods);
const HostProtocol HostProtocolsUnnamed = Protocol("", UnnamedMethods);

const HostProtocol* const* HostProtocols_All(int32_t* count)
{
    // Static, so the returned pointer stays good for the whole run and must not be freed.
    static const HostProtocol* const all[] = {
        &PEUndoStackHandler,       &PEFillingHandler,         &PEBrushHandler,
        &PERecordHandler,          &PELoadPresetHandler,      &PESetPaperHandler,
        &PESetLayerBasePNGHandler, &PEGetLayerRawDataHandler, &PEGetPreviewPNGHandler,
        &PEGetPreviewRawDataHandler, &PEGetStickerPNGHandler, &PEGetColorAtPointHandler,
        &PEGetColorMapRawDataHandler, &PEReplayHandler,       &HostProtocolsUnnamed};
    // The count is optional. Dividing the array's size by one element's gives 15 here and follows
    // any added entry.
    if (count)
        *count = static_cast<int32_t>(sizeof all / sizeof all[0]);
    return all;
}

std::string HostProtocolMethod_Selector(const HostProtocolMethod& method)
{
    std::string selector(method.name);
    // Looks only at the first argument: "()V" adds nothing, while "(I[B)V" adds one colon, not
    // two. With an empty signature the first test fails and the second character is never read.
    if (method.signature[0] == '(' && method.signature[1] != ')')
        selector += ':';
    return selector;
}

HostMethod HostProtocolMethod_Find(JNIEnv* env, HostObject target, const HostProtocolMethod& method)
{
    // Uses the entry's own policy, so a lookup logs or stays silent just as a send driven by the
    // same entry would. The result is autoreleased, so a pool must be open.
    return HostCallback_Find(env, target, method.name, method.signature, method.missing);
}
