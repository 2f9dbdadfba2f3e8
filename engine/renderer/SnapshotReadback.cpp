#include "renderer/SnapshotReadback.h"

#include "renderer/StackLayerElement.h"
#include "runtime/Layer.h"
#include "runtime/Lock.h"

#include <epoxy/gl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

struct Slot {
    StackLayerElement* element; // borrowed; null when the slot is free
    Layer* copy;                // owned; kept while the slot is free
    int32_t rowsRead;
    uint64_t order;             // when taken: the oldest is read first
};

Slot slots[SnapshotReadback_SlotCount] = {};
uint64_t nextOrder = 0;
size_t frameBudget = SnapshotReadback_DefaultFrameBudget;

size_t RowBytes(const StackLayerElement* element)
{
    return static_cast<size_t>(element->width) * static_cast<size_t>(element->bytesPerPixel);
}

void SetFilling(StackLayerElement* element, bool filling)
{
    Lock_Lock(UndoStackLayer_Lock);
    element->filling = filling;
    Lock_Unlock(UndoStackLayer_Lock);
}

// Bindings a read-back changes, put back after it: it runs between the
// frame's own drawing, which relies on them.
struct SavedBindings {
    GLint framebuffer = 0;
    GLint texture = 0;
    GLint packAlignment = 4;

    SavedBindings()
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    }
    ~SavedBindings()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    }
    SavedBindings(const SavedBindings&) = delete;
    SavedBindings& operator=(const SavedBindings&) = delete;
};

// Reads rows [first, last) of the framebuffer bound for reading, whose row
// 0 is the region's first row, into the element's pixels.
void ReadRows(StackLayerElement* element, GLint originX, GLint originY, int32_t first, int32_t last)
{
    if (last <= first)
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(originX, originY + first, element->width, last - first, GL_RGBA, GL_UNSIGNED_BYTE,
                 element->pixels + static_cast<size_t>(first) * RowBytes(element));
}

void ReadAtOnce(Layer* source, StackLayerElement* element)
{
    Layer_Use(source);
    ReadRows(element, element->x, element->y, 0, element->height);
    StackLayerElement_Queue(element);
}

// Reads up to `rows` more rows of the slot; a finished slot is freed (its
// copy kept) and its element queued. Answers the rows read.
int32_t ReadSlot(Slot* slot, int32_t rows)
{
    StackLayerElement* element = slot->element;
    int32_t last = slot->rowsRead + rows;
    if (last > element->height)
        last = element->height;
    int32_t read = last - slot->rowsRead;
    {
        SavedBindings saved;
        glBindFramebuffer(GL_FRAMEBUFFER, Layer_GetTextureFrameBuffer(slot->copy));
        ReadRows(element, 0, 0, slot->rowsRead, last);
    }
    slot->rowsRead = last;
    if (last >= element->height) {
        slot->element = nullptr;
        SetFilling(element, false);
        StackLayerElement_Queue(element);
    }
    return read;
}

Slot* SlotOf(const StackLayerElement* element)
{
    if (!element)
        return nullptr;
    for (Slot& slot : slots)
        if (slot.element == element)
            return &slot;
    return nullptr;
}

Slot* Oldest()
{
    Slot* oldest = nullptr;
    for (Slot& slot : slots)
        if (slot.element && (!oldest || slot.order < oldest->order))
            oldest = &slot;
    return oldest;
}

bool Fits(const Slot& slot, float width, float height)
{
    return slot.copy && Layer_GetWidth(slot.copy) >= width && Layer_GetHeight(slot.copy) >= height;
}

// A free slot whose copy layer holds the whole of `source`, or null when no
// copy can be made. A free slot whose copy fits is preferred; with every
// slot busy the oldest read-back ends now. Copies are made the size of the
// layer, so that the next region (whose box differs from stroke to stroke)
// fits too.
Slot* FreeSlotFor(Layer* source)
{
    float width = Layer_GetWidth(source), height = Layer_GetHeight(source);
    Slot* chosen = nullptr;
    for (Slot& slot : slots)
        if (!slot.element && (!chosen || (Fits(slot, width, height) && !Fits(*chosen, width, height))))
            chosen = &slot;
    if (!chosen) {
        chosen = Oldest();
        ReadSlot(chosen, chosen->element->height);
    }
    if (Fits(*chosen, width, height))
        return chosen;
    if (chosen->copy) {
        if (Layer_GetWidth(chosen->copy) > width)
            width = Layer_GetWidth(chosen->copy);
        if (Layer_GetHeight(chosen->copy) > height)
            height = Layer_GetHeight(chosen->copy);
    }
    Layer_Free(chosen->copy);
    chosen->copy = nullptr;
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* copy = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, width, height);
    if (!copy || Layer_GetTextureID(copy) == 0 || Layer_GetTextureFrameBuffer(copy) == 0) {
        Layer_Free(copy);
        return nullptr;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, Layer_GetTextureFrameBuffer(copy));
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Layer_Free(copy);
        return nullptr;
    }
    chosen->copy = copy;
    return chosen;
}

