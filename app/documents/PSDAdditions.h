// PSDAdditions: the two byte helpers of the PSD writer.
//
// `PSDData_AppendValue` appends the low `length` bytes (1 to 8) of a value,
// most significant first: PSD integers are big-endian. `PSDData_PackedBits`
// answers the PackBits form of the bytes at start, start + skip, ... below
// start + length of `data` (one channel of interleaved pixels); the range
// must hold at least one byte and lie inside `data`. The run rules are those
// of PackBits_Encode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

void PSDData_AppendValue(std::vector<uint8_t>& data, uint64_t value, int length);
std::vector<uint8_t> PSDData_PackedBits(const std::vector<uint8_t>& data, size_t start, size_t length, size_t skip);
