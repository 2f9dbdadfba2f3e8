// PsdReaderFuzzEntry: the one entry the PSD reader's fuzz target and its
// corpus replay share.
//
// Loads the bytes as a PSD file under tight caps (a small pixel budget, so a
// tiny input cannot ask for gigabytes), builds the layer tree from what
// loaded and converts every layer's pixels as the export does. Answers the
// reader's or the parser's status (0 when the file was taken).
#pragma once

#include <cstddef>
#include <cstdint>

int PsdReaderFuzz_Run(const uint8_t* data, size_t size);
