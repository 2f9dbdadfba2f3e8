/*
 * Holds the registered handler objects and turns undo stack events into calls on one of them. The
 * setters swap a slot under the engine lock, and the brush setter also switches the dab hook on or
 * off. For a report, the event's text is looked up in the PEUndoStackHandler table and the record
 * name is sent as bytes through HostCallback. A counter is raised around that send so that other
 * code can tell a report is running.
 */
#include "api/HostHandlers.h"

#include "api/BrushPositionHandler.h"
#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "api/HostProtocols.h"
#include "brushes/BrushStamping.h"
#include "renderer/EngineLock.h"

#include "foundation/AutoreleasePool.h"

#include <cstring>

HostObject undoStackHandler = nullptr;
HostObject fillingHandler = nullptr;
HostObject brushHandler = nullptr;
HostObject recordHandler = nullptr;

void HostHandlers_Replace(HostObject* slot, HostObject handler)
{
    // Setting the same handler again leaves its reference count alone. Otherwise the new handler
    // is in the slot before the old one is released.
    if (*slot == handler)
        return;
    HostObject previous = *slot;
    *slot = Retain(nullptr, handler);
    Release(nullptr, previous);
}

namespace {

// Counts nested reports: if a handler's method causes another report, the inner one ends at 1 and
// the outer still shows as running.
int32_t undoReportsInProgress = 0;

// The undo-stack protocol method an undo stack event names; null for none.
const HostProtocolMethod* UndoStackMethod(const char* event)
{
    for (int32_t i = 0; i < PEUndoStackHandler.count; ++i) {
        // Compared by text, not by address, so the event string may live anywhere. The result
        // points into the static table and needs no release.
        if (std::strcmp(PEUndoStackHandler.methods[i]->name, event) == 0)
            return PEUndoStackHandler.methods[i];
    }
    return nullptr;
}

void ReportUndoEvent(void*, const char* event, const char* name)
{
    const HostProtocolMethod* method = event ? UndoStackMethod(event) : nullptr;
    // An unknown event or a null name is dropped silently; only a handler that lacks the method
    // can lead to a log line.
    if (!undoStackHandler || !method || !name)
        return;
    // The looked-up method is autoreleased, and a report may come when no other pool is open.
    foundation::AutoreleasePool pool;
    // The terminator is sent too: "abc" goes out as 4 bytes. The limit below keeps the cast to
    // int32_t exact.
    size_t length = std::strlen(name) + 1;
    if (length > INT32_MAX)
        return;
    ++undoReportsInProgress;
    HostCallback_SendBytes(nullptr, undoStackHandler, method->name, name, static_cast<int32_t>(length),
                           method->missing);
    --undoReportsInProgress;
}

void SetHandler(HostObject* slot, HostObject handler)
{
    EngineLockScope locked;
    HostHandlers_Replace(slot, handler);
}

} // namespace

bool HostHandlers_IsReportingUndo()
{
    return undoReportsInProgress > 0;
}

UndoStackReportHook HostHandlers_UndoStackReportHook()
{
    return UndoStackReportHook{ReportUndoEvent, nullptr};
}

void PE_ENTRY(SetUndoStackHandler)(JNIEnv*, JClass, HostObject handler)
{
    SetHandler(&undoStackHandler, handler);
}

void PE_ENTRY(SetFillingHandler)(JNIEnv*, JClass, HostObject handler)
{
    SetHandler(&fillingHandler, handler);
}

void PE_ENTRY(SetBrushHandler)(JNIEnv*, JClass, HostObject handler)
{
    EngineLockScope locked;
    HostHandlers_Replace(&brushHandler, handler);
    // Tests the slot after the swap and under the same lock, so the hook is set exactly when a
    // handler is registered.
    Brush_SetHandler(brushHandler ? DrawingRenderer_BrushSetPosition : nullptr);
}
