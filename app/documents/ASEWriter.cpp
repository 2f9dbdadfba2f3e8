/*
 * Turns a palette into a byte vector that can be saved as a swatch file. ASEWriter_WriteColors
 * empties the writer's buffer, puts down the header and then calls ASEWriter_WriteDataBlock for
 * each colour in order. A block's body is assembled in its own vector, because its length has to
 * be written ahead of it. Numbers of every width end up as single bytes pushed high byte first,
 * and names go from UTF-8 through code points to UTF-16 on the way.
 */
#include "documents/ASEWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMaximumNameUnits = 0xFFFF - 1; // the length field also counts the zero unit

// Decodes one UTF-8 sequence at `text[i]`, advancing `i`; answers U+FFFD for
// malformed, overlong or surrogate sequences.
char32_t DecodeUTF8(const std::string& text, size_t& i)
{
    // The lead byte is consumed before it is judged, so every call advances `i` and the loop in
    // UTF16FromUTF8 ends on malformed text too. `i` must be below the text's size on entry.
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t code;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // A byte that does not continue the sequence is left unread, so decoding resumes on it: E2
        // 41 gives U+FFFD and then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // `minimum` catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    return code;
}

std::vector<uint16_t> UTF16FromUTF8(const std::string& text)
{
    std::vector<uint16_t> units;
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = DecodeUTF8(text, i);
        size_t needed = code >= 0x10000 ? 2 : 1;
        // A surrogate pair goes in whole or not at all: with 65533 units held, a character needing
        // two ends the name instead of leaving half a pair.
        if (units.size() + needed > kMaximumNameUnits)
            break;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    return units;
}

float ComponentValue(int component)
{
    return static_cast<float>(std::clamp(component, 0, 255) / 255.0);
}

} // namespace

ASEWriter ASEWriter_Make()
{
    return ASEWriter{};
}

void ASEWriter_WriteInt16(std::vector<uint8_t>& data, uint16_t value)
{
    data.push_back(static_cast<uint8_t>(value >> 8));
    data.push_back(static_cast<uint8_t>(value));
}

void ASEWriter_WriteInt32(std::vector<uint8_t>& data, int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(static_cast<uint8_t>(bits >> shift));
}

void ASEWriter_WriteFloat(std::vector<uint8_t>& data, float value)
{
    uint32_t bits;
    // Copies the bit pattern, not the numeric value: 1.0f is appended as 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    ASEWriter_WriteInt32(data, static_cast<int32_t>(bits));
}

void ASEWriter_WriteDataBlock(ASEWriter& writer, PaletteColor color, const std::string& name)
{
    std::vector<uint16_t> units = UTF16FromUTF8(name);
    // Other readers take the length as counting the terminating zero unit and
    // drop the last unit: always write the zero and count it.
    std::vector<uint8_t> body;
    ASEWriter_WriteInt16(body, static_cast<uint16_t>(units.size() + 1));
    for (uint16_t unit : units)
        ASEWriter_WriteInt16(body, unit);
    ASEWriter_WriteInt16(body, 0);
    body.insert(body.end(), {'R', 'G', 'B', ' '});
    ASEWriter_WriteFloat(body, ComponentValue(color.red));
    ASEWriter_WriteFloat(body, ComponentValue(color.green));
    ASEWriter_WriteFloat(body, ComponentValue(color.blue));
    ASEWriter_WriteInt16(body, 0);

    ASEWriter_WriteInt16(writer.data, 1);
    // The size is known only now. For "Color 0" it is 36: 2 for the name length, 16 for eight
    // units, 4 for the model, 12 for the floats and 2 for the type.
    ASEWriter_WriteInt32(writer.data, static_cast<int32_t>(body.size()));
    writer.data.insert(writer.data.end(), body.begin(), body.end());
}

ASEWriter& ASEWriter_WriteColors(ASEWriter& writer, const std::vector<PaletteColor>& colors)
{
    writer.data.clear();
    writer.data.insert(writer.data.end(), {'A', 'S', 'E', 'F'});
    ASEWriter_WriteInt16(writer.data, 1);
    ASEWriter_WriteInt16(writer.data, 0);
    // Capped at the same limit as the loop below, so the count in the header matches the blocks
    // that follow.
    ASEWriter_WriteInt32(writer.data, static_cast<int32_t>(std::min<size_t>(colors.size(), INT32_MAX)));
    for (size_t i = 0; i < colors.size() && i < INT32_MAX; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Color %ld", static_cast<long>(i));
        ASEWriter_WriteDataBlock(writer, colors[i], name);
    }
    return writer;
}
