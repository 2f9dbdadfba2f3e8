/*
 * Walks a byte buffer as a run of records and answers 0 only when there was at least one and none
 * was refused. The loop reads a record's start, checks its extent, decodes the bytes by type and
 * moves on by that extent. A decoder answering false is an ordinary refusal and the walk goes on,
 * while a result that breaks a promise traps, so the fuzzer sees a crash.
 */
#include "RecordStreamFuzzEntry.h"

#include "renderer/RecordEvent.h"

#include <cstring>
#include <limits>

namespace {

void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

bool Terminated(const char* text)
{
    // A text that fills all RecordEvent_TextSize bytes without a NUL makes strnlen answer the full
    // size, which fails here without reading past the array.
    return strnlen(text, RecordEvent_TextSize) < RecordEvent_TextSize;
}

// Decodes one record whose extent has been read; false when it is too short.
bool Decode(const uint8_t* bytes, const RecordEventStart& start)
{
    switch (start.type) {
    case RecordEventType_Header: {
        RecordHeader header;
        if (!RecordEvent_DecodeHeader(bytes, start.size, &header))
            return false;
        Check(Terminated(header.presetPath));
        return true;
    }
    case RecordEventType_TouchBegan:
    case RecordEventType_TouchMoved:
    case RecordEventType_TouchEnded:
    case RecordEventType_StylusBegan:
    case RecordEventType_StylusMoved:
    case RecordEventType_StylusEnded: {
        RecordTouch touch;
        if (!RecordEvent_DecodeTouch(bytes, start.size, start.type, &touch))
            return false;
        Check(touch.userDataLength <= RecordEvent_UserDataSize);
        return true;
    }
    case RecordEventType_Tap: {
        Point point;
        return RecordEvent_DecodeTap(bytes, start.size, &point);
    }
    case RecordEventType_FillAtPosition: {
        RecordFill fill;
        if (!RecordEvent_DecodeFill(bytes, start.size, &fill))
            return false;
        // The count is checked first because it bounds the index into grainNames below.
        Check(fill.grainCount >= 0 && fill.grainCount <= RecordEvent_GrainSlots);
        for (int32_t i = 0; i < fill.grainCount; ++i)
            Check(Terminated(fill.grainNames[i]));
        return true;
    }
    case RecordEventType_EraseAtPosition: {
        RecordLayerFill erase;
        return RecordEvent_DecodeErase(bytes, start.size, &erase);
    }
    case RecordEventType_FillWithColor: {
        RecordLayerFill fill;
        return RecordEvent_DecodeFillWithColor(bytes, start.size, &fill);
    }
    default:
        return true;
    }
}

} // namespace

int RecordStreamFuzz_Run(const uint8_t* data, size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        return 1;
    if (size == 0)
        return 1;
    bool refused = false;
    size_t offset = 0;
    while (offset < size) {
        RecordEventStart start{};
        if (!RecordEvent_ReadStart(data + offset, static_cast<uint32_t>(size - offset), &start))
            return 1;
        // A size of 0 would keep the loop in place forever, and one past the remainder would let
        // Decode read outside the input.
        Check(start.size >= RecordEvent_StartSize && start.size <= size - offset);
        // Decode stands left of || so that it still runs after an earlier refusal.
        refused = !Decode(data + offset, start) || refused;
        offset += start.size;
    }
    return refused ? 1 : 0;
}
