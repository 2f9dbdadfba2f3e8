/*
 * Packs and unpacks bytes as PackBits packets: a header of 0 to 127 precedes header + 1 literal
 * bytes, and a negative one precedes a single byte to repeat. The encoder gathers literals in a
 * small window until three equal bytes or a full window forces them out. The decoder runs until
 * the requested output size is reached.
 */
#include "psdparser/reader/PackBits.h"

namespace psdparser {

namespace {

// Keeps run headers at -126 or above, clear of -128, which the decoder skips.
constexpr size_t kMaxRun = 127;
constexpr size_t kMaxLiteral = 128;
// Two more than a full literal, so the last two bytes can wait and still begin a run.
constexpr size_t kFlushAt = 130;

void EmitLiteral(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        size_t n = count < kMaxLiteral ? count : kMaxLiteral;
        out.push_back(uint8_t(n - 1));
        out.insert(out.end(), bytes, bytes + n);
        bytes += n;
        count -= n;
    }
}

void EmitRun(std::vector<uint8_t>& out, uint8_t value, size_t length)
{
    out.push_back(uint8_t(int8_t(1 - int(length))));
    out.push_back(value);
}

} // namespace

// Appends to `out`, reading every stride-th byte. The bytes 7 7 7 7 5 become FD 07 00 05.
void PackBits_Encode(std::vector<uint8_t>& out, const uint8_t* first, size_t count, size_t stride)
{
    uint8_t pending[kFlushAt];
    size_t held = 0;
    size_t i = 0;
    while (i < count) {
        pending[held++] = first[i * stride];
        ++i;
        if (held >= 3 && pending[held - 1] == pending[held - 2] && pending[held - 2] == pending[held - 3]) {
            uint8_t value = pending[held - 1];
            // Bytes held before the three equal ones go out first to keep the order; zero of them
            // emits nothing.
            EmitLiteral(out, pending, held - 3);
            size_t run = 3;
            while (i < count && run < kMaxRun && first[i * stride] == value) {
                ++run;
                ++i;
            }
            EmitRun(out, value, run);
            held = 0;
        } else if (held == kFlushAt) {
            EmitLiteral(out, pending, kMaxLiteral);
            pending[0] = pending[kFlushAt - 2];
            pending[1] = pending[kFlushAt - 1];
            held = 2;
        }
    }
    EmitLiteral(out, pending, held);
}

bool PackBits_Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size)
{
    size_t read = 0;
    size_t written = 0;
    // Input left over once the output is full is ignored.
    while (written < out_size) {
        if (read >= in_size)
            return false;
        int header = int8_t(in[read++]);
        if (header == -128)
            continue;
        if (header >= 0) {
            size_t n = size_t(header) + 1;
            // Checked before copying, so a packet that does not fit writes nothing, though earlier
            // packets remain in `out`.
            if (n > in_size - read || n > out_size - written)
                return false;
            for (size_t k = 0; k < n; ++k)
                out[written++] = in[read++];
        } else {
            size_t n = size_t(1 - header);
            if (read >= in_size || n > out_size - written)
                return false;
            uint8_t value = in[read++];
            for (size_t k = 0; k < n; ++k)
                out[written++] = value;
        }
    }
    return true;
}

} // namespace psdparser
