/*
 * Reads a whole PSD from memory with one cursor that moves through header, colour data, resources,
 * layer section and merged image in file order. The header's sizes, depth and colour mode steer
 * the later steps. Whether image->layers is still empty after the layer section decides if the
 * merged image is decoded or only checked. PsdImage_LoadFile just brings the bytes into memory;
 * PsdImage_LoadMemory turns a failed allocation into a status and empties the image on failure.
 */
#include "psdparser/reader/PsdImage.h"

#include "psdparser/reader/ByteCursor.h"
#include "psdparser/reader/PsdChannel.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace psdparser {

namespace {

// 8 GiB; a file of exactly this size is still accepted.
constexpr uint64_t kMaxFileSize = uint64_t(8) << 30;

// Fills the image's fields only after the last check has passed. The order of the checks decides
// which status a file with several faults gets.
PsdStatus ReadHeader(ByteCursor& file, const PsdLimits& limits, PsdImage* image)
{
    // A file too short to hold the tag is told apart from one with a different tag. This relies on
    // a failed tag read leaving the cursor in place.
    if (!ByteCursor_ReadTag(file, "8BPS"))
        return ByteCursor_Remaining(file) < 4 ? PsdStatusTruncated : PsdStatusBadSignature;
    uint16_t version = 0, channels = 0, depth = 0, mode = 0;
    uint32_t height = 0, width = 0;
    // The reads are not tested one by one: file.failed is looked at once after the last, so it has
    // to stay set after a failure.
    ByteCursor_ReadU16(file, &version);
    ByteCursor_Skip(file, 6);
    ByteCursor_ReadU16(file, &channels);
    ByteCursor_ReadU32(file, &height);
    ByteCursor_ReadU32(file, &width);
    ByteCursor_ReadU16(file, &depth);
    ByteCursor_ReadU16(file, &mode);
    if (file.failed)
        return PsdStatusTruncated;
    if (version != 1)
        return PsdStatusUnsupportedVersion;
    if (mode != PsdColorModeRGB && mode != PsdColorModeGrayscale)
        return PsdStatusUnsupportedColorMode;
    if (depth != 8 && depth != 16)
        return PsdStatusUnsupportedDepth;
    if (channels == 0 || width == 0 || height == 0)
        return PsdStatusMalformed;
    // Compared before the narrowing to int32_t below, so a width such as 4294967295 is refused
    // instead of becoming -1.
    if (channels > limits.max_channels || width > uint64_t(limits.max_dimension) ||
        height > uint64_t(limits.max_dimension))
        return PsdStatusTooLarge;
    image->width = int32_t(width);
    image->height = int32_t(height);
    image->channels = channels;
    image->depth = depth;
    image->color_mode = mode;
    return PsdStatusOK;
}

// A section that starts with its own 4-byte length.
PsdStatus ReadLengthSection(ByteCursor& parent, ByteCursor* section)
{
    uint32_t length = 0;
    if (!ByteCursor_ReadU32(parent, &length))
        return PsdStatusTruncated;
    // The parent steps past the whole section at once, so whatever a reader leaves unread inside
    // does not shift the section that follows.
    return ByteCursor_Section(parent, length, section) ? PsdStatusOK : PsdStatusTruncated;
}

// Records run bottom first, with a group's end marker below its contents and its folder record
// above them. Walking from the last record down therefore meets the folder first: for end, normal,
// folder the depth goes to 1, stays, and returns to 0. An end marker without a folder is ignored.
PsdStatus CheckNesting(const std::vector<PsdLayerRecord>& layers, int max_depth)
{
    int depth = 0;
    // The index is unsigned, so it is tested before it is lowered; an empty list never enters the
    // loop.
    for (size_t i = layers.size(); i-- > 0;) {
        if (layers[i].type == PsdLayerTypeFolder) {
            if (++depth > max_depth)
                return PsdStatusTooDeeplyNested;
        } else if (layers[i].type == PsdLayerTypeSectionEnd && depth > 0) {
            --depth;
        }
    }
    return PsdStatusOK;
}

// Counts four bytes per pixel, the size of one packed ARGB value, so a layer of 1000 x 1000 costs
// 4000000. It must run before pixels are decoded to bound their memory.
PsdStatus CheckPixelBudget(const std::vector<PsdLayerRecord>& layers, uint64_t budget)
{
    uint64_t total = 0;
    for (const PsdLayerRecord& layer : layers) {
        // Sides are capped at 30000, so one layer fits easily in 64 bits.
        total += uint64_t(layer.width) * uint64_t(layer.height) * 4;
        // Tested after each layer, so the sum stops growing once it passes the budget.
        if (total > budget)
            return PsdStatusTooLarge;
    }
    return PsdStatusOK;
}

// Gives the plane for a channel id: 0 to 2 for colour, 3 for transparency, -1 for a channel to
// skip. In grayscale only id 0 is colour, so id 1 is skipped there.
int ColourSlot(int16_t id, int color_mode)
{
    if (id == -1)
        return 3;
    if (color_mode == PsdColorModeGrayscale)
        return id == 0 ? 0 : -1;
    return id >= 0 && id <= 2 ? id : -1;
}

// The cursor must stand at the first channel of this layer, which holds only if the layers are
// handled in record order and each one takes all its channels.
PsdStatus ReadLayerPixels(ByteCursor& info, const PsdImage& image, PsdLayerRecord* layer)
{
    const uint64_t count = uint64_t(layer->width) * uint64_t(layer->height);
    std::vector<uint8_t> planes[4];
    for (const PsdChannelInfo& channel : layer->channels) {
        ByteCursor block;
        // Taken before the channel is judged, since a skipped channel must still move the cursor
        // on.
        if (!ByteCursor_Section(info, channel.length, &block))
            return PsdStatusTruncated;
        int slot = ColourSlot(channel.id, image.color_mode);
        // When two channels map to the same slot, the first wins. A decoded plane is never empty
        // here because count is above zero.
        if (slot < 0 || count == 0 || !planes[slot].empty())
            continue;
        PsdStatus status = PsdChannel_Decode(block.bytes, block.size, layer->width, layer->height,
                                             image.depth, &planes[slot]);
        if (status != PsdStatusOK)
            return status;
    }
    // The ids and lengths only serve to walk the channel data, so they are dropped once that is
    // done, for a layer without area too.
    layer->channels.clear();
    if (count == 0)
        return PsdStatusOK;
    // Gray goes into all three colour planes, so the packing below needs no second form.
    if (image.color_mode == PsdColorModeGrayscale) {
        planes[1] = planes[0];
        planes[2] = planes[0];
    }
    layer->image_data.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        // A missing colour channel reads as 0, a missing transparency channel as fully opaque.
        uint32_t r = planes[0].empty() ? 0 : planes[0][i];
        uint32_t g = planes[1].empty() ? 0 : planes[1][i];
        uint32_t b = planes[2].empty() ? 0 : planes[2][i];
        uint32_t a = planes[3].empty() ? 255 : planes[3][i];
        // Alpha 255 with colours 16, 32 and 48 gives 0xFF102030.
        layer->image_data[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return PsdStatusOK;
}

// Layer info without its length: count, records, channel image data.
PsdStatus ReadLayerInfo(ByteCursor& info, const PsdLimits& limits, PsdImage* image)
{
    int16_t signed_count = 0;
    if (!ByteCursor_ReadI16(info, &signed_count))
        return PsdStatusTruncated;
    // A negative count says the first alpha channel holds the merged transparency.
    int count = signed_count < 0 ? -int(signed_count) : signed_count;
    // The count was negated as an int, so -3 arrives as 3 and -32768 as 32768, which 16 signed
    // bits could not hold.
    if (count > limits.max_layers)
        return PsdStatusTooLarge;
    std::vector<PsdLayerRecord> layers(static_cast<size_t>(count));
    // All records stand before the first channel's data, so this loop must end before any pixels
    // can be read.
    for (PsdLayerRecord& layer : layers) {
        PsdStatus status = PsdLayerRecord_Read(info, limits, &layer);
        if (status != PsdStatusOK)
            return status;
    }
    // Nesting and total size are judged from the records alone, before any pixel is decoded.
    PsdStatus status = CheckNesting(layers, limits.max_nesting_depth);
    if (status == PsdStatusOK)
        status = CheckPixelBudget(layers, limits.pixel_budget_bytes);
    for (size_t i = 0; status == PsdStatusOK && i < layers.size(); ++i)
        status = ReadLayerPixels(info, *image, &layers[i]);
    if (status != PsdStatusOK)
        return status;
    // Handed over only when every layer is complete, so a failure here leaves image->layers as it
    // was.
    image->layers = std::move(layers);
    return PsdStatusOK;
}

// Layers may come from the layer info at the start or from a later tagged block. The first source
// that yields layers wins.
PsdStatus ReadLayerAndMaskInfo(ByteCursor& section, const PsdLimits& limits, PsdImage* image)
{
    // An empty section is valid and leads to the merged image being decoded instead.
    if (section.size == 0)
        return PsdStatusOK;
    ByteCursor info;
    PsdStatus status = ReadLengthSection(section, &info);
    if (status != PsdStatusOK)
        return status;
    if (info.size > 0) {
        status = ReadLayerInfo(info, limits, image);
        if (status != PsdStatusOK)
            return status;
    }
    // The section may end right after the layer info; fewer than four bytes cannot hold the next
    // length.
    if (ByteCursor_Remaining(section) < 4)
        return PsdStatusOK;
    ByteCursor global_mask;
    // Read only to step past it.
    status = ReadLengthSection(section, &global_mask);
    if (status != PsdStatusOK)
        return status;
    // Photoshop keeps the layers of 16-bit files in an 'Lr16' block here.
    while (ByteCursor_Remaining(section) >= 12) {
        // The second tag is tried at the same position, so a failed first try must not move the
        // cursor.
        if (!ByteCursor_ReadTag(section, "8BIM") && !ByteCursor_ReadTag(section, "8B64"))
            return PsdStatusOK;  // trailing padding or an unknown tail: no more layers to find
        uint8_t key[4];
        uint32_t length = 0;
        // These two reads cannot run short: the loop asks for 12 bytes, which are tag, key and
        // length.
        ByteCursor_ReadBytes(section, key, 4);
        ByteCursor_ReadU32(section, &length);
        ByteCursor block;
        if (!ByteCursor_Section(section, length, &block))
            return PsdStatusTruncated;
        // The block's own length takes the place of the layer info length, so its data goes
        // straight to ReadLayerInfo.
        if (std::memcmp(key, "Lr16", 4) == 0 && image->layers.empty() && image->depth == 16) {
            status = ReadLayerInfo(block, limits, image);
            if (status != PsdStatusOK)
                return status;
        }
    }
    return PsdStatusOK;
}

// The merged image must be all there: a file cut short anywhere is refused.
// Its channels follow one another; with PackBits the row counts of every
// channel come first. `planes` (null: only checked) gets the blocks of the
// first `wanted` channels, each in the form of a layer channel's block.
PsdStatus ReadMergedImage(ByteCursor& file, const PsdImage& image, int wanted, std::vector<uint8_t>* planes)
{
    uint16_t compression = 0;
    if (!ByteCursor_ReadU16(file, &compression))
        return PsdStatusTruncated;
    const uint64_t height = uint64_t(image.height);
    const uint64_t rows = uint64_t(image.channels) * height;
    const uint64_t plane_bytes = uint64_t(image.width) * height * uint64_t(image.depth / 8);
    // PsdChannel_Decode expects the big-endian compression code at the start of each block, but
    // the merged image holds it once for all channels, so it is put before each copy.
    auto start_block = [compression](std::vector<uint8_t>* block) {
        block->push_back(uint8_t(compression >> 8));
        block->push_back(uint8_t(compression));
    };
    switch (compression) {
    case 0:
        for (int channel = 0; channel < image.channels; ++channel) {
            ByteCursor data;
            if (!ByteCursor_Section(file, plane_bytes, &data))
                return PsdStatusTruncated;
            // Channels beyond the wanted ones have been cut out by now, which is all the
            // completeness check needs.
            if (planes && channel < wanted) {
                start_block(&planes[channel]);
                planes[channel].insert(planes[channel].end(), data.bytes, data.bytes + data.size);
            }
        }
        return PsdStatusOK;
    case 1: {
        ByteCursor counts;
        if (!ByteCursor_Section(file, rows * 2, &counts))
            return PsdStatusTruncated;
        for (int channel = 0; channel < image.channels; ++channel) {
            ByteCursor channel_counts;
            // Cannot fail, as counts holds height * 2 bytes for each channel.
            ByteCursor_Section(counts, height * 2, &channel_counts);
            uint64_t total = 0;
            for (uint64_t row = 0; row < height; ++row) {
                uint16_t count = 0;
                ByteCursor_ReadU16(channel_counts, &count);
                total += count;
            }
            ByteCursor data;
            if (!ByteCursor_Section(file, total, &data))
                return PsdStatusTruncated;
            if (planes && channel < wanted) {
                start_block(&planes[channel]);
                // Code, this channel's counts, then its data make up a layer-style block. Two rows
                // of 5 and 7 packed bytes give 2 + 4 + 12 = 18 bytes.
                planes[channel].insert(planes[channel].end(), channel_counts.bytes,
                                       channel_counts.bytes + channel_counts.size);
                planes[channel].insert(planes[channel].end(), data.bytes, data.bytes + data.size);
            }
        }
        return PsdStatusOK;
    }
    case 2:
    case 3:
        // Not written for merged images; nothing to decode a flat file from.
        return ByteCursor_AtEnd(file) ? PsdStatusTruncated : PsdStatusOK;
    default:
        return PsdStatusUnsupportedCompression;
    }
}

// A file without layer records is its merged image: decoded as one layer's
// pixels would be.
PsdStatus DecodeMergedImage(ByteCursor& file, const PsdLimits& limits, PsdImage* image)
{
    const int colours = image->color_mode == PsdColorModeGrayscale ? 1 : 3;
    // Too few channels to form a colour: the data is only checked, and merged_image stays empty.
    if (image->channels < colours)
        return ReadMergedImage(file, *image, 0, nullptr);
    const bool transparent = image->channels > colours;
    const int wanted = colours + (transparent ? 1 : 0);
    const uint64_t count = uint64_t(image->width) * uint64_t(image->height);
    // Uses the same four bytes per pixel as the layers, and comes before any block is copied.
    if (count * 4 > limits.pixel_budget_bytes)
        return PsdStatusTooLarge;
    std::vector<uint8_t> blocks[4];
    PsdStatus status = ReadMergedImage(file, *image, wanted, blocks);
    // An empty first block after success means code 2 or 3; the other two put at least the code
    // bytes into every wanted block.
    if (status != PsdStatusOK || blocks[0].empty())
        return status;
    std::vector<uint8_t> planes[4];
    for (int channel = 0; channel < wanted; ++channel) {
        // The channel after the colours goes to slot 3, so channel 1 of a grayscale file and
        // channel 3 of an RGB file both become alpha.
        status = PsdChannel_Decode(blocks[channel].data(), blocks[channel].size(), image->width, image->height,
                                   image->depth, &planes[channel == colours ? 3 : channel]);
        // Assigning a new vector gives the packed bytes back before the next channel is decoded;
        // clear() would keep the storage.
        blocks[channel] = std::vector<uint8_t>();
        if (status != PsdStatusOK)
            return status;
    }
    if (colours == 1) {
        planes[1] = planes[0];
        planes[2] = planes[0];
    }
    image->merged_image.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        // Only alpha can be missing here, since each colour plane was decoded in full above.
        uint32_t a = planes[3].empty() ? 255 : planes[3][i];
        image->merged_image[i] = (a << 24) | (uint32_t(planes[0][i]) << 16) | (uint32_t(planes[1][i]) << 8) |
                                 uint32_t(planes[2][i]);
    }
    return PsdStatusOK;
}

// Each step runs only if those before it succeeded, so the first fault is the one reported. Colour
// data and resources are cut out only to reach the layer section.
PsdStatus ReadAll(ByteCursor& file, const PsdLimits& limits, PsdImage* image)
{
    PsdStatus status = ReadHeader(file, limits, image);
    ByteCursor color_data, resources, layers;
    if (status == PsdStatusOK)
        status = ReadLengthSection(file, &color_data);
    if (status == PsdStatusOK)
        status = ReadLengthSection(file, &resources);
    if (status == PsdStatusOK)
        status = ReadLengthSection(file, &layers);
    if (status == PsdStatusOK)
        status = ReadLayerAndMaskInfo(layers, limits, image);
    if (status == PsdStatusOK)
        status = image->layers.empty() ? DecodeMergedImage(file, limits, image)
                                       : ReadMergedImage(file, *image, 0, nullptr);
    return status;
}

} // namespace

