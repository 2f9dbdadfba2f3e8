// The record stream's byte layout: sizes per type, little-endian fields at
// their offsets, payloads that survive a round trip, and decoders that keep
// to the bytes they are given.
#include "renderer/RecordEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds records with RecordEvent_Init and an encoder, checks the raw bytes at fixed offsets, then
// passes the same bytes to the decoder. Every record starts with its size at byte 0, the seed at 4
// and the type at 8, and its own fields follow from 12. U32At, F32At and ZeroFrom read the bytes
// without the decoders, so an encoder and decoder that share a mistake would still be caught. Init
// has to run before an encoder, since it sets the size and type. The later tests feed damaged or
// short bytes to RecordEvent_ReadStart and the decoders.
uint32_t U32At(const RecordEvent& record, uint32_t offset)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(record.bytes[offset + i]) << (8 * i);
    return value;
}

// The bits are assembled as an integer first and then copied with memcpy, which avoids reading a
// float through a pointer of another type. The value comes back bit for bit, so the tests can
// compare floats exactly.
float F32At(const RecordEvent& record, uint32_t offset)
{
    uint32_t bits = U32At(record, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Checks the half-open range from up to but not including to; an empty range counts as zero. The
// tests use it for gaps and unused space that must not carry stray bytes.
bool ZeroFrom(const RecordEvent& record, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i)
        if (record.bytes[i] != 0)
            return false;
    return true;
}

TEST(RecordEvent, EachTypeHasItsSizeInItsFirstWordAndTheTypeAndSeedAfterIt)
{
    // Indexed by type number. Type 7, for instance, takes 20 bytes: the 12 common ones and a point
    // of two floats.
    const uint32_t sizes[] = {564, 552, 40, 40, 576, 56, 56, 20, 1600, 28, 28};
    for (uint32_t type = 0; type <= 10; ++type) {
        SCOPED_TRACE(type);
        RecordEvent record;
        RecordEvent_Init(&record, type, -2);
        EXPECT_EQ(RecordEvent_SizeForType(type), sizes[type]);
        EXPECT_EQ(record.size, sizes[type]);
        EXPECT_EQ(U32At(record, 0), sizes[type]);
        // The seed -2 is stored in two's complement, so it reads back unsigned as 0xFFFFFFFE.
        EXPECT_EQ(U32At(record, 4), 0xFFFFFFFEu);
        EXPECT_EQ(U32At(record, 8), type);
        EXPECT_TRUE(ZeroFrom(record, 12, record.size));
    }
    // One past the last type: an unknown type has size 0.
    EXPECT_EQ(RecordEvent_SizeForType(11), 0u);
}

TEST(RecordEvent, HeaderFieldsSitAtTheirOffsets)
{
    RecordHeader header{};
    header.documentSize = PointMake(1024.0f, 768.0f);
    std::strcpy(header.presetPath, "xmls/pencil.02.xml");
    header.color[0] = 0.25f;
    header.color[1] = 0.5f;
    header.color[2] = 0.75f;
    header.brushAlpha = 0.3f;
    header.brushWidth = 0.4f;
    header.opacity = 0.9f;
    header.brushAngle = 1.25f;
    header.compositingMode = 5;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_Header, 7);
    RecordEvent_EncodeHeader(&record, header);

    EXPECT_EQ(record.bytes[0], 0x34); // 564 little-endian
    EXPECT_EQ(record.bytes[1], 0x02);
    EXPECT_EQ(F32At(record, 12), 1024.0f);
    EXPECT_EQ(F32At(record, 16), 768.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.bytes + 20), "xmls/pencil.02.xml");
    // The path takes 18 characters of its 512-byte slot, which runs from 20 to 532. The rest, from
    // byte 38 on, must be zero, and that includes the terminator.
    EXPECT_TRUE(ZeroFrom(record, 20 + 18, 532));
    EXPECT_EQ(F32At(record, 532), 0.25f);
    EXPECT_EQ(F32At(record, 540), 0.75f);
    EXPECT_EQ(F32At(record, 544), 0.3f);
    EXPECT_EQ(F32At(record, 548), 0.4f);
    EXPECT_EQ(F32At(record, 552), 0.9f);
    EXPECT_EQ(F32At(record, 556), 1.25f);
    EXPECT_EQ(U32At(record, 560), 5u);

    RecordHeader decoded;
    ASSERT_TRUE(RecordEvent_DecodeHeader(record.bytes, record.size, &decoded));
    EXPECT_STREQ(decoded.presetPath, header.presetPath);
    EXPECT_EQ(decoded.documentSize.x, 1024.0f);
    EXPECT_EQ(decoded.compositingMode, 5);
}

