/*
 * Converts drawing events between structs and flat byte records of a fixed size per type. Each
 * record starts with size, seed and type as three 32-bit values, and its payload begins at byte
 * 12, with numbers stored low byte first. To write, RecordEvent_Init must come first, because it
 * zeroes the buffer and stores the type that the touch encoder reads back; one matching encoder
 * then fills the payload. To read, RecordEvent_ReadStart yields the type and size by which a
 * caller picks a decoder. Decoders return false when the bytes are too few for their type, before
 * touching the output struct.
 */
#include "renderer/RecordEvent.h"

#include <algorithm>
#include <cstring>

namespace {

// Field offsets of the payloads.
namespace HeaderAt {
// The path slot takes 512 bytes, 20 to 531, so the three colour floats follow at 532, 536 and 540,
// and Alpha comes at 544.
constexpr uint32_t Width = 12, Height = 16, Path = 20, Red = 532, Alpha = 544, BrushWidth = 548, Opacity = 552,
                   Angle = 556, Mode = 560;
}
namespace TouchAt { // also the point and time of the stylus types and the tap
// UserDataLength and UserData exist only in the began record. A moved or ended touch stops after
// Speed.
constexpr uint32_t Point = 12, Time = 24, Speed = 32, UserDataLength = 36, UserData = 40;
}
namespace StylusAt {
// Pressure shares offset 32 with the plain touch's Speed, so the type must be known before these
// bytes mean anything.
constexpr uint32_t Pressure = 32, Pencil = 36, BeganAltitude = 40, BeganAzimuth = 44, BeganSpeed = 52,
                   UserDataLength = 56, UserData = 60;
// Without the pencil field the angles sit four bytes earlier than in the began record: altitude at
// 36 instead of 40.
constexpr uint32_t Altitude = 36, Azimuth = 40, Speed = 48; // moved and ended
}
namespace FillAt {
// Three name slots of 512 bytes run from 40 to 1575, then three 4-byte factors from 1576 and three
// modes from 1588, which end at 1600. Changing the slot count or text size moves Factors and
// Modes.
constexpr uint32_t Layer = 12, Point = 16, Opacity = 24, Angle = 28, Scale = 32, Count = 36, Names = 40,
                   Factors = 1576, Modes = 1588;
}
namespace LayerFillAt {
// Two payloads share these slots. An erase puts its point in First and Second and its value in
// Third; a colour fill puts its three colour components there.
constexpr uint32_t Layer = 12, First = 16, Second = 20, Third = 24;
}

// Indexed by the type value, so the order must follow the RecordEventType numbering. A size may
// exceed the end of the last field: a moved stylus record ends its speed at byte 52 but takes 56.
// The spare bytes stay zero from RecordEvent_Init.
const uint32_t Sizes[] = {564, 552, 40, 40, 576, 56, 56, 20, 1600, 28, 28};

// Shifting out one byte at a time fixes the stored order whatever the machine's own: 564 (0x234)
// becomes 34 02 00 00. The offset is not checked here, so callers must keep it within the record.
void PutU32(RecordEvent* record, uint32_t offset, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        record->bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutI32(RecordEvent* record, uint32_t offset, int32_t value)
{
    // The cast keeps the bit pattern, so -1 is stored as four FF bytes and GetI32 brings it back.
    PutU32(record, offset, static_cast<uint32_t>(value));
}

void PutF32(RecordEvent* record, uint32_t offset, float value)
{
    uint32_t bits;
    // Copies the float's bits rather than converting its value; 1.0 is stored as 0x3F800000. A
    // pointer cast would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(record, offset, bits);
}

void PutI64(RecordEvent* record, uint32_t offset, int64_t value)
{
    auto bits = static_cast<uint64_t>(value);
    // Low half first, which keeps the whole 64-bit value in the same low-byte-first order as the
    // 32-bit fields.
    PutU32(record, offset, static_cast<uint32_t>(bits));
    PutU32(record, offset + 4, static_cast<uint32_t>(bits >> 32));
}

void PutPoint(RecordEvent* record, uint32_t offset, Point point)
{
    PutF32(record, offset, point.x);
    PutF32(record, offset + 4, point.y);
}

// Copies text into a 512-byte slot; at most 511 bytes, so a NUL always ends it.
void PutText(RecordEvent* record, uint32_t offset, const char* text)
{
    // A null text leaves the slot as it was, all zero after RecordEvent_Init, and so reads back as
    // an empty string.
    if (!text)
        return;
    size_t length = strnlen(text, RecordEvent_TextSize - 1);
    // The terminator is not copied; it comes from the zeroed buffer. Writing a shorter text over a
    // longer one in the same record would leave the old tail behind.
    std::memcpy(record->bytes + offset, text, length);
}

uint32_t GetU32(const uint8_t* bytes, uint32_t offset)
{
    uint32_t value = 0;
    // The cast comes before the shift so that a top byte of 0x80 or more is not shifted into the
    // sign bit of an int.
    for (uint32_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

int32_t GetI32(const uint8_t* bytes, uint32_t offset)
{
    return static_cast<int32_t>(GetU32(bytes, offset));
}

float GetF32(const uint8_t* bytes, uint32_t offset)
{
    uint32_t bits = GetU32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int64_t GetI64(const uint8_t* bytes, uint32_t offset)
{
    uint64_t low = GetU32(bytes, offset);
    uint64_t high = GetU32(bytes, offset + 4);
    return static_cast<int64_t>(low | (high << 32));
}

Point GetPoint(const uint8_t* bytes, uint32_t offset)
{
    return PointMake(GetF32(bytes, offset), GetF32(bytes, offset + 4));
}

// Reads a 512-byte slot into a NUL-terminated text: a slot without a NUL
// loses its last byte.
void GetText(const uint8_t* bytes, uint32_t offset, char* text)
{
    // Copies the full slot whatever the text length, so the destination must have room for
    // RecordEvent_TextSize bytes.
    std::memcpy(text, bytes + offset, RecordEvent_TextSize);
    text[RecordEvent_TextSize - 1] = '\0';
}

// An unknown type has size 0 and would pass with any length, so callers give a fixed type or check
// its range first.
bool LongEnough(uint32_t length, uint32_t type)
{
    return length >= RecordEvent_SizeForType(type);
}

// Relies on the stylus types having consecutive values from began to ended.
bool IsStylus(uint32_t type)
{
    return type >= RecordEventType_StylusBegan && type <= RecordEventType_StylusEnded;
}

bool IsBegan(uint32_t type)
{
    return type == RecordEventType_TouchBegan || type == RecordEventType_StylusBegan;
}

} // namespace

// Returns 0 for a type beyond the table, which RecordEvent_Init takes as unknown.
uint32_t RecordEvent_SizeForType(uint32_t type)
{
    return type < sizeof Sizes / sizeof Sizes[0] ? Sizes[type] : 0;
}

void RecordEvent_Init(RecordEvent* record, uint32_t type, int32_t seed)
{
    // Clears the whole buffer, not just the bytes this type uses. Text terminators, unused grain
    // slots and padding all depend on it.
    std::memset(record, 0, sizeof *record);
    uint32_t size = RecordEvent_SizeForType(type);
    // An unknown type still gets a valid record, made of the start alone with no payload.
    record->size = size ? size : RecordEvent_StartSize;
    PutU32(record, 0, record->size);
    PutI32(record, 4, seed);
    PutU32(record, 8, type);
}

void RecordEvent_EncodeHeader(RecordEvent* record, const RecordHeader& header)
{
    PutF32(record, HeaderAt::Width, header.documentSize.x);
    PutF32(record, HeaderAt::Height, header.documentSize.y);
    PutText(record, HeaderAt::Path, header.presetPath);
    for (uint32_t i = 0; i < 3; ++i)
        PutF32(record, HeaderAt::Red + 4 * i, header.color[i]);
    PutF32(record, HeaderAt::Alpha, header.brushAlpha);
    PutF32(record, HeaderAt::BrushWidth, header.brushWidth);
    PutF32(record, HeaderAt::Opacity, header.opacity);
    PutF32(record, HeaderAt::Angle, header.brushAngle);
    PutI32(record, HeaderAt::Mode, header.compositingMode);
}

// The layout follows the type already stored in the record, not anything in the touch. Plain
// touches drop pressure, angles and pencil; user data is kept only for the two began types.
void RecordEvent_EncodeTouch(RecordEvent* record, const RecordTouch& touch)
{
    uint32_t type = GetU32(record->bytes, 8);
    // Longer user data is cut to the slot, and the cut length is what gets stored, so length and
    // bytes agree.
    uint32_t userDataLength = std::min(touch.userDataLength, RecordEvent_UserDataSize);
    PutPoint(record, TouchAt::Point, touch.point);
    PutI64(record, TouchAt::Time, touch.timestamp);
    if (!IsStylus(type)) {
        PutF32(record, TouchAt::Speed, touch.speed);
        if (IsBegan(type)) {
            PutU32(record, TouchAt::UserDataLength, userDataLength);
            std::memcpy(record->bytes + TouchAt::UserData, touch.userData, userDataLength);
        }
        return;
    }
    PutF32(record, StylusAt::Pressure, touch.pressure);
    if (IsBegan(type)) {
        PutI32(record, StylusAt::Pencil, touch.pencil);
        PutF32(record, StylusAt::BeganAltitude, touch.altitudeAngle);
        PutPoint(record, StylusAt::BeganAzimuth, touch.azimuth);
        PutF32(record, StylusAt::BeganSpeed, touch.speed);
        PutU32(record, StylusAt::UserDataLength, userDataLength);
        std::memcpy(record->bytes + StylusAt::UserData, touch.userData, userDataLength);
        return;
    }
    PutF32(record, StylusAt::Altitude, touch.altitudeAngle);
    PutPoint(record, StylusAt::Azimuth, touch.azimuth);
    PutF32(record, StylusAt::Speed, touch.speed);
}

// Only the point is written; a tap record of 20 bytes ends before the Time offset.
void RecordEvent_EncodeTap(RecordEvent* record, Point point)
{
    PutPoint(record, TouchAt::Point, point);
}

void RecordEvent_EncodeFill(RecordEvent* record, const RecordFill& fill)
{
    // A negative count becomes 0 and one above the slot count is cut to it, so the loop stays
    // inside the three arrays. The clamped count is stored, and slots past it remain zero.
    int32_t count = std::clamp(fill.grainCount, 0, RecordEvent_GrainSlots);
    PutI32(record, FillAt::Layer, fill.layerIndex);
    PutPoint(record, FillAt::Point, fill.point);
    PutF32(record, FillAt::Opacity, fill.opacity);
    PutF32(record, FillAt::Angle, fill.angle);
    PutF32(record, FillAt::Scale, fill.scale);
    PutI32(record, FillAt::Count, count);
    for (int32_t i = 0; i < count; ++i) {
        auto slot = static_cast<uint32_t>(i);
        // For slot 1 the name goes to 40 + 512 = 552, the factor to 1580 and the mode to 1592.
        PutText(record, FillAt::Names + slot * RecordEvent_TextSize, fill.grainNames[i]);
        PutF32(record, FillAt::Factors + 4 * slot, fill.grainFactors[i]);
        PutI32(record, FillAt::Modes + 4 * slot, fill.grainModes[i]);
    }
}

void RecordEvent_EncodeErase(RecordEvent* record, const RecordLayerFill& erase)
{
    PutI32(record, LayerFillAt::Layer, erase.layerIndex);
    PutPoint(record, LayerFillAt::First, erase.point);
    // The point already fills bytes 16 to 23, so the value goes to 24.
    PutF32(record, LayerFillAt::Third, erase.value);
}

void RecordEvent_EncodeFillWithColor(RecordEvent* record, const RecordLayerFill& fill)
{
    PutI32(record, LayerFillAt::Layer, fill.layerIndex);
    PutF32(record, LayerFillAt::First, fill.color[0]);
    PutF32(record, LayerFillAt::Second, fill.color[1]);
    PutF32(record, LayerFillAt::Third, fill.color[2]);
}

// Checks the start against the bytes at hand. Null or too few bytes for a start leave the output
// untouched, but a bad size returns false with the three fields already filled in.
bool RecordEvent_ReadStart(const uint8_t* bytes, uint32_t length, RecordEventStart* start)
{
    if (!bytes || length < RecordEvent_StartSize)
        return false;
    start->size = GetU32(bytes, 0);
    start->seed = GetI32(bytes, 4);
    start->type = GetU32(bytes, 8);
    // The lower bound means that stepping ahead by size gets past at least the start; the upper
    // bound means the record lies wholly within the given bytes. The size is not compared with the
    // one its type calls for.
    return start->size >= RecordEvent_StartSize && start->size <= length;
}

bool RecordEvent_DecodeHeader(const uint8_t* bytes, uint32_t length, RecordHeader* header)
{
    if (!LongEnough(length, RecordEventType_Header))
        return false;
    header->documentSize = GetPoint(bytes, HeaderAt::Width);
    GetText(bytes, HeaderAt::Path, header->presetPath);
    for (uint32_t i = 0; i < 3; ++i)
        header->color[i] = GetF32(bytes, HeaderAt::Red + 4 * i);
    header->brushAlpha = GetF32(bytes, HeaderAt::Alpha);
    header->brushWidth = GetF32(bytes, HeaderAt::BrushWidth);
    header->opacity = GetF32(bytes, HeaderAt::Opacity);
    header->brushAngle = GetF32(bytes, HeaderAt::Angle);
    header->compositingMode = GetI32(bytes, HeaderAt::Mode);
    return true;
}

bool RecordEvent_DecodeTouch(const uint8_t* bytes, uint32_t length, uint32_t type, RecordTouch* touch)
{
    // The range test relies on the touch and stylus types being consecutive, and it also keeps
    // unknown types away from LongEnough.
    if (type < RecordEventType_TouchBegan || type > RecordEventType_StylusEnded || !LongEnough(length, type))
        return false;
    // Fields that the type does not carry read as zero, such as the pressure of a plain touch or
    // the user data length of a moved one.
    std::memset(touch, 0, sizeof *touch);
    touch->point = GetPoint(bytes, TouchAt::Point);
    touch->timestamp = GetI64(bytes, TouchAt::Time);
    // Zero means no user data, which is unambiguous because offset 0 always holds the record size.
    uint32_t userDataAt = 0;
    if (!IsStylus(type)) {
        touch->speed = GetF32(bytes, TouchAt::Speed);
        if (IsBegan(type)) {
            touch->userDataLength = GetU32(bytes, TouchAt::UserDataLength);
            userDataAt = TouchAt::UserData;
        }
    } else {
        touch->pressure = GetF32(bytes, StylusAt::Pressure);
        if (IsBegan(type)) {
            touch->pencil = GetI32(bytes, StylusAt::Pencil);
            touch->altitudeAngle = GetF32(bytes, StylusAt::BeganAltitude);
            touch->azimuth = GetPoint(bytes, StylusAt::BeganAzimuth);
            touch->speed = GetF32(bytes, StylusAt::BeganSpeed);
            touch->userDataLength = GetU32(bytes, StylusAt::UserDataLength);
            userDataAt = StylusAt::UserData;
        } else {
            touch->altitudeAngle = GetF32(bytes, StylusAt::Altitude);
            touch->azimuth = GetPoint(bytes, StylusAt::Azimuth);
            touch->speed = GetF32(bytes, StylusAt::Speed);
        }
    }
    if (userDataAt) {
        // The stored length comes from the bytes, so it is limited before the copy; otherwise a
        // large value would run past both the record's slot and the struct's array.
        touch->userDataLength = std::min(touch->userDataLength, RecordEvent_UserDataSize);
        std::memcpy(touch->userData, bytes + userDataAt, touch->userDataLength);
    }
    return true;
}

bool RecordEvent_DecodeTap(const uint8_t* bytes, uint32_t length, Point* point)
{
    if (!LongEnough(length, RecordEventType_Tap))
        return false;
    *point = GetPoint(bytes, TouchAt::Point);
    return true;
}

bool RecordEvent_DecodeFill(const uint8_t* bytes, uint32_t length, RecordFill* fill)
{
    if (!LongEnough(length, RecordEventType_FillAtPosition))
        return false;
    // Grain entries past the count stay zero, so their names are empty strings.
    std::memset(fill, 0, sizeof *fill);
    fill->layerIndex = GetI32(bytes, FillAt::Layer);
    fill->point = GetPoint(bytes, FillAt::Point);
    fill->opacity = GetF32(bytes, FillAt::Opacity);
    fill->angle = GetF32(bytes, FillAt::Angle);
    fill->scale = GetF32(bytes, FillAt::Scale);
    // Read as signed, so a stored 0xFFFFFFFF is -1 and gives no grains rather than the maximum.
    fill->grainCount = std::clamp(GetI32(bytes, FillAt::Count), 0, RecordEvent_GrainSlots);
    for (int32_t i = 0; i < fill->grainCount; ++i) {
        auto slot = static_cast<uint32_t>(i);
        GetText(bytes, FillAt::Names + slot * RecordEvent_TextSize, fill->grainNames[i]);
        fill->grainFactors[i] = GetF32(bytes, FillAt::Factors + 4 * slot);
        fill->grainModes[i] = GetI32(bytes, FillAt::Modes + 4 * slot);
    }
    return true;
}

// Mirrors RecordEvent_EncodeErase. The colour of the shared struct stays zero, since these bytes
// hold the point and value.
bool RecordEvent_DecodeErase(const uint8_t* bytes, uint32_t length, RecordLayerFill* erase)
{
    if (!LongEnough(length, RecordEventType_EraseAtPosition))
        return false;
    std::memset(erase, 0, sizeof *erase);
    erase->layerIndex = GetI32(bytes, LayerFillAt::Layer);
    erase->point = GetPoint(bytes, LayerFillAt::First);
    erase->value = GetF32(bytes, LayerFillAt::Third);
    return true;
}

bool RecordEvent_DecodeFillWithColor(const uint8_t* bytes, uint32_t length, RecordLayerFill* fill)
{
    if (!LongEnough(length, RecordEventType_FillWithColor))
        return false;
    // The point and value are not part of this record and stay zero.
    std::memset(fill, 0, sizeof *fill);
    fill->layerIndex = GetI32(bytes, LayerFillAt::Layer);
    fill->color[0] = GetF32(bytes, LayerFillAt::First);
    fill->color[1] = GetF32(bytes, LayerFillAt::Second);
    fill->color[2] = GetF32(bytes, LayerFillAt::Third);
    return true;
}