// Has the pages of a new snapshot buffer mapped by another thread while the
// frames read into it: faulting them in is most of what a slice costs the
// frame. The kernel only fills the page tables and never touches the bytes,
// so the frames may write the rows meanwhile, and a buffer freed before it
// is done leaves nothing to harm.
void PrefaultAside(uint8_t* pixels, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto start = reinterpret_cast<uintptr_t>(pixels);
    uintptr_t first = (start + page - 1) / page * page;
    uintptr_t end = (start + bytes) / page * page;
    if (page == 0 || end <= first)
        return;
    try {
        // In pieces, so that a frame faulting in a page of its own never
        // waits long behind the whole buffer.
        std::thread([first, end] {
            constexpr uintptr_t piece = uintptr_t{1} << 20;
            for (uintptr_t at = first; at < end; at += piece)
                if (madvise(reinterpret_cast<void*>(at), std::min(piece, end - at), MADV_POPULATE_WRITE) != 0)
                    return;
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the frames fault the pages in as they read.
    }
#else
    (void)pixels;
    (void)bytes;
#endif
}

} // namespace

void SnapshotReadback_Take(Layer* source, StackLayerElement* element)
{
    if (!source || !element || !element->pixels)
        return;
    // A read-back still pending for the element is superseded: its buffer
    // is to hold the new region.
    SnapshotReadback_Cancel(element);
    size_t bytes = StackLayerElement_RegionBytes(element);
    Slot* slot = bytes > frameBudget ? FreeSlotFor(source) : nullptr;
    if (!slot) {
        if (element->filling)
            SetFilling(element, false);
        ReadAtOnce(source, element);
        return;
    }
    Layer_Use(source);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, Layer_GetTextureID(slot->copy));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, element->x, element->y, element->width, element->height);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    PrefaultAside(element->pixels, bytes);
    SetFilling(element, true);
    slot->element = element;
    slot->rowsRead = 0;
    slot->order = nextOrder++;
}

void SnapshotReadback_Advance()
{
    size_t budget = frameBudget;
    while (Slot* slot = Oldest()) {
        size_t rowBytes = RowBytes(slot->element);
        int32_t rows = rowBytes > 0 ? static_cast<int32_t>(budget / rowBytes) : slot->element->height;
        if (rows <= 0) {
            // Less than a row left: the first slot of the frame still reads
            // one, so that every read-back ends.
            if (budget != frameBudget)
                return;
            rows = 1;
        }
        int32_t read = ReadSlot(slot, rows);
        size_t spent = static_cast<size_t>(read) * rowBytes;
        if (spent >= budget)
            return;
        budget -= spent;
    }
}

void SnapshotReadback_Finish(StackLayerElement* element)
{
    if (Slot* slot = SlotOf(element))
        ReadSlot(slot, element->height);
}

void SnapshotReadback_Cancel(StackLayerElement* element)
{
    if (Slot* slot = SlotOf(element))
        slot->element = nullptr;
}

void SnapshotReadback_TearDown()
{
    while (Slot* slot = Oldest())
        ReadSlot(slot, slot->element->height);
    for (Slot& slot : slots) {
        Layer_Free(slot.copy);
        slot.copy = nullptr;
    }
}

int SnapshotReadback_PendingCount()
{
    int count = 0;
    for (const Slot& slot : slots)
        if (slot.element)
            ++count;
    return count;
}

bool SnapshotReadback_IsPending(const StackLayerElement* element)
{
    return SlotOf(element) != nullptr;
}

void SnapshotReadback_SetFrameBudget(size_t bytes)
{
    frameBudget = bytes > 0 ? bytes : SnapshotReadback_DefaultFrameBudget;
}