TEST(RecordEvent, StylusBeganCarriesPenValuesUserDataAndATimestampOfSixtyFourBits)
{
    RecordTouch touch{};
    touch.point = PointMake(3.5f, -2.0f);
    // Wider than 32 bits, so losing the upper half would show.
    touch.timestamp = 0x0123456789ABLL;
    touch.pressure = 0.6f;
    touch.pencil = 1;
    touch.altitudeAngle = 1.1f;
    touch.azimuth = PointMake(0.6f, 0.8f);
    touch.speed = 220.0f;
    touch.userDataLength = 3;
    touch.userData[0] = 'a';
    touch.userData[1] = 'b';
    touch.userData[2] = 'c';
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_StylusBegan, 0);
    RecordEvent_EncodeTouch(&record, touch);

    EXPECT_EQ(F32At(record, 12), 3.5f);
    // The point ends at byte 20, but the timestamp starts at 24, a multiple of eight. Its low word
    // 0x456789AB comes first and the high word 0x0123 follows at 28.
    EXPECT_EQ(U32At(record, 24), 0x456789ABu);
    EXPECT_EQ(U32At(record, 28), 0x0123u);
    EXPECT_EQ(F32At(record, 32), 0.6f);
    EXPECT_EQ(U32At(record, 36), 1u);
    EXPECT_EQ(F32At(record, 40), 1.1f);
    EXPECT_EQ(F32At(record, 44), 0.6f);
    EXPECT_EQ(F32At(record, 48), 0.8f);
    EXPECT_EQ(F32At(record, 52), 220.0f);
    EXPECT_EQ(U32At(record, 56), 3u);
    EXPECT_EQ(record.bytes[60], 'a');
    // User data starts at 60 and three bytes are used. The zero range covers the rest of its 512
    // bytes, up to 572, and the four bytes that bring the record to 576.
    EXPECT_TRUE(ZeroFrom(record, 63, 576));

    RecordTouch decoded;
    ASSERT_TRUE(RecordEvent_DecodeTouch(record.bytes, record.size, RecordEventType_StylusBegan, &decoded));
    EXPECT_EQ(decoded.timestamp, touch.timestamp);
    EXPECT_EQ(decoded.azimuth.y, 0.8f);
    EXPECT_EQ(decoded.userDataLength, 3u);
    EXPECT_EQ(decoded.userData[2], 'c');
}

TEST(RecordEvent, MovedRecordsPutTheSpeedWhereTheirTypeSays)
{
    RecordTouch touch{};
    touch.point = PointMake(1.0f, 2.0f);
    touch.speed = 50.0f;
    touch.pressure = 0.5f;
    touch.altitudeAngle = 0.7f;
    RecordEvent mouse;
    RecordEvent_Init(&mouse, RecordEventType_TouchMoved, 0);
    RecordEvent_EncodeTouch(&mouse, touch);
    // A mouse move has its speed right after the timestamp. Pressure and altitude are set in the
    // touch too, yet the bytes after the speed stay zero, so they are left out of this type.
    EXPECT_EQ(F32At(mouse, 32), 50.0f);
    EXPECT_TRUE(ZeroFrom(mouse, 36, 40));

    RecordEvent pen;
    RecordEvent_Init(&pen, RecordEventType_StylusMoved, 0);
    RecordEvent_EncodeTouch(&pen, touch);
    // The pen record holds pressure at 32, where the mouse record holds speed, and moves the speed
    // to 48. A reader must therefore know the type before it picks an offset.
    EXPECT_EQ(F32At(pen, 32), 0.5f);
    EXPECT_EQ(F32At(pen, 36), 0.7f);
    EXPECT_EQ(F32At(pen, 48), 50.0f);
    EXPECT_TRUE(ZeroFrom(pen, 52, 56));
}

