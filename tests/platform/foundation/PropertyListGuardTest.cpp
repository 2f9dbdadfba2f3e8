/*
 * Checks the guard that examines property lists, in XML and in binary form, before they are
 * accepted. Small helpers build input of a given depth or size, and tables of cases pair the bytes
 * with the expected verdict and a fragment of the expected error. Binary input comes from
 * BinaryPlistBuilder, which writes inconsistent references as readily as sound ones; damage to the
 * trailer or the offset table is patched into the finished bytes.
 */
#include "BinaryPlistBuilder.h"

#include "foundation/PropertyListGuard.h"

#include <gtest/gtest.h>

namespace {

// Copies by length, so a NUL inside the text is kept.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Repeated(const char* head, const char* item, size_t count, const char* tail)
{
    std::string text = head;
    for (size_t i = 0; i < count; ++i)
        text += item;
    return text + tail;
}

// The innermost integer counts as a level as well, so depth arrays make depth + 1 levels; the
// plist element is not counted.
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
    // References take 4 bytes because the deepest case has 100001 objects, more than the 65536
    // that 2 bytes can number. Object i refers to i + 1, which is added right after it, and the
    // last array refers to the integer.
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
    // With 15 levels the integer is reached 2^15 = 32768 times and the whole expansion has 65535
    // objects; with 18 levels it has 524287. The file itself holds only levels + 1 objects, so its
    // size says nothing about the expansion.
    BinaryPlistBuilder builder;
    for (size_t i = 0; i < levels; ++i)
        builder.Add(builder.Array({i + 1, i + 1}));
    builder.Add(BinaryPlistBuilder::Int(1));
    return builder.Finish();
}

// One input with its expected verdict. The label names the case in a failure message.
struct GuardCase {
    const char* label;
    std::vector<uint8_t> bytes;
    bool accepted;
    const char* reason;  // fragment of the error when refused
};

