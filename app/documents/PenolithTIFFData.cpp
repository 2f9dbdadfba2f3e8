/*
 * Builds an uncompressed little-endian TIFF in memory, with the pixels as one strip of 8-bit red,
 * green, blue and alpha. Every offset is computed before the result is assembled, so the final
 * appends must keep the order head, pixels, directory. A missing image, one too large for the
 * offsets or a failed append gives null, never a partial file.
 */
#include "documents/PenolithTIFFData.h"

#include "foundation/MutableData.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

enum TIFFType : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

// Shifting the low byte out first gives the file's byte order on any machine, as the "II" mark
// promises.
void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Written out field by field as 12 bytes. Values of more than four bytes do not fit, so the four
// 16-bit sample sizes (8 bytes) are stored elsewhere and reached by offset.
struct Tag {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value; // the value itself, or the offset of the values
};

} // namespace

foundation::Ref<foundation::Data> PenolithTIFFData_Make(const kit::Image* image)
{
    if (!image || image->Pixels().isNull())
        return nullptr;
    // This format has straight alpha and the byte order R, G, B, A, which is what the tags 262 and
    // 338 declare.
    QImage straight = image->Pixels().convertToFormat(QImage::Format_RGBA8888);
    if (straight.isNull())
        return nullptr;
    const uint32_t width = static_cast<uint32_t>(straight.width());
    const uint32_t height = static_cast<uint32_t>(straight.height());
    // Widened before multiplying: 40000 x 40000 pixels need 6400000000 bytes, which in 32 bits
    // would wrap to 2105032704 and pass the size test.
    const uint64_t rowBytes = static_cast<uint64_t>(width) * 4;
    const uint64_t pixelBytes = rowBytes * height;
    if (pixelBytes > 0xF0000000u) // the file's 32-bit offsets
        return nullptr;

    // Header, then the values too large for a tag, then the pixels, then the
    // directory (allowed anywhere; the header points at it).
    std::vector<uint8_t> head;
    head.insert(head.end(), {'I', 'I', 42, 0});
    Put32(head, 0); // directory offset, patched below
    const uint32_t bitsOffset = static_cast<uint32_t>(head.size());
    for (int i = 0; i < 4; ++i)
        Put16(head, 8);
    const uint32_t resolutionOffset = static_cast<uint32_t>(head.size());
    Put32(head, 72);
    Put32(head, 1);
    // The parts before it are 8, 8 and 8 bytes long, so the pixels start at 24. A 10 x 10 image
    // has 400 pixel bytes and its directory at 424.
    const uint32_t pixelsOffset = static_cast<uint32_t>(head.size());
    const uint32_t directoryOffset = pixelsOffset + static_cast<uint32_t>(pixelBytes);
    for (int i = 0; i < 4; ++i)
        head[4 + i] = static_cast<uint8_t>(directoryOffset >> (8 * i));

    // TIFF requires ascending tag numbers, so a new tag belongs at its sorted place. The entry
    // count is derived from the array.
    const Tag tags[] = {
        {256, kLong, 1, width},                          // ImageWidth
        {257, kLong, 1, height},                         // ImageLength
        {258, kShort, 4, bitsOffset},                    // BitsPerSample 8, 8, 8, 8
        {259, kShort, 1, 1},                             // Compression: none
        {262, kShort, 1, 2},                             // PhotometricInterpretation: RGB
        {273, kLong, 1, pixelsOffset},                   // StripOffsets
        {277, kShort, 1, 4},                             // SamplesPerPixel
        {278, kLong, 1, height},                         // RowsPerStrip: one strip
        {279, kLong, 1, static_cast<uint32_t>(pixelBytes)}, // StripByteCounts
        {282, kRational, 1, resolutionOffset},           // XResolution 72/1
        {283, kRational, 1, resolutionOffset},           // YResolution 72/1
        {284, kShort, 1, 1},                             // PlanarConfiguration: chunky
        {296, kShort, 1, 2},                             // ResolutionUnit: inch
        {338, kShort, 1, 2},                             // ExtraSamples: unassociated alpha
    };
    std::vector<uint8_t> directory;
    Put16(directory, static_cast<uint16_t>(sizeof tags / sizeof tags[0]));
    for (const Tag& tag : tags) {
        Put16(directory, tag.tag);
        Put16(directory, tag.type);
        Put32(directory, tag.count);
        // A single short sits in the first two bytes of the four-byte field, followed by padding.
        if (tag.type == kShort && tag.count == 1) {
            Put16(directory, static_cast<uint16_t>(tag.value));
            Put16(directory, 0);
        } else {
            Put32(directory, tag.value);
        }
    }
    Put32(directory, 0); // no further directory

    foundation::Ref<foundation::MutableData> data = foundation::MutableData::Make();
    if (!data || !data->Append(head.data(), head.size()))
        return nullptr;
    // Copied row by row at exactly `rowBytes`, so the strip does not depend on how the image
    // spaces its rows.
    for (uint32_t y = 0; y < height; ++y)
        if (!data->Append(straight.constScanLine(static_cast<int>(y)), static_cast<size_t>(rowBytes)))
            return nullptr;
    if (!data->Append(directory.data(), directory.size()))
        return nullptr;
    return data;
}
