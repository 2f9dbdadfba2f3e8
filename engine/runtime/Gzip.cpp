/*
 * Packs and unpacks byte buffers through zlib's streaming calls, giving one contiguous result.
 * Both directions run the same loop: refill the input in slices, grow the output when it is full,
 * run one zlib step, then add what that step wrote to a running total. The totals are size_t
 * because zlib's own per-call counters are narrower. Inflating starts with the header test, so
 * plain bytes are turned away before a buffer is made.
 */
#include "runtime/Gzip.h"

#include "foundation/MutableData.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

using foundation::Data;
using foundation::MutableData;
using foundation::Ref;

namespace {

constexpr int GzipWindowBits = 15 + 16;     // 15-bit window, gzip wrapper
constexpr int DetectingWindowBits = 15 + 32; // 15-bit window, gzip or zlib
constexpr size_t Chunk = 1u << 30;          // zlib counts in unsigned int

// Caps one slice at 2^30 bytes so the cast to uInt cannot truncate. An input of 2.5 GiB goes in as
// slices of 1, 1 and 0.5 GiB.
uInt ChunkOf(size_t remaining)
{
    return static_cast<uInt>(std::min(remaining, Chunk));
}

// Doubles the buffer (at least `minimum` bytes); false when memory runs out.
bool Grow(MutableData* buffer, size_t minimum)
{
    size_t length = buffer->Length();
    // Above half of SIZE_MAX doubling would wrap, so the request saturates instead. With a minimum
    // of 64, length 0 asks for 64 and length 100 for 200.
    size_t grown = length > SIZE_MAX / 2 ? SIZE_MAX : std::max(length * 2, minimum);
    return grown > length && buffer->SetLength(grown);
}

} // namespace

Ref<Data> Gzip_Deflate(const uint8_t* bytes, size_t length)
{
    if (!bytes && length > 0)
        return nullptr;
    z_stream stream = {};
    if (deflateInit2(&stream, 1, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    Ref<MutableData> output = MutableData::Make(static_cast<size_t>(deflateBound(&stream, length)));
    bool finished = false;
    size_t consumed = 0;
    size_t produced = 0;
    while (output && !finished) {
        if (stream.avail_in == 0) {
            stream.next_in = const_cast<Bytef*>(bytes + consumed);
            stream.avail_in = ChunkOf(length - consumed);
            consumed += stream.avail_in;
        }
        if (produced == output->Length() && !Grow(output.Get(), 4096))
            break;
        stream.next_out = output->MutableBytes() + produced;
        stream.avail_out = ChunkOf(output->Length() - produced);
        uInt room = stream.avail_out;
        // Z_FINISH may be given only once the last slice has been handed over, and must then be
        // repeated until Z_STREAM_END; consumed stays at length, so it is.
        int flush = consumed == length ? Z_FINISH : Z_NO_FLUSH;
        int status = deflate(&stream, flush);
        produced += room - stream.avail_out;
        if (status == Z_STREAM_END)
            finished = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            break;
    }
    // Also reached when the output could not be made, since the stream was already initialised by
    // then.
    deflateEnd(&stream);
    if (!output || !finished || !output->SetLength(produced))
        return nullptr;
    return output;
}

bool Gzip_HasHeader(const uint8_t* bytes, size_t length)
{
    if (!bytes || length < 2)
        return false;
    if (bytes[0] == 0x1f && bytes[1] == 0x8b)
        return true;
    // zlib: deflate method, window of at most 32 KiB, check bits.
    unsigned header = (static_cast<unsigned>(bytes[0]) << 8) | bytes[1];
    // For 0x78 0x9c the low nibble is 8, the high nibble is 7, and 0x789c is 30876, or 31 times
    // 996, so the pair passes.
    return (bytes[0] & 0x0f) == Z_DEFLATED && (bytes[0] >> 4) <= 7 && header % 31 == 0;
}

Ref<Data> Gzip_Inflate(const uint8_t* bytes, size_t length, GzipInflateResult* result)
{
    GzipInflateResult ignored;
    GzipInflateResult& answer = result ? *result : ignored;
    answer = GzipInflateNotCompressed;
    if (!Gzip_HasHeader(bytes, length))
        return nullptr;

    size_t initial = length + length / 2;
    Ref<MutableData> output = MutableData::Make(std::max<size_t>(initial, 64));
    z_stream stream = {};
    if (!output || inflateInit2(&stream, DetectingWindowBits) != Z_OK) {
        answer = GzipInflateNoMemory;
        return nullptr;
    }
    // From here on, a break that sets no other answer reports a damaged stream.
    answer = GzipInflateCorrupt;
    size_t consumed = 0;
    size_t produced = 0;
    for (;;) {
        if (stream.avail_in == 0 && consumed < length) {
            stream.next_in = const_cast<Bytef*>(bytes + consumed);
            stream.avail_in = ChunkOf(length - consumed);
            consumed += stream.avail_in;
        }
        if (produced == output->Length() && !Grow(output.Get(), 64)) {
            answer = GzipInflateNoMemory;
            break;
        }
        stream.next_out = output->MutableBytes() + produced;
        stream.avail_out = ChunkOf(output->Length() - produced);
        uInt room = stream.avail_out;
        int status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_STREAM_END) {
            answer = GzipInflateDone;
            break;
        }
        if (status == Z_MEM_ERROR) {
            answer = GzipInflateNoMemory;
            break;
        }
        // A buffer error with room left and no input left is a truncated stream.
        bool stalled = status == Z_BUF_ERROR && stream.avail_out > 0 && stream.avail_in == 0 && consumed == length;
        // A buffer error with the output full is no failure: the next round grows the buffer and
        // continues.
        if ((status != Z_OK && status != Z_BUF_ERROR) || stalled)
            break;
    }
    inflateEnd(&stream);
    if (answer != GzipInflateDone)
        return nullptr;
    if (!output->SetLength(produced)) {
        answer = GzipInflateNoMemory;
        return nullptr;
    }
    return output;
}
