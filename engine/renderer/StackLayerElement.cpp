#include "renderer/StackLayerElement.h"

#include "api/HostCallback.h"
#include "runtime/Array.h"
#include "runtime/HostData.h"
#include "runtime/HostFiles.h"
#include "runtime/Lock.h"
#include "runtime/Log.h"
#include "runtime/Thread.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

Lock* UndoStackLayer_Lock = nullptr;
Array* UndoStackLayer_Queue = nullptr;
Thread* UndoStackLayer_Thread = nullptr;
uint32_t UndoStackLayer_UniqueIndex = 0;

namespace {

size_t RegionBytes(const StackLayerElement* element)
{
    if (element->width <= 0 || element->height <= 0)
        return 0;
    return static_cast<size_t>(element->width) * static_cast<size_t>(element->height) *
           static_cast<size_t>(element->bytesPerPixel);
}

char* NextFileName()
{
    char name[64];
    std::snprintf(name, sizeof name, "stack#%u.bytes", UndoStackLayer_UniqueIndex++);
    return strdup(name);
}

void FreeElement(StackLayerElement* element)
{
    if (UndoStackLayer_Queue) {
        int32_t index = Array_Index(UndoStackLayer_Queue, element);
        if (index >= 0)
            Array_Remove(UndoStackLayer_Queue, static_cast<uint32_t>(index));
    }
    if (element->fileName) {
        DeleteTempFile(nullptr, element->fileName);
        std::free(element->fileName);
    }
    std::free(element->pixels);
    std::free(element);
}

} // namespace

void UndoStackLayer_Init()
{
    if (!UndoStackLayer_Lock)
        UndoStackLayer_Lock = Lock_Alloc();
    if (!UndoStackLayer_Queue)
        UndoStackLayer_Queue = Array_Alloc();
    if (!UndoStackLayer_Thread)
        UndoStackLayer_Thread = Thread_Create(nullptr, DrawingRenderer_UndoStackLayer_ThreadRunloop, nullptr, nullptr);
}

StackLayerElement* StackLayerElement_Create(int32_t x, int32_t y, int32_t width, int32_t height,
                                            int32_t bytesPerPixel, bool redoable)
{
    auto* element = static_cast<StackLayerElement*>(std::calloc(1, sizeof(StackLayerElement)));
    if (!element)
        return nullptr;
    element->x = x;
    element->y = y;
    element->width = width;
    element->height = height;
    element->format = GL_RGBA;
    element->bytesPerPixel = bytesPerPixel;
    element->redoable = redoable;
    return element;
}

bool StackLayerElement_AllocatePixels(StackLayerElement* element)
{
    if (element->fileName) {
        DeleteTempFile(nullptr, element->fileName);
        std::free(element->fileName);
        element->fileName = nullptr;
    }
    element->pixels = nullptr;
    size_t bytes = RegionBytes(element);
    if (bytes == 0)
        return false;
    element->pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!element->pixels)
        return false;
    element->fileName = NextFileName();
    return true;
}

void StackLayerElement_Queue(StackLayerElement* element)
{
    UndoStackLayer_Init();
    Lock_Lock(UndoStackLayer_Lock);
    element->pendingWrites++;
    Array_AddLast(UndoStackLayer_Queue, element);
    Lock_Unlock(UndoStackLayer_Lock);
    // The writer stops itself once idle: reap it and start a new one.
    if (UndoStackLayer_Thread && !Thread_IsStarted(UndoStackLayer_Thread)) {
        Thread_Join(UndoStackLayer_Thread);
        Thread_Start(UndoStackLayer_Thread);
    }
}

void StackLayerElement_Destroy(StackLayerElement* element)
{
    if (!element)
        return;
    if (element->pendingWrites > 0) {
        element->destroyRequested = true;
        return;
    }
    FreeElement(element);
}

bool UndoStackLayer_IsBusy()
{
    if (!UndoStackLayer_Queue)
        return false;
    Lock_Lock(UndoStackLayer_Lock);
    bool busy = Array_Length(UndoStackLayer_Queue) > 0;
    Lock_Unlock(UndoStackLayer_Lock);
    return busy;
}

void DrawingRenderer_UndoStackLayer_ThreadRunloop(void*)
{
    Lock_Lock(UndoStackLayer_Lock);
    if (Array_Length(UndoStackLayer_Queue) == 0) {
        Thread_Cancel(UndoStackLayer_Thread);
        Lock_Unlock(UndoStackLayer_Lock);
        return;
    }
    auto* element = static_cast<StackLayerElement*>(Array_First(UndoStackLayer_Queue));
    Array_Remove(UndoStackLayer_Queue, 0);
    if (element->fileName && element->pixels) {
        char* name = strdup(element->fileName);
        size_t bytes = RegionBytes(element);
        HostData data = bytes <= INT32_MAX ? CreateData(nullptr, element->pixels, static_cast<int32_t>(bytes))
                                           : nullptr;
        Lock_Unlock(UndoStackLayer_Lock);
        bool written = data && WriteDataInTemp(nullptr, data, name);
        ReleaseData(nullptr, data);
        Lock_Lock(UndoStackLayer_Lock);
        bool current = element->fileName && std::strcmp(element->fileName, name) == 0;
        if (!written) {
            // The region stays in memory: a failed write must not lose it.
            Log(0, DrawingRendererTag, "Undo snapshot \"%s\" not written, kept in memory\n", name);
        } else if (!current) {
            // Renamed by a restore while this write ran: the old file is nobody's.
            DeleteTempFile(nullptr, name);
        } else if (element->pixels) {
            std::free(element->pixels);
            element->pixels = nullptr;
        }
        std::free(name);
    }
    element->pendingWrites--;
    if (element->destroyRequested && element->pendingWrites <= 0)
        FreeElement(element);
    Lock_Unlock(UndoStackLayer_Lock);
}