PsdStatus PsdImage_LoadMemory(const uint8_t* bytes, uint64_t size, PsdImage* image, const PsdLimits& limits)
{
    *image = PsdImage();
    ByteCursor file = ByteCursor_Make(bytes, size);
    PsdStatus status;
    try {
        status = ReadAll(file, limits, image);
    } catch (const std::bad_alloc&) {
        status = PsdStatusOutOfMemory;
    }
    // Drops what was filled in before the fault, such as the header's sizes.
    if (status != PsdStatusOK)
        *image = PsdImage();
    return status;
}

PsdStatus PsdImage_LoadFile(const char* path, PsdImage* image, const PsdLimits& limits)
{
    *image = PsdImage();
    // Only a regular file has a size to trust (a folder opens too), and
    // opening a named pipe would wait for a writer: look before opening.
    struct stat info;
    if (!path || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return PsdStatusFileUnreadable;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return PsdStatusFileUnreadable;
    // The path may name something else by the time it is opened, so the open file is asked again,
    // and its size is the one used below.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return PsdStatusFileUnreadable;
    }
    if (uint64_t(info.st_size) > kMaxFileSize) {
        std::fclose(file);
        return PsdStatusTooLarge;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(info.st_size));
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        return PsdStatusOutOfMemory;
    }
    // A file that became shorter since its size was taken gives a short read and is refused. An
    // empty file passes here and is answered as truncated by the header check.
    bool ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!ok)
        return PsdStatusFileUnreadable;
    return PsdImage_LoadMemory(bytes.data(), bytes.size(), image, limits);
}

} // namespace psdparser
