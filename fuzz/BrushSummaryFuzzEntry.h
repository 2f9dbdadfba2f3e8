// BrushSummaryFuzzEntry: the one entry the brush preset summary reader's fuzz
// target and its corpus replay share.
//
// Reads the bytes as a brush preset file. Answers 0 when the file parsed, 1
// when it was refused; stops the process (trap) when a value came out that
// the draw handler cannot use: a resting threshold that is not finite or
// lies below one tick (0 when no PT1 was met), an interval that is not
// finite, or a speed range whose bounds are not finite.
#pragma once

#include <cstddef>
#include <cstdint>

int BrushSummaryFuzz_Run(const uint8_t* data, size_t size);
