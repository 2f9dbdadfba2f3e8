// RecordStreamFuzzEntry: the one entry the stroke record stream's fuzz
// target and its corpus replay share.
//
// Steps through the bytes as a stream of records, as a replaying host does:
// each record's start is read, the record decoded by its type, and the next
// one read after it. Answers 0 when every record was whole and long enough
// for its type (later types above 10 count as whole), 1 when one was refused
// (the stepping stops at a record without a trustworthy extent). Stops the
// process (trap) when the decoders broke their promises: a step that does
// not advance by at least 12 bytes or goes past the bytes, a text without
// its NUL, a count beyond its slots.
#pragma once

#include <cstddef>
#include <cstdint>

int RecordStreamFuzz_Run(const uint8_t* data, size_t size);
