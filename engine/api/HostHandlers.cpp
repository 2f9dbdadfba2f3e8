#include "api/HostHandlers.h"

#include "api/BrushPositionHandler.h"
#include "api/EntryPoints.h"
#include "api/HostCallback.h"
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
    if (*slot == handler)
        return;
    HostObject previous = *slot;
    *slot = Retain(nullptr, handler);
    Release(nullptr, previous);
}

namespace {

void ReportUndoEvent(void*, const char* event, const char* name)
{
    if (!undoStackHandler || !event || !name)
        return;
    foundation::AutoreleasePool pool;
    size_t length = std::strlen(name) + 1;
    if (length > INT32_MAX)
        return;
    HostCallback_SendBytes(nullptr, undoStackHandler, event, name, static_cast<int32_t>(length),
                           HostCallbackMissing::Log);
}

void SetHandler(HostObject* slot, HostObject handler)
{
    EngineLockScope locked;
    HostHandlers_Replace(slot, handler);
}

} // namespace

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
    Brush_SetHandler(brushHandler ? DrawingRenderer_BrushSetPosition : nullptr);
}
