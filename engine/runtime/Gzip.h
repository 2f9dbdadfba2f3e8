// Gzip: the engine's compression of temporary files.
//
// Gzip_Deflate writes one gzip stream (RFC 1952) with zlib at level 1
// (fastest: the undo writer compresses whole layer regions on every stroke),
// deflate method, 15-bit window, memory level 8, default strategy.
// Gzip_Inflate reads a gzip or zlib stream, told apart by its header; bytes
// with neither header are not compressed and are answered as such. The output
// buffer starts at one and a half times the input and doubles when full.
// Both keep no state and may run on any thread.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <cstdint>

enum GzipInflateResult {
    GzipInflateNotCompressed, // no gzip or zlib header: nothing answered
    GzipInflateDone,          // the whole stream inflated
    GzipInflateCorrupt,       // a header, but the stream is damaged or truncated
    GzipInflateNoMemory,
};

// The compressed stream; null when the compressor cannot start or memory
// runs out. `bytes` is borrowed.
foundation::Ref<foundation::Data> Gzip_Deflate(const uint8_t* bytes, size_t length);

// True when the bytes begin with a gzip or a zlib header.
bool Gzip_HasHeader(const uint8_t* bytes, size_t length);

// The inflated bytes when *result is GzipInflateDone, else null.
foundation::Ref<foundation::Data> Gzip_Inflate(const uint8_t* bytes, size_t length, GzipInflateResult* result);
