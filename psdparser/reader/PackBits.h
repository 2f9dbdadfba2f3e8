// PackBits: the run-length coding of PSD channel rows.
//
// `PackBits_Encode` appends the packed form of `count` bytes taken every
// `stride` bytes from `first` (one channel of interleaved pixels). Its run
// rules are fixed because files are compared byte for byte: three equal bytes
// start a run, a run stops at 127, a literal packet holds at most 128 bytes
// (a pending buffer of 130 flushes 128 and keeps 2; 129 left at the end become
// 128 + 1). Two equal bytes never make a run.
//
// `PackBits_Decode` unpacks into exactly `out_size` bytes. It answers false
// when the input ends early or a packet would write past the output; bytes
// left in the input once the output is full are ignored, and a -128 header is
// skipped as the format says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace psdparser {

void PackBits_Encode(std::vector<uint8_t>& out, const uint8_t* first, size_t count, size_t stride);
bool PackBits_Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size);

} // namespace psdparser