TEST(RecordEvent, FillRecordKeepsThreeGrainSlotsAndLayerRecordsTheirFourFields)
{
    RecordFill fill{};
    fill.layerIndex = 2;
    fill.point = PointMake(10.0f, 20.0f);
    fill.opacity = 0.5f;
    fill.angle = 0.25f;
    fill.scale = 2.0f;
    fill.grainCount = 2;
    std::strcpy(fill.grainNames[0], "grain.png");
    std::strcpy(fill.grainNames[1], "paper.png");
    fill.grainFactors[1] = 0.75f;
    fill.grainModes[1] = 3;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_FillAtPosition, 0);
    RecordEvent_EncodeFill(&record, fill);
    EXPECT_EQ(U32At(record, 12), 2u);
    EXPECT_EQ(U32At(record, 36), 2u);
    // Each name has a slot of 512 bytes from 40 on, so the second starts at 552 and the three end
    // at 1576. Three factors follow, the second at 1580, then three modes from 1588, the second at
    // 1592.
    EXPECT_STREQ(reinterpret_cast<const char*>(record.bytes + 40 + 512), "paper.png");
    EXPECT_EQ(F32At(record, 1580), 0.75f);
    EXPECT_EQ(U32At(record, 1592), 3u);
    EXPECT_TRUE(ZeroFrom(record, 40 + 1024, 1576));

    RecordLayerFill erase{};
    erase.layerIndex = 1;
    erase.point = PointMake(4.0f, 5.0f);
    erase.value = 0.5f;
    // The same record is reused, so Init runs again to give it the size and type of the next
    // layout.
    RecordEvent_Init(&record, RecordEventType_EraseAtPosition, 0);
    RecordEvent_EncodeErase(&record, erase);
    EXPECT_EQ(F32At(record, 16), 4.0f);
    EXPECT_EQ(F32At(record, 24), 0.5f);

    RecordLayerFill colour{};
    colour.layerIndex = 3;
    colour.color[2] = 0.125f;
    RecordEvent_Init(&record, RecordEventType_FillWithColor, 0);
    RecordEvent_EncodeFillWithColor(&record, colour);
    EXPECT_EQ(U32At(record, 12), 3u);
    // The colour's floats start at 16, so the third lies at 24, the offset where an erase record
    // keeps its value.
    EXPECT_EQ(F32At(record, 24), 0.125f);
}

TEST(RecordEvent, EncodingCutsOverlongTextsAndUserData)
{
    RecordFill fill{};
    // More grains than the three slots; the count is cut to 3 so that it matches the names stored.
    fill.grainCount = 9;
    for (auto& name : fill.grainNames)
        std::memset(name, 'g', sizeof name); // no NUL anywhere
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_FillAtPosition, 0);
    RecordEvent_EncodeFill(&record, fill);
    EXPECT_EQ(U32At(record, 36), 3u);
    // Each name fills its 512 bytes without an end, so the encoder has to give up the last byte,
    // at slot offset 511, for the terminator.
    for (uint32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(record.bytes[40 + 512 * slot + 511], 0) << slot;

    RecordTouch touch{};
    touch.userDataLength = 4000;
    RecordEvent_Init(&record, RecordEventType_TouchBegan, 0);
    RecordEvent_EncodeTouch(&record, touch);
    EXPECT_EQ(U32At(record, 36), 512u);
}

// Records as they may arrive from outside: every one is read within its bytes.
struct StartCase {
    // Labels the case in the failure trace; the two readable cases use it just as a name.
    const char* fault;
    std::vector<uint8_t> bytes;
    bool readable;
};

// Builds a buffer whose claimed size need not match its length. Both loops stop at the end of the
// buffer: with length 11 just three of the type's four bytes are written. The seed stays zero.
std::vector<uint8_t> Start(uint32_t size, uint32_t type, size_t length)
{
    std::vector<uint8_t> bytes(length, 0);
    for (size_t i = 0; i < 4 && i < length; ++i)
        bytes[i] = static_cast<uint8_t>(size >> (8 * i));
    for (size_t i = 0; i < 4 && 8 + i < length; ++i)
        bytes[8 + i] = static_cast<uint8_t>(type >> (8 * i));
    return bytes;
}

