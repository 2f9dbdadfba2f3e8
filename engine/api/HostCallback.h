// HostCallback: how the engine sends its callbacks to host handler objects.
//
// Every callback is optional: a method is sent only when the object answers
// it (HostBridge's GetMethod). Where the host is expected to answer through
// a ...Return function, the answer must come inside the callback: after the
// call, HostCallback_Request checks the answer's semaphore without
// waiting, so a handler that has the method but never answers cannot hang
// the GL thread that holds the engine lock.
//
// Messages go to the tag "DRAWING_RENDERER". Call with an autorelease pool
// open (entry points and the frame open one): a found method is autoreleased.
// The data objects made for a call are released right after it. The target
// is retained for the call, so a handler may unregister itself inside it.
#pragma once

#include "runtime/HostData.h"

#include <cstdint>

struct Semaphore;

extern const char* const DrawingRendererTag; // "DRAWING_RENDERER"

enum class HostCallbackMissing {
    Log,  // a target that lacks the method logs "No method \"<name>\" found...\n"
    Skip, // silently
};

// The method when the target answers it; null otherwise (and for a null
// target, which never logs).
HostMethod HostCallback_Find(JNIEnv* env, HostObject target, const char* name, const char* signature,
                             HostCallbackMissing missing);

// Sends name "([B)V" with a copy of the bytes. Answers whether it was sent.
bool HostCallback_SendBytes(JNIEnv* env, HostObject target, const char* name, const void* bytes, int32_t length,
                            HostCallbackMissing missing);
// Sends name "([F)V" with a copy of `count` floats. Answers whether it was sent.
bool HostCallback_SendFloats(JNIEnv* env, HostObject target, const char* name, const float* floats, int32_t count,
                             HostCallbackMissing missing);

enum class HostRequestOutcome {
    NotSent,    // no target, or the target lacks the method
    Answered,   // the answer signalled the semaphore during the call
    Unanswered, // the call returned without an answer: logged, the caller skips
};

// Sends a request whose answer signals `semaphore` ("onTesselationNeeded"
// with the outline, "onRecordNeeded" with no argument): forgets signals
// left over from earlier answers, sends name with the argument (taken over
// and released after the call; may be null for "()V"), then checks the
// semaphore without waiting. An unanswered request logs "No answer to
// \"<name>\" from the handler: skipped.\n".
HostRequestOutcome HostCallback_Request(JNIEnv* env, HostObject target, const char* name, const char* signature,
                                        HostData argument, Semaphore* semaphore, HostCallbackMissing missing);

// Callbacks the engine makes in the middle of its drawing (a request above,
// a dab's positions) are bracketed by Enter and Leave: the brush and layers
// in use must outlive them, so a surface creation asked from inside one is
// refused. The bracket nests.
void HostCallback_EnterDrawingCallback();
void HostCallback_LeaveDrawingCallback();
bool HostCallback_IsInsideDrawingCallback();
