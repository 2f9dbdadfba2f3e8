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

static UndoStackLayerWriteFunction writeFunction = nullptr;

void UndoStackLayer_SetWriteFunction(UndoStackLayerWriteFunction function)
{
    writeFunction = function;
}

namespace {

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
    std::free(element->droppedPixels);
    std::free(element);
}

// Frees a buffer the element no longer holds, unless the writer is still
// reading it: it then frees it itself after the write.
void DropBuffer(StackLayerElement* element, uint8_t* buffer)
{
    if (buffer && buffer == element->writingPixels) {
        std::free(element->droppedPixels);
        element->droppedPixels = buffer;
        return;
    }
    std::free(buffer);
}

// A write is under way (the element left the queue but is not finished).
bool writing = false;

} // namespace

size_t StackLayerElement_RegionBytes(const StackLayerElement* element)
{
    if (element->width <= 0 || element->height <= 0)
        return 0;
    return static_cast<size_t>(element->width) * static_cast<size_t>(element->height) *
           static_cast<size_t>(element->bytesPerPixel);
}

const uint8_t* StackLayerElement_RestoreBytes(StackLayerElement* element, HostData* fileData)
{
    *fileData = nullptr;
    size_t needed = StackLayerElement_RegionBytes(element);
    // Partial bytes are never put back: whoever restores finishes the
    // read-back first.
    if (needed == 0 || element->filling)
        return nullptr;
    if (element->pixels)
        return element->pixels;
    if (!element->fileName)
        return nullptr;
    *fileData = CreateDataWithContentsOfTempFile(nullptr, element->fileName);
    if (!*fileData || static_cast<size_t>(GetLength(nullptr, *fileData)) < needed)
        return nullptr;
    return GetBytes(nullptr, *fileData);
}

void StackLayerElement_Restore(StackLayerElement* element, const StackLayerRestoreTarget* target, const char* name)
{
    if (!element)
        return;
    Lock_Lock(UndoStackLayer_Lock);
    HostData fileData = nullptr;
    const uint8_t* bytes = StackLayerElement_RestoreBytes(element, &fileData);
    bool emptyRegion = StackLayerElement_RegionBytes(element) == 0;
    if (!bytes && !emptyRegion) {
        // Nothing to put back: keep the pixels and the flag, or a painted
        // layer would be taken for empty and dropped on the next save.
        Log(0, DrawingRendererTag, "Undo of \"%s\": no snapshot to restore\n", name);
        ReleaseData(nullptr, fileData);
        Lock_Unlock(UndoStackLayer_Lock);
        return;
    }
    bool remembered = element->wasEmpty;
    if (element->redoable)
        element->wasEmpty = target->currentFlag(target->target);
    target->setFlag(target->target, remembered);
    if (bytes) {
        uint8_t* memory = element->pixels;
        bool keepMemory = !element->redoable;
        if (element->redoable) {
            // Keep the current region for the opposite direction under a new
            // name; the old buffer is still read below.
            element->pixels = nullptr;
            if (StackLayerElement_AllocatePixels(element))
                target->refill(target->target, element);
        }
        target->apply(target->target, element, bytes);
        // A record that is not redoable restores the same region on every
        // undo: it stays in memory until the writer has it in its file.
        if (memory && !keepMemory && element->pixels != memory)
            DropBuffer(element, memory);
    }
    ReleaseData(nullptr, fileData);
    Lock_Unlock(UndoStackLayer_Lock);
}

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
    size_t bytes = StackLayerElement_RegionBytes(element);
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
    bool busy = Array_Length(UndoStackLayer_Queue) > 0 || writing;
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
    if (element->fileName && element->pixels && !element->filling) {
        char* name = strdup(element->fileName);
        size_t bytes = StackLayerElement_RegionBytes(element);
        // The buffer is read where it lies; a restore meanwhile hands it
        // back through `droppedPixels` instead of freeing it.
        HostData data = bytes <= INT32_MAX
                            ? CreateDataNoCopy(nullptr, element->pixels, static_cast<int32_t>(bytes))
                            : nullptr;
        element->writingPixels = element->pixels;
        writing = true;
        Lock_Unlock(UndoStackLayer_Lock);
        bool written = data && (writeFunction ? writeFunction(data, name) : WriteDataInTemp(nullptr, data, name));
        ReleaseData(nullptr, data);
        Lock_Lock(UndoStackLayer_Lock);
        writing = false;
        element->writingPixels = nullptr;
        std::free(element->droppedPixels);
        element->droppedPixels = nullptr;
        bool current = element->fileName && std::strcmp(element->fileName, name) == 0;
        if (!written) {
            // The region stays in memory: a failed write must not lose it.
            Log(0, DrawingRendererTag, "Undo snapshot \"%s\" not written, kept in memory\n", name);
        } else if (!current) {
            // Renamed by a restore while this write ran: the old file is nobody's.
            DeleteTempFile(nullptr, name);
        } else if (element->pixels && !element->filling) {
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
