// FakePE: a recording stand-in for libPenolithEngine, for application logic
// tests that run without GL.
//
// libPenolithFakePE defines every function of engine/api/PenolithEngine.h
// with the header's own signatures (the header is compiled into it, so a
// drift fails the build) and nothing else of the engine. Link it instead of
// the engine; never both.
//
// What it does:
//   - records every PE call, in order, as one line of readable text:
//     `PESetOpacity(2, 0.4, true)`: integers in decimal, floats in their
//     shortest exact form, booleans as true/false, strings quoted, data
//     objects as data(<length>), other objects as <ClassName>, null as null;
//   - answers getters from a script (FakePE_SetAnswer, FakePE_QueueAnswer);
//     an unscripted getter answers 0, NO, a zero point or null;
//   - queues the calls the engine queues (layer edits, undo and redo, reads,
//     preset, paper and sticker requests) and runs them at the next
//     PEOnDrawFrame, in the order they were called: first the request's
//     script (FakePE_SetRequestScript), then the request's callback on its
//     handler when it has one (onPresetLoaded:, onLayerRawDataReady:, ...),
//     with arguments taken from the answers named after the callback;
//   - fires scripted undo-stack events and actions from PEOnDrawFrame
//     (FakePE_ScriptUndoEvent, FakePE_ScriptFrameAction), in queue order
//     with the requests;
//   - keeps the registered handlers (undo stack, filling, brush, record)
//     retained like the engine does, and retains each request's handler
//     until its callback has been sent.
//
// Callbacks go out exactly as the engine sends them: looked up by name and
// signature and boxed by the engine's own host bridge (engine/runtime/
// HostBridge.cpp and HostData.cpp are compiled into this library), each sent
// only when the target answers the method. Each sent callback is recorded as
// `-> <Class> onName: [arguments]`, a missing method as
// `-> <Class> No method "onName" found...`.
//
// Everything here is for one thread (the test's), like the engine's main
// thread use. FakePE_Reset forgets all state; tests call it in their set-up.
#pragma once

#include "PenolithEngine.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#define FAKEPE_API __attribute__((visibility("default")))

// One queued call as it reaches the frame.
struct FakePERequest {
    std::string function;                                   // "PEDeleteLayer"
    std::string text;                                       // the recorded line
    std::vector<double> numbers;                            // scalar arguments in order (booleans 0 or 1)
    std::vector<foundation::Ref<foundation::Object>> objects; // object arguments in order, null kept
};

enum class FakePEUndoEvent {
    Stack,   // onUndoStackStackEvent:
    Undo,    // onUndoStackUndoEvent:
    Redo,    // onUndoStackRedoEvent:
    Unstack, // onUndoStackUnstackEvent:
};

// Forgets calls, answers, scripts and queued work; releases every handler.
FAKEPE_API void FakePE_Reset();

// The lines recorded since the last reset or take.
FAKEPE_API const std::vector<std::string>& FakePE_Calls();
// Answers the lines and forgets them.
FAKEPE_API std::vector<std::string> FakePE_TakeCalls();

// Answers, keyed by a PE function name ("PEStickerExists") or a callback
// name ("onPresetLoaded"). A getter answers numbers[0] (a point or size:
// numbers[0] and [1]); a callback takes its scalars in order from the numbers
// and its data from the object. One-shot answers queued for a key are used
// first, one per call, then the standing answer.
FAKEPE_API void FakePE_SetAnswer(const std::string& key, std::vector<double> numbers);
FAKEPE_API void FakePE_SetObjectAnswer(const std::string& key, foundation::Object* object); // retained
FAKEPE_API void FakePE_QueueAnswer(const std::string& key, std::vector<double> numbers);

// Runs when a queued call of that function reaches the frame (replacing any
// earlier script for it), before the request's callback.
FAKEPE_API void FakePE_SetRequestScript(const std::string& function,
                                        std::function<void(const FakePERequest& request)> script);
// Runs whenever that function is called, at the call (queued or not), with
// its arguments (objects retained in the request); an empty observer
// removes it. For the bytes a call carries, such as a host answer's data.
FAKEPE_API void FakePE_SetCallObserver(const std::string& function,
                                       std::function<void(const FakePERequest& call)> observer);
// Queues an action for the next frame, after the work queued so far.
FAKEPE_API void FakePE_ScriptFrameAction(std::function<void()> action);
// Queues an undo-stack event for the next frame.
FAKEPE_API void FakePE_ScriptUndoEvent(FakePEUndoEvent event, const std::string& recordName);
// Sends an undo-stack event now to the registered undo-stack handler, as the
// engine does: the record name's bytes and its terminating NUL in one data
// object. Nothing without a handler.
FAKEPE_API void FakePE_SendUndoEvent(FakePEUndoEvent event, const std::string& recordName);

// Work waiting for the next frame.
FAKEPE_API size_t FakePE_PendingCount();

// The handlers the fake keeps (borrowed; null when none is registered).
FAKEPE_API foundation::Object* FakePE_UndoStackHandler();
FAKEPE_API foundation::Object* FakePE_FillingHandler();
FAKEPE_API foundation::Object* FakePE_BrushHandler();
FAKEPE_API foundation::Object* FakePE_RecordHandler();

// The text the fake records for a boxed value or argument array (an array
// as "[a, b]"). Useful to tests that record callbacks of their own.
FAKEPE_API std::string FakePE_Describe(const foundation::Object* object);

// The brush handler's answers. FakePE_SendRenderAtPoint sends
// "onRenderAtPoint" to the registered brush handler as the engine does for a
// stamp (one data object holding the position's two 32-bit floats; nothing
// without a handler). FakePE_BrushHandlerAnswer is the data last handed to
// PEBrushHandlerReturn, kept as the engine keeps it (borrowed; null after a
// reset or before any answer).
FAKEPE_API void FakePE_SendRenderAtPoint(float x, float y);
FAKEPE_API foundation::Object* FakePE_BrushHandlerAnswer();