TEST(PropertyListGuardTest, XMLShapesAndValuesAreChecked)
{
    // Cases at a boundary come in pairs where possible. Integers reach from -2^63 to 2^64 - 1, so
    // 18446744073709551615 passes and the next number is refused; the same holds for
    // -9223372036854775808 and the number below it. The text with a NUL is given its length of 49,
    // since a plain literal would end at the NUL; 19 bytes precede it, hence "NUL byte at 19".
    const GuardCase cases[] = {
        {"flat", Bytes(NestedXML(1)), true, ""},
        // 255 arrays and the integer: 256 levels, the limit.
        {"at the limit", Bytes(NestedXML(kPropertyListMaximumDepth - 1)), true, ""},
        {"one past the limit", Bytes(NestedXML(kPropertyListMaximumDepth)), false, "nested deeper"},
        {"far too deep", Bytes(NestedXML(100000)), false, "nested deeper"},
        {"empty elements do not nest", Bytes(Repeated("<plist><array>", "<dict/>", 5000, "</array></plist>")), true,
         ""},
        {"comments and CDATA are skipped",
         Bytes("<plist><!-- <array><array> --><string><![CDATA[<array>]]></string></plist>"), true, ""},
        {"doctype with an internal subset",
         Bytes("<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><true/></plist>"), true, ""},
        {"root without plist element", Bytes("<dict><key>a</key><integer>1</integer></dict>"), true, ""},
        {"values of every kind",
         Bytes("<plist><dict><key>i</key><integer> -9223372036854775808 </integer><key>u</key>"
               "<integer>18446744073709551615</integer><key>h</key><integer>0x1F</integer>"
               "<key>r</key><real>-1.5e-3</real><key>n</key><real>nan</real><key>t</key><true></true>"
               "<key>d</key><date>2069-01-19T03:14:07Z</date><key>b</key><data> AAEC\n/w== </data>"
               "<key>s</key><string>a &amp; b</string></dict></plist>"),
         true, ""},
        {"NUL byte", Bytes(std::string("<plist><dict><key>a\0b</key><true/></dict></plist>", 49)), false,
         "NUL byte at 19"},
        {"unterminated comment", Bytes("<plist><!-- <array>"), false, "unterminated"},
        {"unterminated tag", Bytes("<plist><arr"), false, "unterminated"},
        {"unclosed container", Bytes("<plist><array><true/>"), false, "unclosed <array>"},
        {"mismatched end tag", Bytes("<plist><array></dict></plist>"), false, "unexpected </dict>"},
        {"unknown element", Bytes("<plist><uid>3</uid></plist>"), false, "unknown element <uid>"},
        {"no value", Bytes("<plist></plist>"), false, "no value"},
        {"two root values", Bytes("<plist><true/><false/></plist>"), false, "more than one root"},
        {"key without a value", Bytes("<plist><dict><key>a</key></dict></plist>"), false, "key without a value"},
        {"two keys in a row", Bytes("<plist><dict><key>a</key><key>b</key><true/></dict></plist>"), false,
         "key without a value"},
        {"value without a key", Bytes("<plist><dict><string>x</string></dict></plist>"), false,
         "value without a key"},
        {"key in an array", Bytes("<plist><array><key>a</key></array></plist>"), false, "outside a dictionary"},
        {"element inside a string", Bytes("<plist><string><true/></string></plist>"), false, "inside <string>"},
        {"integer text", Bytes("<plist><integer>abc</integer></plist>"), false, "is not an integer"},
        {"integer overflow", Bytes("<plist><integer>18446744073709551616</integer></plist>"), false,
         "is not an integer"},
        {"negative overflow", Bytes("<plist><integer>-9223372036854775809</integer></plist>"), false,
         "is not an integer"},
        {"empty integer", Bytes("<plist><integer/></plist>"), false, "is not an integer"},
        {"real text", Bytes("<plist><real>1.5.2</real></plist>"), false, "is not a real"},
        {"date text", Bytes("<plist><date>notadate</date></plist>"), false, "is not a date"},
        {"date month 13", Bytes("<plist><date>2020-13-01T00:00:00Z</date></plist>"), false, "is not a date"},
        {"date before the range", Bytes("<plist><date>1900-01-01T00:00:00Z</date></plist>"), false,
         "outside 1932-12-13"},
        {"data text", Bytes("<plist><data>!!!</data></plist>"), false, "not base64"},
        {"text in a boolean", Bytes("<plist><true>yes</true></plist>"), false, "inside a boolean"},
        {"empty", {}, false, "empty"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        // The guard's message is printed when the verdict differs, which shows why a good input
        // was refused.
        EXPECT_EQ(PropertyListGuard_CheckXML(c.bytes.data(), c.bytes.size(), &error), c.accepted) << error;
        // An accepted case has an empty reason and its error text is not looked at.
        if (!c.accepted) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// Overwrites one 8-byte field of the 32-byte trailer at the end of the file: 8 is the object
// count, 16 the top object and 24 the offset of the table. The bytes are filled from the last to
// the first, since the highest comes first in the file. The argument is a copy, so the caller's
// good file stays as it was.
std::vector<uint8_t> WithTrailerField(std::vector<uint8_t> bytes, size_t fieldOffset, uint64_t value)
{
    size_t at = bytes.size() - 32 + fieldOffset;
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[at + i] = uint8_t(value);
    return bytes;
}

TEST(PropertyListGuardTest, BinaryShapesAreBounded)
{
    // Object 0 is the dictionary, with object 1 as its key and object 2 as its value.
    BinaryPlistBuilder dictionary;
    dictionary.Add(dictionary.Dict({1}, {2}));
    dictionary.Add(BinaryPlistBuilder::Ascii("key"));
    dictionary.Add(BinaryPlistBuilder::Int(7));

    // Object 0 holds object 1, which holds object 0 again; following the references would not end.
    BinaryPlistBuilder cycle;
    cycle.Add(cycle.Array({1}));
    cycle.Add(cycle.Array({0}));

    BinaryPlistBuilder self;
    self.Add(self.Array({0}));

    BinaryPlistBuilder dangling;
    // Refers to object 5 in a file that has one object.
    dangling.Add(dangling.Array({5}));

    BinaryPlistBuilder hugeArray;
    hugeArray.Add({0xAF, 0x13, 0, 0, 1, 0, 0, 0, 0, 0});  // 2^40 elements announced

    BinaryPlistBuilder hugeString;
    // Announces a string of 2^40 characters and supplies one, so the length must be checked before
    // the text is read.
    hugeString.Add({0x5F, 0x13, 0, 0, 1, 0, 0, 0, 0, 0, 'a'});

    BinaryPlistBuilder bigData;  // one 32 KiB data object referred to 16384 times: 512 MiB
    // 0x4F is data with a separate length, and 0x11 introduces that length as a 2-byte integer.
    std::vector<uint8_t> data = {0x4F, 0x11, 0x00, 0x00};
    data[2] = 0x80;  // 0x8000 bytes
    data.resize(4 + 0x8000);
    // All the references name object 1. The expansion has 16385 objects, fewer than the 65535 of
    // the accepted doubling case, so it is the bytes and not the object count that must get this
    // file refused, although it takes about 64 KiB itself.
    std::vector<uint64_t> references(16384, 1);
    bigData.Add(bigData.Array(references));
    bigData.Add(data);

    BinaryPlistBuilder nulKey;
    nulKey.Add(nulKey.Dict({1}, {2}));
    // The explicit length keeps the part after the NUL, which a plain literal would lose.
    nulKey.Add(BinaryPlistBuilder::Ascii(std::string("a\0b", 3)));
    nulKey.Add(BinaryPlistBuilder::Int(7));

    BinaryPlistBuilder nulWideKey;
    nulWideKey.Add(nulWideKey.Dict({1}, {2}));
    // A UTF-16 string of two characters, the letter a and a NUL. The letter has a zero byte of its
    // own, so the check has to look at whole 16-bit units; a search for zero bytes would also
    // refuse ordinary keys.
    nulWideKey.Add({0x62, 0x00, 'a', 0x00, 0x00});
    nulWideKey.Add(BinaryPlistBuilder::Int(7));

    BinaryPlistBuilder nulValue;  // a NUL in a value is kept, not refused
    nulValue.Add(nulValue.Dict({1}, {2}));
    nulValue.Add(BinaryPlistBuilder::Ascii("key"));
    nulValue.Add(BinaryPlistBuilder::Ascii(std::string("a\0b", 3)));

    // The sound file that the trailer cases start from. It has objects 0 to 2, so a top object of
    // 3 is the first one out of range, and a table offset of 2 falls inside the 8-byte signature.
    std::vector<uint8_t> good = dictionary.Finish();
    const GuardCase cases[] = {
        {"dictionary", good, true, ""},
        {"at the depth limit", NestedBinary(kPropertyListMaximumDepth - 1), true, ""},
        {"past the depth limit", NestedBinary(kPropertyListMaximumDepth), false, "nested deeper"},
        {"far too deep", NestedBinary(100000), false, "nested deeper"},
        {"doubling, 15 levels", DoublingBinary(15), true, ""},
        {"doubling, 18 levels", DoublingBinary(18), false, "expands to too many objects"},
        {"doubling, 30 levels", DoublingBinary(30), false, "expands to too many objects"},
        {"shared data copied past the byte cap", bigData.Finish(), false, "expands to too many bytes"},
        {"NUL in a key", nulKey.Finish(), false, "key holds a NUL"},
        {"NUL in a UTF-16 key", nulWideKey.Finish(), false, "key holds a NUL"},
        {"NUL in a string value", nulValue.Finish(), true, ""},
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
        // Empty or damaged input must yield an error text and a false result, so a case passes
        // only if the guard returns.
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
    // Offsets of one byte make the table a single byte, which therefore lies directly before the
    // 32-byte trailer.
    std::vector<uint8_t> bytes = builder.Finish(0, 1);
    // The right offset is 8. The new one, 240, points past the end of a file that is 43 bytes
    // long: 8 of signature, 2 of integer, 1 of table and 32 of trailer.
    bytes[bytes.size() - 33] = 0xF0;  // the single offset-table entry
    std::string error;
    EXPECT_FALSE(PropertyListGuard_CheckBinary(bytes.data(), bytes.size(), &error));
    EXPECT_NE(error.find("object offset out of range"), std::string::npos) << error;
}

} // namespace
