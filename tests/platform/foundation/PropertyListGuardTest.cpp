#include "BinaryPlistBuilder.h"

#include "foundation/PropertyListGuard.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string NestedXML(size_t depth)
{
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (size_t i = 0; i < depth; ++i)
        text += "<array>";
    text += "<integer>1</integer>";
    for (size_t i = 0; i < depth; ++i)
        text += "</array>";
    return text + "</plist>";
}

// A chain of `depth` one-element arrays ending in an integer.
std::vector<uint8_t> NestedBinary(size_t depth)
{
    BinaryPlistBuilder builder(4);
    for (size_t i = 0; i < depth; ++i)
        builder.Add(builder.Array({i + 1}));
    builder.Add(BinaryPlistBuilder::Int(1));
    return builder.Finish();
}

// `levels` arrays, each holding the next one twice: 2^levels objects once
// every reference is copied, from a file of a few hundred bytes.
std::vector<uint8_t> DoublingBinary(size_t levels)
{
    BinaryPlistBuilder builder;
    for (size_t i = 0; i < levels; ++i)
        builder.Add(builder.Array({i + 1, i + 1}));
    builder.Add(BinaryPlistBuilder::Int(1));
    return builder.Finish();
}

struct GuardCase {
    const char* label;
    std::vector<uint8_t> bytes;
    bool accepted;
    const char* reason;  // fragment of the error when refused
};

TEST(PropertyListGuardTest, XMLNestingIsBounded)
{
    const GuardCase cases[] = {
        {"flat", Bytes(NestedXML(1)), true, ""},
        // 255 arrays and the integer: 256 levels, the limit.
        {"at the limit", Bytes(NestedXML(kPropertyListMaximumDepth - 1)), true, ""},
        {"one past the limit", Bytes(NestedXML(kPropertyListMaximumDepth)), false, "nested deeper"},
        {"far too deep", Bytes(NestedXML(100000)), false, "nested deeper"},
        {"empty elements do not nest", Bytes("<plist>" + std::string(5000, ' ') + "<true/><dict/></plist>"), true, ""},
        {"comments and CDATA are skipped",
         Bytes("<plist><!-- <array><array> --><string><![CDATA[<array>]]></string></plist>"), true, ""},
        {"doctype with an internal subset",
         Bytes("<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><true/></plist>"), true, ""},
        {"unterminated comment", Bytes("<plist><!-- <array>"), false, "unterminated"},
        {"unterminated tag", Bytes("<plist><arr"), false, "unterminated"},
        {"empty", {}, false, "empty"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_EQ(PropertyListGuard_CheckXML(c.bytes.data(), c.bytes.size(), &error), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

std::vector<uint8_t> WithTrailerField(std::vector<uint8_t> bytes, size_t fieldOffset, uint64_t value)
{
    size_t at = bytes.size() - 32 + fieldOffset;
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[at + i] = uint8_t(value);
    return bytes;
}

TEST(PropertyListGuardTest, BinaryShapesAreBounded)
{
    BinaryPlistBuilder dictionary;
    dictionary.Add(dictionary.Dict({1}, {2}));
    dictionary.Add(BinaryPlistBuilder::Ascii("key"));
    dictionary.Add(BinaryPlistBuilder::Int(7));

    BinaryPlistBuilder cycle;
    cycle.Add(cycle.Array({1}));
    cycle.Add(cycle.Array({0}));

    BinaryPlistBuilder self;
    self.Add(self.Array({0}));

    BinaryPlistBuilder dangling;
    dangling.Add(dangling.Array({5}));

    BinaryPlistBuilder hugeArray;
    hugeArray.Add({0xAF, 0x13, 0, 0, 1, 0, 0, 0, 0, 0});  // 2^40 elements announced

    BinaryPlistBuilder hugeString;
    hugeString.Add({0x5F, 0x13, 0, 0, 1, 0, 0, 0, 0, 0, 'a'});

    BinaryPlistBuilder bigData;  // one 32 KiB data object referred to 16384 times: 512 MiB
    std::vector<uint8_t> data = {0x4F, 0x11, 0x00, 0x00};
    data[2] = 0x80;  // 0x8000 bytes
    data.resize(4 + 0x8000);
    std::vector<uint64_t> references(16384, 1);
    bigData.Add(bigData.Array(references));
    bigData.Add(data);

    std::vector<uint8_t> good = dictionary.Finish();
    const GuardCase cases[] = {
        {"dictionary", good, true, ""},
        {"at the depth limit", NestedBinary(kPropertyListMaximumDepth - 1), true, ""},
        {"past the depth limit", NestedBinary(kPropertyListMaximumDepth), false, "nested deeper"},
        {"far too deep", NestedBinary(100000), false, "nested deeper"},
        {"doubling, 18 levels", DoublingBinary(18), true, ""},
        {"doubling, 30 levels", DoublingBinary(30), false, "expands to too many objects"},
        {"shared data copied past the byte cap", bigData.Finish(), false, "expands to too many bytes"},
        {"cycle", cycle.Finish(), false, "reference cycle"},
        {"array holding itself", self.Finish(), false, "reference cycle"},
        {"dangling reference", dangling.Finish(), false, "reference out of range"},
        {"huge array count", hugeArray.Finish(), false, "container runs past"},
        {"huge string length", hugeString.Finish(), false, "runs past the object area"},
        {"too short", Bytes("bplist00"), false, "too short"},
        {"object count beyond the table", WithTrailerField(good, 8, uint64_t(1) << 60), false, "object count"},
        {"top object out of range", WithTrailerField(good, 16, 3), false, "top object"},
        {"offset table past the trailer", WithTrailerField(good, 24, good.size()), false, "offset table"},
        {"offset table inside the header", WithTrailerField(good, 24, 2), false, "offset table"},
        {"not binary", Bytes("<plist/>"), false, "signature"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_EQ(PropertyListGuard_CheckBinary(c.bytes.data(), c.bytes.size(), &error), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(PropertyListGuardTest, ObjectOffsetsOutsideTheObjectAreaAreRefused)
{
    BinaryPlistBuilder builder;
    builder.Add(BinaryPlistBuilder::Int(1));
    std::vector<uint8_t> bytes = builder.Finish(0, 1);
    bytes[bytes.size() - 33] = 0xF0;  // the single offset-table entry
    std::string error;
    EXPECT_FALSE(PropertyListGuard_CheckBinary(bytes.data(), bytes.size(), &error));
    EXPECT_NE(error.find("object offset out of range"), std::string::npos) << error;
}

} // namespace
