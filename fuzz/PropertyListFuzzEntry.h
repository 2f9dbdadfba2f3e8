// PropertyListFuzzEntry: the one entry the property-list reader's fuzz target
// and its corpus replay share.
//
// Reads the bytes as a property list; what is read is written as XML again
// and must read back. Answers 0 when the bytes were read, 1 when they were
// refused; stops the process (trap) on a refusal without a reason or on
// written XML that does not read back.
#pragma once

#include <cstddef>
#include <cstdint>

int PropertyListFuzz_Run(const uint8_t* data, size_t size);
