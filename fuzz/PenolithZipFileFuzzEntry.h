// PenolithZipFileFuzzEntry: the one entry the zipped single-file form's
// fuzz target and its corpus replay share.
//
// Writes the bytes to a file in a private folder, unpacks it into a folder
// beside it (PenolithZipFile_Parse) and checks what came out: every entry
// must be a plain file or folder inside the output folder, and a file next
// to the output folder must be untouched. Answers 0 when the file was
// unpacked, 1 when it was refused; stops the process (trap) when a check
// fails. Everything is removed afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

int PenolithZipFileFuzz_Run(const uint8_t* data, size_t size);
