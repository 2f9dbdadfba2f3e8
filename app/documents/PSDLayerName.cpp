/*
 * Encodes a layer name in the two forms a PSD layer record carries. Both encoders start from
 * `DecodeUtf8`, so they agree on what counts as a character; one then maps each code point to a
 * single MacRoman byte and may cut the name, while the other expands the code points to UTF-16 and
 * keeps them all.
 */
#include "documents/PSDLayerName.h"

#include "documents/PSDAdditions.h"

#include <algorithm>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Unicode of the MacRoman bytes 0x80 to 0xFF.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The code points of a UTF-8 text; each malformed sequence gives one
// replacement character.
std::u32string DecodeUtf8(const std::string& text)
{
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            code = code << 6 | (next & 0x3F);
        }
        static const char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, such as C0 80 for 0, as well as surrogates and values past the
        // Unicode range.
        if (valid && (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        out.push_back(valid ? code : kReplacement);
        // Stepping one byte past a bad lead keeps the loop moving and still decodes a good
        // character right after it.
        i += valid ? size_t(length) : 1;
    }
    return out;
}

uint8_t MacRomanByte(char32_t code)
{
    if (code < 0x80)
        return static_cast<uint8_t>(code);
    // The position in the table gives the byte: U+00E9 is at index 14, so it becomes 0x8E. The
    // replacement character is not in the table and ends as "?".
    const char16_t* found = std::find(std::begin(kMacRomanHigh), std::end(kMacRomanHigh), code);
    return found == std::end(kMacRomanHigh) ? uint8_t('?') : static_cast<uint8_t>(0x80 + (found - kMacRomanHigh));
}

} // namespace

std::vector<uint8_t> PSDLayerName_PascalField(const std::string& utf8)
{
    std::vector<uint8_t> field(1, 0);
    for (char32_t code : DecodeUtf8(utf8)) {
        // 256 is the length byte plus 255 characters, the most that one byte can count.
        if (field.size() == 256)
            break;
        // A NUL would end the name early in readers that take it as C text.
        field.push_back(code == 0 ? uint8_t('?') : MacRomanByte(code));
    }
    // Taken before padding, so the zeros are not counted: "abcd" gives length 4 and three zeros, 8
    // bytes in all. An empty name gives four zero bytes.
    field[0] = static_cast<uint8_t>(field.size() - 1);
    while (field.size() % 4 != 0)
        field.push_back(0);
    return field;
}

std::vector<uint8_t> PSDLayerName_UnicodeBlock(const std::string& utf8)
{
    std::vector<uint16_t> units;
    for (char32_t code : DecodeUtf8(utf8)) {
        if (code >= 0x10000) {
            // Splits the code into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
            code -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    std::vector<uint8_t> block = {'8', 'B', 'I', 'M', 'l', 'u', 'n', 'i'};
    // The length covers the four-byte unit count as well as the units, so a single-unit name gives
    // 6.
    PSDData_AppendValue(block, 4 + 2 * uint64_t(units.size()), 4);
    PSDData_AppendValue(block, units.size(), 4);
    for (uint16_t unit : units)
        PSDData_AppendValue(block, unit, 2);
    return block;
}
