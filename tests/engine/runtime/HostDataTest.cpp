/*
 * Creates data and string objects from raw memory and reads them back as bytes, floats, integers,
 * longs or object pointers. Each successful Create call gives the caller one reference, which
 * ReleaseData ends; the getters lend pointers into the object and add no reference. Invalid
 * arguments answer null, or zero for a length.
 */
#include "runtime/HostData.h"

#include "foundation/Data.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>

using namespace foundation;

TEST(HostData, CreateDataCopiesAndBelongsToTheCaller)
{
    unsigned char bytes[3] = {1, 2, 3};
    HostData data = CreateData(nullptr, bytes, 3);
    ASSERT_NE(data, nullptr);
    // Changing the source afterwards shows that the object holds its own copy, since index 0 still
    // reads 1.
    bytes[0] = 9;
    EXPECT_EQ(GetLength(nullptr, data), 3);
    const uint8_t* read = GetBytes(nullptr, data);
    EXPECT_EQ(read[0], 1);
    ReleaseBytes(nullptr, data, read);
    EXPECT_EQ(data->RetainCount(), 1);
    ReleaseData(nullptr, data);

    float floats[2] = {0.5f, -1.0f};
    HostData packed = CreateFloatData(nullptr, floats, sizeof floats);
    EXPECT_EQ(GetLength(nullptr, packed), 8);
    EXPECT_EQ(GetFloats(nullptr, packed)[1], -1.0f);
    ReleaseFloats(nullptr, packed, GetFloats(nullptr, packed));
    ReleaseData(nullptr, packed);
}

TEST(HostData, InvalidArgumentsAnswerNull)
{
    EXPECT_EQ(CreateData(nullptr, "x", -1), nullptr);
    EXPECT_EQ(CreateData(nullptr, nullptr, 4), nullptr);
    EXPECT_EQ(CreateStringObject(nullptr, nullptr, 2), nullptr);
    EXPECT_EQ(CreateStringObject(nullptr, "ab", -2), nullptr);
    // Null bytes are accepted when the length is zero, and the result is an empty object rather
    // than null.
    HostData empty = CreateData(nullptr, nullptr, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetLength(nullptr, empty), 0);
    ReleaseData(nullptr, empty);

    EXPECT_EQ(GetBytes(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLength(nullptr, nullptr), 0);
    Ref<String> text = String::Make("not data");
    EXPECT_EQ(GetBytes(nullptr, text.Get()), nullptr);
    EXPECT_EQ(GetLength(nullptr, text.Get()), 0);
    ReleaseData(nullptr, nullptr);
}

TEST(HostData, StringObjectKeepsTheTrailingNul)
{
    char text[32];
    int length = std::snprintf(text, sizeof text, "%p", static_cast<void*>(text));
    // The + 1 takes in the NUL that snprintf wrote, so the string counts it as content and is one
    // longer than the printed text.
    HostObject string = CreateStringObject(nullptr, text, length + 1);
    const String* made = As<String>(string);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Length(), static_cast<size_t>(length) + 1);
    EXPECT_EQ(made->View().back(), '\0');
    EXPECT_EQ(std::memcmp(made->UTF8String(), text, static_cast<size_t>(length)), 0);
    ReleaseData(nullptr, string);
}

TEST(HostData, IntegersLongsAndObjectArrays)
{
    int64_t longs[2] = {-5, 1ll << 50};
    HostData data = CreateData(nullptr, longs, sizeof longs);
    EXPECT_EQ(GetLong(nullptr, data)[1], 1ll << 50);
    // The first int is the low half of the 64-bit -5, 0xFFFFFFFB on a little-endian machine, which
    // is again -5.
    EXPECT_EQ(GetInts(nullptr, data)[0], -5);
    ReleaseData(nullptr, data);

    Ref<String> first = String::Make("grain");
    Ref<String> second = String::Make("paper");
    HostObject names[3] = {first.Get(), second.Get(), nullptr};
    // The object points at this local array, so names must outlive it.
    HostData array = CreateDataNoCopy(nullptr, names, sizeof names);
    EXPECT_EQ(GetObjectArrayAtIndex(nullptr, array, 0), first.Get());
    EXPECT_EQ(GetObjectArrayAtIndex(nullptr, array, 1), second.Get());
    EXPECT_EQ(GetObjectArrayAtIndex(nullptr, array, 2), nullptr);
    EXPECT_EQ(GetObjectArrayAtIndex(nullptr, array, 3), nullptr); // beyond the length
    EXPECT_EQ(GetObjectArrayAtIndex(nullptr, array, -1), nullptr);
    // INT_MAX times the pointer size does not fit in 32 bits, so this index also exercises the
    // bounds check against wraparound.
    EXPECT_EQ(GetObjectArrayAtIndex(nullptr, array, INT_MAX), nullptr);
    EXPECT_EQ(GetBytes(nullptr, array), reinterpret_cast<const uint8_t*>(names)); // not copied
    ReleaseData(nullptr, array);
    EXPECT_EQ(first->RetainCount(), 1); // entries are not owned
}
