/*
 * Looks up a handler's method by name and signature and calls it with one data object, holding the
 * target for the length of the call. Plain sends build the data from raw memory and only report
 * whether the method was found. Requests also drain a semaphore before the call and test it after,
 * so the outcome depends on what the handler did inside its method. A nesting counter marks the
 * time spent in such calls for code that must refuse work then.
 */
#include "api/HostCallback.h"

#include "runtime/HostData.h"
#include "runtime/Log.h"
#include "runtime/Semaphore.h"

const char* const DrawingRendererTag = "DRAWING_RENDERER";

HostMethod HostCallback_Find(JNIEnv* env, HostObject target, const char* name, const char* signature,
                             HostCallbackMissing missing)
{
    if (!target)
        return nullptr;
    HostMethod method = GetMethod(env, target, name, signature);
    if (!method && missing == HostCallbackMissing::Log)
        Log(0, DrawingRendererTag, "No method \"%s\" found...\n", name);
    return method;
}

namespace {

// A depth rather than a flag, so leaving an inner callback does not end the outer one. It has no
// lock of its own and relies on callers to take turns.
int32_t drawingCallbacks = 0;

// Sends with the target held: a handler that only the engine holds may clear
// its own registration from inside its method.
void CallHeld(JNIEnv* env, HostObject target, HostMethod method, HostData data)
{
    Retain(env, target);
    CallMethod(env, target, method, data);
    Release(env, target);
}

// Takes over data and releases it on both paths, so callers create it in the argument list and
// forget it.
bool SendData(JNIEnv* env, HostObject target, const char* name, const char* signature, HostData data,
              HostCallbackMissing missing)
{
    HostMethod method = HostCallback_Find(env, target, name, signature, missing);
    if (method)
        CallHeld(env, target, method, data);
    ReleaseData(env, data);
    return method != nullptr;
}

} // namespace

bool HostCallback_SendBytes(JNIEnv* env, HostObject target, const char* name, const void* bytes, int32_t length,
                            HostCallbackMissing missing)
{
    // Tested before CreateData runs, so a null target costs no copy.
    if (!target)
        return false;
    return SendData(env, target, name, "([B)V", CreateData(env, bytes, length), missing);
}

bool HostCallback_SendFloats(JNIEnv* env, HostObject target, const char* name, const float* floats, int32_t count,
                             HostCallbackMissing missing)
{
    // The upper bound keeps the byte length within 32 bits: 536870911 floats make 2147483644
    // bytes, and one more would overflow. A count of 0 is accepted.
    if (!target || count < 0 || count > INT32_MAX / 4)
        return false;
    return SendData(env, target, name, "([F)V", CreateFloatData(env, floats, count * 4), missing);
}

HostRequestOutcome HostCallback_Request(JNIEnv* env, HostObject target, const char* name, const char* signature,
                                        HostData argument, Semaphore* semaphore, HostCallbackMissing missing)
{
    HostMethod method = HostCallback_Find(env, target, name, signature, missing);
    if (!method) {
        ReleaseData(env, argument);
        return HostRequestOutcome::NotSent;
    }
    // Two late answers leave a count of 2; the loop takes both and stops at the first failed try.
    // Without it, an old signal would pass for an answer to this request.
    while (Semaphore_TryWait(semaphore)) {
    }
    HostCallback_EnterDrawingCallback();
    CallHeld(env, target, method, argument);
    HostCallback_LeaveDrawingCallback();
    ReleaseData(env, argument);
    // Takes one signal. If the handler answered twice, the second stays behind until the next
    // request drains it.
    if (Semaphore_TryWait(semaphore))
        return HostRequestOutcome::Answered;
    Log(0, DrawingRendererTag, "No answer to \"%s\" from the handler: skipped.\n", name);
    return HostRequestOutcome::Unanswered;
}

void HostCallback_EnterDrawingCallback()
{
    ++drawingCallbacks;
}

void HostCallback_LeaveDrawingCallback()
{
    // An unmatched Leave stops at 0. A negative depth would make the next Enter reach only 0 and
    // hide a running callback.
    if (drawingCallbacks > 0)
        --drawingCallbacks;
}

bool HostCallback_IsInsideDrawingCallback()
{
    return drawingCallbacks > 0;
}