TEST(RecordEvent, TheStartIsReadOnlyWhenItsExtentLiesWithinTheBytes)
{
    // A start is readable when its size is at least the 12 common bytes and at most the bytes
    // given. 0xFFFFFFF0 would wrap round if the check added to it in 32 bits. Type 99 passes
    // because the type is not judged here, and a size of 12 within 40 bytes leaves room for
    // further records.
    const StartCase cases[] = {
        {"nothing", {}, false},
        {"eleven bytes", Start(20, 7, 11), false},
        {"size 0", Start(0, 7, 20), false},
        {"size 11", Start(11, 7, 20), false},
        {"size beyond the bytes", Start(21, 7, 20), false},
        {"size far beyond the bytes", Start(0xFFFFFFF0u, 7, 20), false},
        {"exact", Start(20, 7, 20), true},
        {"shorter than the bytes", Start(12, 99, 40), true},
    };
    for (const StartCase& test : cases) {
        SCOPED_TRACE(test.fault);
        RecordEventStart start{};
        EXPECT_EQ(RecordEvent_ReadStart(test.bytes.data(), static_cast<uint32_t>(test.bytes.size()), &start),
                  test.readable);
    }
}

TEST(RecordEvent, DecodersRefuseRecordsShorterThanTheirTypeAndTerminateTexts)
{
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_Header, 0);
    std::memset(record.bytes + 20, 'p', 512); // a path without its NUL
    RecordHeader header;
    // One byte short of 564 is refused; the exact size is accepted even though the path has no
    // end. The decoder then ends the text itself, which leaves 511 characters.
    EXPECT_FALSE(RecordEvent_DecodeHeader(record.bytes, 563, &header));
    ASSERT_TRUE(RecordEvent_DecodeHeader(record.bytes, 564, &header));
    EXPECT_EQ(std::strlen(header.presetPath), 511u);

    RecordEvent_Init(&record, RecordEventType_FillAtPosition, 0);
    // A count of 200 must come back as 3, or a caller looping over the names would run past the
    // array.
    record.bytes[36] = 200; // grain count
    std::memset(record.bytes + 40, 'n', 1536);
    RecordFill fill;
    EXPECT_FALSE(RecordEvent_DecodeFill(record.bytes, 1599, &fill));
    ASSERT_TRUE(RecordEvent_DecodeFill(record.bytes, 1600, &fill));
    EXPECT_EQ(fill.grainCount, 3);
    for (const auto& name : fill.grainNames)
        EXPECT_EQ(std::strlen(name), 511u);

    RecordEvent_Init(&record, RecordEventType_TouchBegan, 0);
    record.bytes[36] = 0xFF;
    record.bytes[37] = 0xFF; // user data length 65535
    RecordTouch touch;
    // The 40 bytes hold all the fixed fields, but the record must also include its full 512 bytes
    // for user data. At 552 it is accepted, and the claimed length of 65535 is cut to 512.
    EXPECT_FALSE(RecordEvent_DecodeTouch(record.bytes, 40, RecordEventType_TouchBegan, &touch));
    ASSERT_TRUE(RecordEvent_DecodeTouch(record.bytes, 552, RecordEventType_TouchBegan, &touch));
    EXPECT_EQ(touch.userDataLength, 512u);

    Point point;
    EXPECT_FALSE(RecordEvent_DecodeTap(record.bytes, 19, &point));
    RecordLayerFill layerFill;
    EXPECT_FALSE(RecordEvent_DecodeErase(record.bytes, 27, &layerFill));
    EXPECT_FALSE(RecordEvent_DecodeFillWithColor(record.bytes, 27, &layerFill));
    // There are bytes enough here; the refusal is for the type, since a tap is not a touch record.
    EXPECT_FALSE(RecordEvent_DecodeTouch(record.bytes, 552, RecordEventType_Tap, &touch));
}

} // namespace
