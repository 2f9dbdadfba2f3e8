// ByteCursor: a bounded big-endian reader over borrowed bytes.
//
// Every read checks the bytes left; a read past the end fails, leaves the
// cursor where it was and sets the sticky `failed` flag, so a caller can read
// a whole record and test once. `ByteCursor_Section` cuts a sub-cursor of a
// given length out of the cursor (failing when the length runs past its end)
// and moves past it: a section can never read its neighbour's bytes. The
// cursor never owns the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace psdparser {

struct ByteCursor {
    const uint8_t* bytes = nullptr;  // borrowed
    uint64_t size = 0;
    uint64_t position = 0;
    bool failed = false;
};

ByteCursor ByteCursor_Make(const uint8_t* bytes, uint64_t size);
uint64_t ByteCursor_Remaining(const ByteCursor& cursor);
bool ByteCursor_AtEnd(const ByteCursor& cursor);
const uint8_t* ByteCursor_Here(const ByteCursor& cursor);

bool ByteCursor_ReadU8(ByteCursor& cursor, uint8_t* value);
bool ByteCursor_ReadU16(ByteCursor& cursor, uint16_t* value);
bool ByteCursor_ReadI16(ByteCursor& cursor, int16_t* value);
bool ByteCursor_ReadU32(ByteCursor& cursor, uint32_t* value);
bool ByteCursor_ReadI32(ByteCursor& cursor, int32_t* value);
bool ByteCursor_ReadBytes(ByteCursor& cursor, void* out, uint64_t count);
bool ByteCursor_Skip(ByteCursor& cursor, uint64_t count);
// Compares the next four bytes with `tag` and moves past them when equal.
bool ByteCursor_ReadTag(ByteCursor& cursor, const char tag[4]);
// The next `length` bytes as a cursor of their own; the parent moves past them.
bool ByteCursor_Section(ByteCursor& cursor, uint64_t length, ByteCursor* section);

} // namespace psdparser
