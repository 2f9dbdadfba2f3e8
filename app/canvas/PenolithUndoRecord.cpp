/*
 * Turns the engine's undo record names into a kind and up to three numbers, and decodes the
 * opacity and flag numbers that such names carry. The parser finds the prefix in a table, then
 * reads as many numbers as the table entry asks for; the two decoders take single numbers from its
 * result. No state is kept between calls.
 */
#include "canvas/PenolithUndoRecord.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

struct Prefix {
    const char* text;
    PenolithUndoRecordKind kind;
    int count;          // numbers to read
    bool lastTwo32Bits; // the modes of a compositing-mode record
};

// The prefixes exclude one another ("layer#" is no prefix of the others: they
// all begin otherwise), so the order does not matter.
constexpr Prefix Prefixes[] = {
    {"layer#", PenolithUndoRecordKind::Layer, 2, false},
    {"addLayer#", PenolithUndoRecordKind::AddLayer, 0, false},
    {"deleteLayer#", PenolithUndoRecordKind::DeleteLayer, 1, false},
    {"flipLayerH#", PenolithUndoRecordKind::FlipLayerH, 1, false},
    {"flipLayerV#", PenolithUndoRecordKind::FlipLayerV, 1, false},
    {"mergeLayer#", PenolithUndoRecordKind::MergeLayer, 2, false},
    {"duplicateLayer#", PenolithUndoRecordKind::DuplicateLayer, 1, false},
    {"move#", PenolithUndoRecordKind::Move, 2, false},
    {"hideLayer#", PenolithUndoRecordKind::HideLayer, 3, false},
    {"setLayerCompositingMode#", PenolithUndoRecordKind::CompositingMode, 3, true},
    {"setLayerOpacity#", PenolithUndoRecordKind::Opacity, 3, false},
};

// Reads `count` "#"-separated unsigned numbers from the text that follows
// the prefix (its "#" already consumed).
bool ReadNumbers(std::string_view text, const Prefix& prefix, uint64_t numbers[3])
{
    const char* scan = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < prefix.count; ++i) {
        if (i > 0) {
            if (scan == end || *scan != '#')
                return false;
            ++scan;
        }
        if (scan == end || *scan < '0' || *scan > '9')
            return false;
        // A value that does not fit 64 bits makes from_chars report an error, and the whole record
        // then counts as malformed.
        auto result = std::from_chars(scan, end, numbers[i]);
        if (result.ec != std::errc())
            return false;
        if (prefix.lastTwo32Bits && i > 0 && numbers[i] > std::numeric_limits<uint32_t>::max())
            return false;
        scan = result.ptr;
    }
    return true;
}

} // namespace

// "mergeLayer#3#2" matches its prefix, leaves "3#2" to read and gives MergeLayer with {3, 2, 0}.
// "mergeLayer#3" ends before the second number and gives Malformed.
PenolithUndoRecord PenolithUndoRecord_Parse(std::string_view name)
{
    PenolithUndoRecord record{PenolithUndoRecordKind::Other, {0, 0, 0}};
    for (const Prefix& prefix : Prefixes) {
        std::string_view text(prefix.text);
        if (name.substr(0, text.size()) != text)
            continue;
        record.kind = ReadNumbers(name.substr(text.size()), prefix, record.numbers) ? prefix.kind
                                                                                    : PenolithUndoRecordKind::Malformed;
        // ReadNumbers may have stored the first fields before it failed, so they are wiped.
        if (record.kind == PenolithUndoRecordKind::Malformed)
            record.numbers[0] = record.numbers[1] = record.numbers[2] = 0;
        return record;
    }
    return record;
}

double PenolithUndoRecord_OpacityPercent(uint64_t bitPattern)
{
    uint32_t bits = static_cast<uint32_t>(bitPattern);
    float opacity;
    // Copying the bytes avoids the undefined behaviour of a pointer cast. 1061997773 is
    // 0x3F4CCCCD, the float nearest 0.8, so the result is about 80.
    std::memcpy(&opacity, &bits, sizeof opacity);
    return static_cast<double>(opacity) * 100.0;
}

bool PenolithUndoRecord_Flag(uint64_t number)
{
    return (number & 0xff) != 0;
}
