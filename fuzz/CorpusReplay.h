// CorpusReplay: the main of every corpus replay program.
//
// Runs each file of a corpus folder through a fuzz entry with the normal
// compiler, as a test. A file named "good_..." must be taken (the entry
// answers 0), a file named "bad_..." refused (non-zero); any other file (one
// the fuzzer found) must only not crash. Prints one line per failure and a
// closing count; answers the process status.
#pragma once

#include <cstddef>
#include <cstdint>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

int CorpusReplay_Main(int argc, char** argv, FuzzEntry entry);
