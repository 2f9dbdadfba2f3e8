// HostProtocols: the methods the engine sends to host handler objects,
// grouped by the protocol a host implements.
//
// Registered once: PEUndoStackHandler, PEFillingHandler, PEBrushHandler,
// PERecordHandler. Passed with one request: PELoadPresetHandler,
// PESetPaperHandler, PESetLayerBasePNGHandler, PEGetLayerRawDataHandler,
// PEGetPreviewPNGHandler, PEGetPreviewRawDataHandler, PEGetStickerPNGHandler,
// PEGetColorAtPointHandler, PEGetColorMapRawDataHandler, PEReplayHandler.
// Three request methods ("onLayerBaseRawDataSet", "onLayerPNGReady",
// "onRender") belong to no named protocol; they are listed in
// HostProtocolsUnnamed. Hosts may also declare "onFillingNeeded" in
// PEFillingHandler; the engine never sends it.
//
// Each method has its name, its signature in JNI notation ("(" argument
// codes ")" result; Z bool, I int, F float, [B bytes, [F floats, V none)
// and what the engine does when a handler lacks it: log "No method
// \"<name>\" found...\n" or skip silently. The selector a host object must
// answer is the name, plus ":" when the signature has arguments. Send them
// with HostCallback (HostCallback.h).
#pragma once

#include "api/HostCallback.h"

#include <cstdint>
#include <string>

struct HostProtocolMethod {
    const char* name;
    const char* signature;
    HostCallbackMissing missing;
};

struct HostProtocol {
    const char* name;
    const HostProtocolMethod* const* methods;
    int32_t count;
};

namespace HostProtocolMethods {
extern const HostProtocolMethod OnUndoStackStackEvent;   // "([B)V" record name with its NUL
extern const HostProtocolMethod OnUndoStackUndoEvent;    // "([B)V"
extern const HostProtocolMethod OnUndoStackRedoEvent;    // "([B)V"
extern const HostProtocolMethod OnUndoStackUnstackEvent; // "([B)V"
extern const HostProtocolMethod OnTesselationNeeded;     // "([F)V" closed outline, layer points
extern const HostProtocolMethod OnRenderAtPoint;         // "([F)V" dab position, screen points
extern const HostProtocolMethod PushRecord;              // "()V"
extern const HostProtocolMethod OnAppendData;            // "([B)V" one record
extern const HostProtocolMethod OnRecordNeeded;          // "()V"
extern const HostProtocolMethod UndoRecord;              // "()V"
extern const HostProtocolMethod RedoRecord;              // "()V"
extern const HostProtocolMethod OnPresetLoaded;          // "(ZFFFIZ)V"
extern const HostProtocolMethod OnPaperSet;              // "()V"
extern const HostProtocolMethod OnLayerBasePNGSet;       // "(I)V" layer index
extern const HostProtocolMethod OnLayerBaseRawDataSet;   // "(I)V"
extern const HostProtocolMethod OnLayerPNGReady;         // "(I[B)V"
extern const HostProtocolMethod OnLayerRawDataReady;     // "(I[B)V"
extern const HostProtocolMethod OnPreviewPNGReady;       // "([B)V"
extern const HostProtocolMethod OnPreviewRawDataReady;   // "([B)V"
extern const HostProtocolMethod OnStickerPNGReady;       // "([B)V"
extern const HostProtocolMethod OnColorReady;            // "([F)V" red, green, blue, alpha
extern const HostProtocolMethod OnColorMapRawDataReady;  // "(II[B)V"
extern const HostProtocolMethod OnRender;                // "(III)V" three GL names
extern const HostProtocolMethod OnReplayNeeded;          // "([B)V"
} // namespace HostProtocolMethods

extern const HostProtocol PEUndoStackHandler;
extern const HostProtocol PEFillingHandler;
extern const HostProtocol PEBrushHandler;
extern const HostProtocol PERecordHandler;
extern const HostProtocol PELoadPresetHandler;
extern const HostProtocol PESetPaperHandler;
extern const HostProtocol PESetLayerBasePNGHandler;
extern const HostProtocol PEGetLayerRawDataHandler;
extern const HostProtocol PEGetPreviewPNGHandler;
extern const HostProtocol PEGetPreviewRawDataHandler;
extern const HostProtocol PEGetStickerPNGHandler;
extern const HostProtocol PEGetColorAtPointHandler;
extern const HostProtocol PEGetColorMapRawDataHandler;
extern const HostProtocol PEReplayHandler;
extern const HostProtocol HostProtocolsUnnamed;

// The fourteen named protocols, then the unnamed request methods.
const HostProtocol* const* HostProtocols_All(int32_t* count);

// The selector text a host object answers for the method.
std::string HostProtocolMethod_Selector(const HostProtocolMethod& method);

// HostCallback_Find with the method's name, signature and missing policy.
HostMethod HostProtocolMethod_Find(JNIEnv* env, HostObject target, const HostProtocolMethod& method);
