/*
 * Turns one channel block into a plane of 8-bit samples. PsdChannel_Decode reads the compression
 * code, weighs the claimed size against the bytes at hand, and only then allocates one buffer that
 * the chosen decoder fills. Samples stay big-endian in that buffer, so the prediction is undone
 * there first and 16-bit values are narrowed last. The plane is written only after decoding has
 * succeeded.
 */
#include "psdparser/reader/PsdChannel.h"

#include "psdparser/reader/ByteCursor.h"
#include "psdparser/reader/PackBits.h"

#include <climits>
#include <zlib.h>

namespace psdparser {

namespace {

// The values are the block's two-byte code, and their order matters: for an empty plane,
// PsdChannel_Decode refuses whatever is greater than kZipPredicted.
enum Compression { kRaw = 0, kPackBits = 1, kZip = 2, kZipPredicted = 3 };

constexpr uint64_t kMaxDeflateRatio = 1032;

// The byte counts of all rows stand before the first packed row. They are cut off into their own
// cursor, so the loop reads counts from one place and row data from another.
PsdStatus DecodePackBits(ByteCursor& cursor, uint64_t row_bytes, int64_t height, uint8_t* samples)
{
    ByteCursor counts;
    if (!ByteCursor_Section(cursor, uint64_t(height) * 2, &counts))
        return PsdStatusTruncated;
    for (int64_t row = 0; row < height; ++row) {
        uint16_t packed = 0;
        // The result needs no test, as the section was cut to two bytes per row.
        ByteCursor_ReadU16(counts, &packed);
        ByteCursor data;
        // Each row gets a section of its own, so a packet that runs on cannot eat into the next
        // row.
        if (!ByteCursor_Section(cursor, packed, &data))
            return PsdStatusTruncated;
        if (!PackBits_Decode(data.bytes, data.size, samples + uint64_t(row) * row_bytes, row_bytes))
            return PsdStatusMalformed;
    }
    return PsdStatusOK;
}

// Stops as soon as the output is full, so the end of the stream need not be reached. The caller
// calls it only with sample_bytes above zero.
PsdStatus Inflate(ByteCursor& cursor, uint8_t* samples, uint64_t sample_bytes)
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return PsdStatusOutOfMemory;
    const uint8_t* input = ByteCursor_Here(cursor);
    uint64_t input_left = ByteCursor_Remaining(cursor);
    uint64_t output_left = sample_bytes;
    // Set once only: zlib moves next_out on by itself, and the output slices are contiguous.
    stream.next_out = samples;
    int result = Z_OK;
    // zlib counts in 32 bits: feed both sides in slices.
    while (output_left > 0 || stream.avail_out > 0) {
        // Refilled only when zlib has used up the last slice; moving next_in earlier would drop
        // unread bytes.
        if (stream.avail_in == 0 && input_left > 0) {
            uInt slice = input_left > UINT_MAX ? UINT_MAX : uInt(input_left);
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = slice;
            input += slice;
            input_left -= slice;
        }
        if (stream.avail_out == 0) {
            uInt slice = output_left > UINT_MAX ? UINT_MAX : uInt(output_left);
            stream.avail_out = slice;
            output_left -= slice;
        }
        // With the input used up and output still wanted, a call that can make no progress answers
        // Z_BUF_ERROR, which ends the loop.
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END || result != Z_OK)
            break;
    }
    // Both counts matter, since output_left no longer includes the slice already handed to zlib.
    bool filled = output_left == 0 && stream.avail_out == 0;
    inflateEnd(&stream);
    if (result == Z_MEM_ERROR)
        return PsdStatusOutOfMemory;
    // Input or a stream that ends too soon counts as truncated, other zlib errors as malformed.
    if (!filled)
        return result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR ? PsdStatusTruncated
                                                                                : PsdStatusMalformed;
    return PsdStatusOK;
}

