// ASEReaderFuzzEntry: the one entry the ASE reader's fuzz target and its
// corpus replay share.
//
// Reads the bytes as a swatch file with the log silenced. Answers 0 when at
// least one colour came out, 1 when none did; stops the process (trap) if a
// colour component lies outside 0..255.
#pragma once

#include <cstddef>
#include <cstdint>

int ASEReaderFuzz_Run(const uint8_t* data, size_t size);
