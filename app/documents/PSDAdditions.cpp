/*
 * Lays out integers and single channels as bytes for PSD output.
 */
#include "documents/PSDAdditions.h"

#include "psdparser/reader/PackBits.h"

void PSDData_AppendValue(std::vector<uint8_t>& data, uint64_t value, int length)
{
    for (int i = length - 1; i >= 0; --i)
        data.push_back(uint8_t(i >= 8 ? 0 : value >> (8 * i)));
}

std::vector<uint8_t> PSDData_PackedBits(const std::vector<uint8_t>& data, size_t start, size_t length, size_t skip)
{
    std::vector<uint8_t> packed;
    // Subtracting avoids the wrap that start + length could cause.
    if (skip == 0 || length == 0 || start >= data.size() || length > data.size() - start)
        return packed;
    // Rounds up: 10 bytes at skip 4 give 3 samples, from offsets 0, 4 and 8.
    size_t count = (length + skip - 1) / skip;
    psdparser::PackBits_Encode(packed, data.data() + start, count, skip);
    return packed;
}