// The first sample of a row is stored as it is, each later one as the difference from its left
// neighbour, modulo the sample size. Going left to right matters because p[x - 1] must already be
// restored: 8-bit 250, 10 becomes 250, 4.
void UndoPrediction(uint8_t* samples, uint64_t width, int64_t height, int depth)
{
    for (int64_t row = 0; row < height; ++row) {
        if (depth == 8) {
            uint8_t* p = samples + uint64_t(row) * width;
            for (uint64_t x = 1; x < width; ++x)
                p[x] = uint8_t(p[x] + p[x - 1]);
        } else {
            uint8_t* p = samples + uint64_t(row) * width * 2;
            for (uint64_t x = 1; x < width; ++x) {
                unsigned previous = (unsigned(p[2 * x - 2]) << 8) | p[2 * x - 1];
                // The carry between the two bytes is why they are joined first: 00 FF followed by
                // 00 02 gives 255 + 2 = 257, stored as 01 01.
                unsigned value = ((unsigned(p[2 * x]) << 8) | p[2 * x + 1]) + previous;
                p[2 * x] = uint8_t(value >> 8);
                p[2 * x + 1] = uint8_t(value);
            }
        }
    }
}

} // namespace

PsdStatus PsdChannel_Decode(const uint8_t* block, uint64_t block_size, int64_t width, int64_t height,
                            int depth, std::vector<uint8_t>* plane)
{
    // Negative sides must go before the casts to uint64_t below, which would turn them into huge
    // sizes.
    if (width < 0 || height < 0 || (depth != 8 && depth != 16))
        return PsdStatusMalformed;
    ByteCursor cursor = ByteCursor_Make(block, block_size);
    uint16_t compression = 0;
    if (!ByteCursor_ReadU16(cursor, &compression))
        return PsdStatusTruncated;
    const uint64_t bytes_per_sample = uint64_t(depth / 8);
    const uint64_t row_bytes = uint64_t(width) * bytes_per_sample;
    const uint64_t sample_bytes = row_bytes * uint64_t(height);
    // Refuse blocks too short to hold the samples they claim before
    // allocating for them: a small file must not cost gigabytes.
    const uint64_t available = ByteCursor_Remaining(cursor);
    // For PackBits, a row of 300 bytes needs at least (300 + 127) / 128 = 3 packets of 2 bytes,
    // plus its 2-byte count, so 8 bytes per row. An unknown code passes here and is refused
    // further down.
    bool plausible = true;
    if (compression == kRaw)
        plausible = available >= sample_bytes;
    else if (compression == kPackBits)  // 2 bytes per 128 decoded, and a count per row
        plausible = uint64_t(height) * (2 + 2 * ((row_bytes + 127) / 128)) <= available || sample_bytes == 0;
    else if (compression == kZip || compression == kZipPredicted)  // deflate expands at most about 1032 : 1
        plausible = sample_bytes <= available * kMaxDeflateRatio + 1024;
    if (!plausible)
        return PsdStatusTruncated;
    std::vector<uint8_t> samples;
    try {
        samples.resize(sample_bytes);
    } catch (const std::bad_alloc&) {
        return PsdStatusOutOfMemory;
    }
    if (sample_bytes > 0) {
        PsdStatus status = PsdStatusOK;
        switch (compression) {
        case kRaw:
            status = ByteCursor_ReadBytes(cursor, samples.data(), sample_bytes) ? PsdStatusOK : PsdStatusTruncated;
            break;
        case kPackBits:
            status = DecodePackBits(cursor, row_bytes, height, samples.data());
            break;
        case kZip:
        case kZipPredicted:
            status = Inflate(cursor, samples.data(), sample_bytes);
            if (status == PsdStatusOK && compression == kZipPredicted)
                UndoPrediction(samples.data(), uint64_t(width), height, depth);
            break;
        default:
            return PsdStatusUnsupportedCompression;
        }
        if (status != PsdStatusOK)
            return status;
    } else if (compression > kZipPredicted) {
        // An empty plane has nothing to decode, but its code must still be a known one.
        return PsdStatusUnsupportedCompression;
    }
    if (depth == 8) {
        *plane = std::move(samples);
        return PsdStatusOK;
    }
    const uint64_t count = uint64_t(width) * uint64_t(height);
    try {
        plane->assign(count, 0);
    } catch (const std::bad_alloc&) {
        return PsdStatusOutOfMemory;
    }
    for (uint64_t i = 0; i < count; ++i) {
        // Rounds to the nearest step: 0x8000 gives (32768 * 255 + 32767) / 65535 = 128, and 0xFFFF
        // gives 255. The largest product still fits in 32 bits.
        unsigned value = (unsigned(samples[2 * i]) << 8) | samples[2 * i + 1];
        (*plane)[i] = uint8_t((value * 255u + 32767u) / 65535u);
    }
    return PsdStatusOK;
}

} // namespace psdparser
