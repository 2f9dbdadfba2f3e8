// PresetDrawFuzzEntry: the one entry the preset fuzz target and its corpus
// replay share.
//
// Writes the bytes as a preset file, loads it through PELoadPreset on the
// headless context (EngineFuzzHost) and draws with it as a painter does: a
// width, a pen stroke with changing pressure and a tap. Answers 0 whatever
// the file holds (a refused preset leaves the previous brush); the
// sanitizers, and a stroke that never ends, are what it finds.
#pragma once

#include <cstddef>
#include <cstdint>

int PresetDrawFuzz_Run(const uint8_t* data, size_t size);
