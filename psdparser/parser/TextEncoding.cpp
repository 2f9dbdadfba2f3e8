/*
 * Checks UTF-8 and converts big-endian UTF-16 to it. `Utf8_IsValid` rebuilds each code point to
 * judge its value, while `Utf16BE_ToUtf8` reads units through `UnitAt`, joins surrogate pairs and
 * passes the results to `AppendUtf8`. Both give up at the first malformed sequence.
 */
#include "psdparser/parser/TextEncoding.h"

namespace psdparser {

namespace {

// Expects a code point that is no surrogate, which its caller ensures. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void AppendUtf8(std::string* out, uint32_t code)
{
    if (code < 0x80) {
        out->push_back(char(code));
    } else if (code < 0x800) {
        out->push_back(char(0xC0 | (code >> 6)));
        out->push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(char(0xE0 | (code >> 12)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(char(0x80 | (code & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (code >> 18)));
        out->push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(char(0x80 | (code & 0x3F)));
    }
}

// The unit as the file's two bytes say, whatever the host's byte order.
uint32_t UnitAt(const uint16_t* units, size_t i)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(units + i);
    return (uint32_t(bytes[0]) << 8) | bytes[1];
}

} // namespace

bool Utf8_IsValid(const char* text, size_t length)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        unsigned char c = s[i];
        size_t extra;
        uint32_t code, minimum;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // `minimum` is the smallest code that needs this many bytes. C0 80 decodes to 0, below
            // 0x80, and is refused as overlong.
            extra = 1, code = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte is at i + extra, which must lie inside the text; as i <
        // length, the subtraction cannot wrap.
        if (length - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool Utf16BE_ToUtf8(const uint16_t* units, size_t count, std::string* out)
{
    // A failure later on leaves the text decoded so far in `out`, so only the return value tells
    // whether it is complete.
    out->clear();
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = UnitAt(units, i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= count)
                return false;
            uint32_t low = UnitAt(units, i + 1);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            // Skips the low half, which would otherwise be taken for an unpaired surrogate.
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return true;
}

} // namespace psdparser
