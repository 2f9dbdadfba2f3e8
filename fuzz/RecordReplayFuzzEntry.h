// RecordReplayFuzzEntry: the one entry the record replay's fuzz target and
// its corpus replay share.
//
// Replays the bytes through the engine as a host replays a recording:
// PEReplay record after record on the headless context (EngineFuzzHost), a
// frame every few records and after the last. Answers 0 when every byte was
// taken as records, 1 when PEReplay refused one (the replay stops there).
// Stops the process (trap) when PEReplay claims more bytes than it was
// given; the sanitizers catch everything else.
#pragma once

#include <cstddef>
#include <cstdint>

int RecordReplayFuzz_Run(const uint8_t* data, size_t size);
