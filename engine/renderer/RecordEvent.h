// RecordEvent: one record of the stroke record stream, its byte layout, and
// the encoding and decoding of its payloads.
//
// A record is little-endian, without alignment: u32 size (the record's total
// length), i32 seed (what rand() answered when it was made), u32 type, then
// a payload whose length depends on the type:
//   0 header 564, 1 touch began 552, 2 touch moved 40, 3 touch ended 40,
//   4 stylus began 576, 5 stylus moved 56, 6 stylus ended 56, 7 tap 20,
//   8 fill at position 1600, 9 erase at position 28, 10 fill with colour 28.
// Positions are layer points; bytes no field covers are zero.
//
// Encoding writes into a RecordEvent (a fixed buffer on the caller's stack:
// nothing here allocates). Decoding reads from bytes the caller holds and
// checks every length: RecordEvent_ReadHeader answers whether the 12-byte
// start and the extent it claims are within the bytes; the payload decoders
// answer false for a record shorter than its type needs. Decoded texts (the
// preset path, grain names) always end with a NUL, even when the record
// filled its 512-byte slot without one: the last byte is then cut. Counts
// are clamped to their slots (user data to 512 bytes, grains to 3).
//
// Plain functions over caller-owned memory; no state, no locks.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

enum RecordEventType : uint32_t {
    RecordEventType_Header = 0,
    RecordEventType_TouchBegan = 1,
    RecordEventType_TouchMoved = 2,
    RecordEventType_TouchEnded = 3,
    RecordEventType_StylusBegan = 4,
    RecordEventType_StylusMoved = 5,
    RecordEventType_StylusEnded = 6,
    RecordEventType_Tap = 7,
    RecordEventType_FillAtPosition = 8,
    RecordEventType_EraseAtPosition = 9,
    RecordEventType_FillWithColor = 10,
};

constexpr uint32_t RecordEvent_StartSize = 12;   // size, seed, type
constexpr uint32_t RecordEvent_MaxSize = 1600;   // the fill record, the longest
constexpr uint32_t RecordEvent_TextSize = 512;   // preset path and grain name slots
constexpr uint32_t RecordEvent_UserDataSize = 512;
constexpr int32_t RecordEvent_GrainSlots = 3;

// The length a record of the type has; 0 for a type above 10.
uint32_t RecordEvent_SizeForType(uint32_t type);

// A record being built: `bytes[0, size)` is the record.
struct RecordEvent {
    uint32_t size;
    uint8_t bytes[RecordEvent_MaxSize];
};

// The 12-byte start of a record.
struct RecordEventStart {
    uint32_t size;
    int32_t seed;
    uint32_t type;
};

struct RecordHeader {
    Point documentSize;                    // pixels
    char presetPath[RecordEvent_TextSize]; // NUL-terminated; empty when none was loaded
    float color[3];
    float brushAlpha;
    float brushWidth;
    float opacity;
    float brushAngle;
    int32_t compositingMode;
};

// Touch (types 1 to 3) and stylus (types 4 to 6) samples. The pen values and
// the pencil flag belong to the stylus types; the user data to the began types.
struct RecordTouch {
    Point point;
    int64_t timestamp;
    float speed;
    float pressure;
    int32_t pencil;
    float altitudeAngle;
    Point azimuth;
    uint32_t userDataLength; // 0 to 512
    uint8_t userData[RecordEvent_UserDataSize];
};

struct RecordFill {
    int32_t layerIndex;
    Point point;
    float opacity;
    float angle;
    float scale;
    int32_t grainCount; // 0 to 3
    char grainNames[RecordEvent_GrainSlots][RecordEvent_TextSize];
    float grainFactors[RecordEvent_GrainSlots];
    int32_t grainModes[RecordEvent_GrainSlots];
};

// Type 9 (point and value) and type 10 (colour).
struct RecordLayerFill {
    int32_t layerIndex;
    Point point;
    float value;
    float color[3];
};

// Starts a record of the type: zero-fills it, writes its size, seed and type.
// A type above 10 makes a 12-byte record.
void RecordEvent_Init(RecordEvent* record, uint32_t type, int32_t seed);

void RecordEvent_EncodeHeader(RecordEvent* record, const RecordHeader& header);
// Types 1 to 6 as record's type says; user data beyond 512 bytes is cut.
void RecordEvent_EncodeTouch(RecordEvent* record, const RecordTouch& touch);
void RecordEvent_EncodeTap(RecordEvent* record, Point point);
// Writes grainCount (clamped to 3) names, cut to 511 bytes each.
void RecordEvent_EncodeFill(RecordEvent* record, const RecordFill& fill);
void RecordEvent_EncodeErase(RecordEvent* record, const RecordLayerFill& erase);
void RecordEvent_EncodeFillWithColor(RecordEvent* record, const RecordLayerFill& fill);

// Reads the 12-byte start. False when `length` is under 12, or when the size
// field is under 12 or claims more than `length` bytes: such a record has no
// extent a caller can step by.
bool RecordEvent_ReadStart(const uint8_t* bytes, uint32_t length, RecordEventStart* start);

// Payload decoders: `length` is the record's size (already checked against
// the bytes). False when it is shorter than the type needs.
bool RecordEvent_DecodeHeader(const uint8_t* bytes, uint32_t length, RecordHeader* header);
bool RecordEvent_DecodeTouch(const uint8_t* bytes, uint32_t length, uint32_t type, RecordTouch* touch);
bool RecordEvent_DecodeTap(const uint8_t* bytes, uint32_t length, Point* point);
bool RecordEvent_DecodeFill(const uint8_t* bytes, uint32_t length, RecordFill* fill);
bool RecordEvent_DecodeErase(const uint8_t* bytes, uint32_t length, RecordLayerFill* erase);
bool RecordEvent_DecodeFillWithColor(const uint8_t* bytes, uint32_t length, RecordLayerFill* fill);
