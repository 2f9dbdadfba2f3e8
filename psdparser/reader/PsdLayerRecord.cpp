/*
 * Reads one layer record: bounds, channel list, blend key and flags, then the extra data with the
 * names and tagged blocks. PsdLayerRecord_Read takes the fixed fields from the shared cursor and
 * cuts the extra data into a cursor of its own, so after a success the shared one stands at the
 * next record. ReadAdditionalInfo comes last because a divider block may replace the blend mode
 * set from the fixed fields.
 */
#include "psdparser/reader/PsdLayerRecord.h"

#include <cstring>

namespace psdparser {

namespace {

// The order is the layer tree's blend table.
const char kBlendKeys[][5] = {
    "norm", "diss", "dark", "mul ", "idiv", "lbrn", "lite", "scrn", "div ", "lddg", "over", "sLit",
    "hLit", "vLit", "lLit", "pLit", "hMix", "diff", "smud", "hue ", "sat ", "colr", "lum ", "pass",
};

enum SectionDivider { kDividerOther = 0, kDividerOpenFolder = 1, kDividerClosedFolder = 2, kDividerEnd = 3 };

// Sets the record's type from the divider value. Open and closed folders become the same type, so
// that difference is not kept.
PsdStatus ReadSectionDivider(ByteCursor& data, PsdLayerRecord* record)
{
    uint32_t divider = 0;
    if (!ByteCursor_ReadU32(data, &divider))
        return PsdStatusTruncated;
    if (divider == kDividerOpenFolder || divider == kDividerClosedFolder)
        record->type = PsdLayerTypeFolder;
    else if (divider == kDividerEnd)
        record->type = PsdLayerTypeSectionEnd;
    else
        record->type = PsdLayerTypeNormal;
    // A longer block carries the group's blend key, which the record's own key
    // may not say (a pass-through group is often "norm" there).
    uint8_t key[4];
    // Eight bytes are the tag and the key. If they are missing or the tag differs, the blend mode
    // from the record's fixed fields stays.
    if (ByteCursor_Remaining(data) >= 8 && ByteCursor_ReadTag(data, "8BIM") && ByteCursor_ReadBytes(data, key, 4))
        record->blend_mode = PsdBlendMode_FromKey(key);
    return PsdStatusOK;
}

PsdStatus ReadUnicodeName(ByteCursor& data, PsdLayerRecord* record)
{
    uint32_t count = 0;
    if (!ByteCursor_ReadU32(data, &count))
        return PsdStatusTruncated;
    // Compared in 64 bits and before the resize, so a false count of 4294967295 is refused instead
    // of asking for about 8 GiB.
    if (uint64_t(count) * 2 > ByteCursor_Remaining(data))
        return PsdStatusTruncated;
    record->unicode_name.resize(count);
    ByteCursor_ReadBytes(data, record->unicode_name.data(), uint64_t(count) * 2);
    // Some writers store the terminating zero unit as part of the count.
    while (!record->unicode_name.empty() && record->unicode_name.back() == 0)
        record->unicode_name.pop_back();
    return PsdStatusOK;
}

// Walks the tagged blocks and picks out the divider and the Unicode name; other keys are passed
// over. A tail of fewer than 12 bytes, too short for tag, key and length, is ignored.
PsdStatus ReadAdditionalInfo(ByteCursor& extra, PsdLayerRecord* record)
{
    while (ByteCursor_Remaining(extra) >= 12) {
        // Unlike the blocks after the global mask, an unknown tag here refuses the file.
        if (!ByteCursor_ReadTag(extra, "8BIM") && !ByteCursor_ReadTag(extra, "8B64"))
            return PsdStatusBadSignature;
        uint8_t key[4];
        uint32_t length = 0;
        ByteCursor_ReadBytes(extra, key, 4);
        ByteCursor_ReadU32(extra, &length);
        ByteCursor data;
        // The outer cursor is already past the block, so the readers below may leave part of it
        // unread.
        if (!ByteCursor_Section(extra, length, &data))
            return PsdStatusTruncated;
        PsdStatus status = PsdStatusOK;
        if (std::memcmp(key, "lsct", 4) == 0 || std::memcmp(key, "lsdk", 4) == 0)
            status = ReadSectionDivider(data, record);
        else if (std::memcmp(key, "luni", 4) == 0)
            status = ReadUnicodeName(data, record);
        if (status != PsdStatusOK)
            return status;
        // Blocks are padded to an even length by most writers, to four by some.
        if ((length & 1) && ByteCursor_Remaining(extra) > 0 && *ByteCursor_Here(extra) == 0)
            ByteCursor_Skip(extra, 1);
    }
    return PsdStatusOK;
}

} // namespace

// Answers the key's index in kBlendKeys, so reordering that table changes the stored blend modes.
// An unknown key gives 0, the same as "norm".
int PsdBlendMode_FromKey(const uint8_t key[4])
{
    // Some writers store the key byte-swapped as a little-endian word ("mron").
    const uint8_t reversed[4] = {key[3], key[2], key[1], key[0]};
    // The whole table is searched for the key as stored before the reversed form is tried. The
    // bytes " lum" match nothing directly, then match "mul " reversed and give 3.
    for (const uint8_t* candidate : {key, reversed}) {
        for (size_t i = 0; i < sizeof kBlendKeys / sizeof kBlendKeys[0]; ++i) {
            // Four bytes are compared, leaving out the zero that ends each five-byte entry.
            if (std::memcmp(kBlendKeys[i], candidate, 4) == 0)
                return int(i);
        }
    }
    return 0;
}

// The record's limits are checked before its sizes are narrowed or its channel list is allocated.
PsdStatus PsdLayerRecord_Read(ByteCursor& info, const PsdLimits& limits, PsdLayerRecord* record)
{
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    uint16_t channel_count = 0;
    ByteCursor_ReadI32(info, &top);
    ByteCursor_ReadI32(info, &left);
    ByteCursor_ReadI32(info, &bottom);
    ByteCursor_ReadI32(info, &right);
    // Only the last of these reads is tested, which relies on an earlier failure making this one
    // fail too.
    if (!ByteCursor_ReadU16(info, &channel_count))
        return PsdStatusTruncated;
    // Taken in 64 bits because the difference of two int32_t values may not fit in one: 2147483647
    // - (-2147483648) is 4294967295.
    const int64_t width = int64_t(right) - int64_t(left);
    const int64_t height = int64_t(bottom) - int64_t(top);
    if (width < 0 || height < 0)
        return PsdStatusMalformed;
    if (width > limits.max_dimension || height > limits.max_dimension)
        return PsdStatusTooLarge;
    if (channel_count > limits.max_channels)
        return PsdStatusTooLarge;
    record->top = top;
    record->left = left;
    record->width = int32_t(width);
    record->height = int32_t(height);
    record->channels.resize(channel_count);
    // A read that fails in this loop is noticed by the info.failed test after the tag below.
    for (PsdChannelInfo& channel : record->channels) {
        ByteCursor_ReadI16(info, &channel.id);
        ByteCursor_ReadU32(info, &channel.length);
    }
    if (!ByteCursor_ReadTag(info, "8BIM")) {
        if (info.failed || ByteCursor_Remaining(info) < 4)
            return PsdStatusTruncated;
        return PsdStatusBadSignature;
    }
    uint8_t key[4] = {};
    uint8_t clipping = 0, flags = 0, filler = 0;
    uint32_t extra_length = 0;
    ByteCursor_ReadBytes(info, key, 4);
    ByteCursor_ReadU8(info, &record->opacity);
    ByteCursor_ReadU8(info, &clipping);
    ByteCursor_ReadU8(info, &flags);
    ByteCursor_ReadU8(info, &filler);
    ByteCursor_ReadU32(info, &extra_length);
    if (info.failed)
        return PsdStatusTruncated;
    record->blend_mode = PsdBlendMode_FromKey(key);
    record->transparency_protected = (flags & 0x01) != 0;
    // A set bit means hidden, so flags of 0x02 give an invisible layer and 0 a visible one.
    record->visible = (flags & 0x02) == 0;

    ByteCursor extra;
    if (!ByteCursor_Section(info, extra_length, &extra))
        return PsdStatusTruncated;
    uint32_t mask_length = 0, ranges_length = 0;
    ByteCursor_ReadU32(extra, &mask_length);
    // Mask data and blending ranges are stepped over by their own lengths; a length beyond the
    // extra data shows up in extra.failed below.
    ByteCursor_Skip(extra, mask_length);
    ByteCursor_ReadU32(extra, &ranges_length);
    ByteCursor_Skip(extra, ranges_length);
    uint8_t name_length = 0;
    ByteCursor_ReadU8(extra, &name_length);
    // A one-byte length is at most 255, so the name always fits. No zero is added after it, which
    // is why strnlen gets the length.
    char name[256];
    ByteCursor_ReadBytes(extra, name, name_length);
    if (extra.failed)
        return PsdStatusTruncated;
    record->name.assign(name, strnlen(name, name_length));
    // The Pascal name is padded so that length byte and text fill a multiple of 4.
    uint64_t padding = (4 - (uint64_t(name_length) + 1) % 4) % 4;
    // A 5-byte name makes 6 bytes with its length byte and needs 2 of padding; a 3-byte name needs
    // none. The padding is cut to what is left, so extra data that ends right after the name is
    // accepted.
    if (padding > ByteCursor_Remaining(extra))
        padding = ByteCursor_Remaining(extra);
    ByteCursor_Skip(extra, padding);
    return ReadAdditionalInfo(extra, record);
}

} // namespace psdparser
