/*
 * Reads big-endian integers, raw bytes and sub-ranges from a borrowed buffer. Reads advance
 * through `Take`, apart from `ByteCursor_ReadTag`, which has to compare before it moves. Values
 * are assembled byte by byte, so neither the host's byte order nor alignment matters.
 */
#include "psdparser/reader/ByteCursor.h"

#include <cstring>

namespace psdparser {

ByteCursor ByteCursor_Make(const uint8_t* bytes, uint64_t size)
{
    ByteCursor cursor;
    cursor.bytes = bytes;
    // A null buffer counts as empty, so reading one or more bytes from it fails instead of
    // touching null.
    cursor.size = bytes ? size : 0;
    return cursor;
}

// Relies on position never exceeding size, or the subtraction would wrap.
uint64_t ByteCursor_Remaining(const ByteCursor& cursor) { return cursor.size - cursor.position; }

bool ByteCursor_AtEnd(const ByteCursor& cursor) { return cursor.position >= cursor.size; }

const uint8_t* ByteCursor_Here(const ByteCursor& cursor) { return cursor.bytes + cursor.position; }

// Comparing with the bytes left, not adding to position, keeps a huge count from overflowing. The
// failed flag is not consulted: with 2 bytes left, a read of 4 fails, yet a following read of 2
// succeeds.
static bool Take(ByteCursor& cursor, uint64_t count, const uint8_t** start)
{
    if (count > ByteCursor_Remaining(cursor)) {
        cursor.failed = true;
        return false;
    }
    *start = cursor.bytes + cursor.position;
    cursor.position += count;
    return true;
}

bool ByteCursor_ReadU8(ByteCursor& cursor, uint8_t* value)
{
    const uint8_t* p;
    if (!Take(cursor, 1, &p))
        return false;
    *value = p[0];
    return true;
}

bool ByteCursor_ReadU16(ByteCursor& cursor, uint16_t* value)
{
    const uint8_t* p;
    if (!Take(cursor, 2, &p))
        return false;
    *value = uint16_t((p[0] << 8) | p[1]);
    return true;
}

bool ByteCursor_ReadI16(ByteCursor& cursor, int16_t* value)
{
    // Read unsigned, then converted: FF FE is 65534 and becomes -2.
    uint16_t u;
    if (!ByteCursor_ReadU16(cursor, &u))
        return false;
    *value = int16_t(u);
    return true;
}

bool ByteCursor_ReadU32(ByteCursor& cursor, uint32_t* value)
{
    const uint8_t* p;
    if (!Take(cursor, 4, &p))
        return false;
    *value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    return true;
}

bool ByteCursor_ReadI32(ByteCursor& cursor, int32_t* value)
{
    uint32_t u;
    if (!ByteCursor_ReadU32(cursor, &u))
        return false;
    *value = int32_t(u);
    return true;
}

bool ByteCursor_ReadBytes(ByteCursor& cursor, void* out, uint64_t count)
{
    const uint8_t* p;
    if (!Take(cursor, count, &p))
        return false;
    // memcpy must not be given null pointers, even for zero bytes.
    if (count)
        std::memcpy(out, p, count);
    return true;
}

bool ByteCursor_Skip(ByteCursor& cursor, uint64_t count)
{
    const uint8_t* p;
    return Take(cursor, count, &p);
}

bool ByteCursor_ReadTag(ByteCursor& cursor, const char tag[4])
{
    // A mismatch leaves the failed flag alone, so a caller can try one tag after another.
    if (ByteCursor_Remaining(cursor) < 4 || std::memcmp(ByteCursor_Here(cursor), tag, 4) != 0)
        return false;
    cursor.position += 4;
    return true;
}

bool ByteCursor_Section(ByteCursor& cursor, uint64_t length, ByteCursor* section)
{
    const uint8_t* p;
    if (!Take(cursor, length, &p))
        return false;
    *section = ByteCursor_Make(p, length);
    return true;
}

} // namespace psdparser
