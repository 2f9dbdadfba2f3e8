/*
 * Turns a TestPsd description into the bytes of a PSD file, and offers small helpers for test
 * files and folders. The TestLayer functions build layers whose channels are already encoded by
 * TestChannel_Block; TestPsd_Bytes then writes the header, lets LayerInfo lay out the records and
 * channel blocks, and ends with a flat merged image. Length fields are taken from the data
 * actually written, but dimensions, modes and channel contents go out unchecked, so a test can
 * describe an invalid file. Offsets of the sections are handed back for patching or cutting the
 * result.
 */
#include "psdparser/PsdTestFile.h"

#include "psdparser/reader/PackBits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <zlib.h>

namespace {

// Writes the low `length` bytes of the value, high byte first; higher bits are dropped. Callers
// cast signed values to the field's width first, so a left edge of -2 becomes FF FF FF FE.
void Put(std::vector<uint8_t>& out, uint64_t value, int length)
{
    for (int i = length - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Reads exactly four characters and no terminator, so an unterminated layer key works too.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

void PutBlock(std::vector<uint8_t>& out, const char* key, const std::vector<uint8_t>& data)
{
    PutTag(out, "8BIM");
    PutTag(out, key);
    Put(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data)
{
    // compressBound gives the largest size the output can need; compress then replaces it with the
    // real size, to which the buffer is trimmed.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, data.data(), uLong(data.size()));
    out.resize(size);
    return out;
}

// Builds the layer info without its own length field, since the caller stores it in one of two
// places. The offset it reports is relative to the start of this buffer and marks the first
// channel block.
std::vector<uint8_t> LayerInfo(const TestPsd& psd, size_t* channel_data_offset)
{
    std::vector<uint8_t> info;
    Put(info, psd.layers.size(), 2);
    for (const TestLayer& layer : psd.layers) {
        Put(info, uint32_t(layer.top), 4);
        Put(info, uint32_t(layer.left), 4);
        Put(info, uint32_t(layer.bottom), 4);
        Put(info, uint32_t(layer.right), 4);
        Put(info, layer.channels.size(), 2);
        for (const TestChannel& channel : layer.channels) {
            Put(info, uint16_t(channel.id), 2);
            // The block begins with its 2-byte compression code, so the length includes that code.
            Put(info, channel.block.size(), 4);
        }
        PutTag(info, "8BIM");
        PutTag(info, layer.key);
        info.push_back(layer.opacity);
        info.push_back(0);
        info.push_back(layer.flags);
        info.push_back(0);
        // Collected separately because its total length has to be written before it.
        std::vector<uint8_t> extra;
        // Two zero lengths: no layer mask and no blending ranges.
        Put(extra, 0, 4);
        Put(extra, 0, 4);
        // One length byte, then the name, padded to a multiple of 4. The 8 bytes before it keep
        // that alignment: "pixels" takes 1 + 6 bytes and gets one zero.
        extra.push_back(uint8_t(layer.name.size()));
        extra.insert(extra.end(), layer.name.begin(), layer.name.end());
        while (extra.size() % 4 != 0)
            extra.push_back(0);
        // A negative divider means no block at all; 0 still writes one.
        if (layer.divider >= 0) {
            std::vector<uint8_t> divider;
            Put(divider, uint32_t(layer.divider), 4);
            // With a key the block grows from the bare number to number, signature and key.
            if (!layer.divider_key.empty()) {
                divider.insert(divider.end(), {'8', 'B', 'I', 'M'});
                divider.insert(divider.end(), layer.divider_key.begin(), layer.divider_key.end());
            }
            PutBlock(extra, "lsct", divider);
        }
        if (!layer.unicode.empty()) {
            std::vector<uint8_t> luni;
            Put(luni, layer.unicode.size(), 4);
            for (uint16_t unit : layer.unicode)
                Put(luni, unit, 2);
            PutBlock(extra, "luni", luni);
        }
        Put(info, extra.size(), 4);
        info.insert(info.end(), extra.begin(), extra.end());
    }
    *channel_data_offset = info.size();
    // Channel data follows after all the records, in the same layer and channel order, because
    // only the lengths in the records tell where each block starts.
    for (const TestLayer& layer : psd.layers) {
        for (const TestChannel& channel : layer.channels)
            info.insert(info.end(), channel.block.begin(), channel.block.end());
    }
    // The padding byte is part of the returned size, so it is counted in the length the caller
    // writes.
    if (info.size() % 2)
        info.push_back(0);
    return info;
}

} // namespace

std::vector<uint8_t> TestChannel_Block(TestCompression compression, const std::vector<uint8_t>& samples,
                                       uint32_t width, uint32_t height, int bytes_per_sample)
{
    std::vector<uint8_t> block;
    Put(block, compression, 2);
    const size_t row_bytes = size_t(width) * size_t(bytes_per_sample);
    if (compression == TestRaw) {
        block.insert(block.end(), samples.begin(), samples.end());
    } else if (compression == TestRle) {
        // The table of row lengths comes before all row data, so the rows are packed first and
        // appended afterwards.
        std::vector<std::vector<uint8_t>> rows(height);
        for (uint32_t r = 0; r < height; ++r) {
            psdparser::PackBits_Encode(rows[r], samples.data() + r * row_bytes, row_bytes, 1);
            Put(block, rows[r].size(), 2);
        }
        for (const auto& row : rows)
            block.insert(block.end(), row.begin(), row.end());
    } else if (compression == TestZip) {
        std::vector<uint8_t> packed = Deflate(samples);
        block.insert(block.end(), packed.begin(), packed.end());
    } else {
        // Differences are taken from the untouched samples and stored in the copy, so each one
        // sees its real left neighbour. The first sample of a row stays as it is.
        std::vector<uint8_t> delta = samples;
        for (uint32_t r = 0; r < height; ++r) {
            uint8_t* p = delta.data() + r * row_bytes;
            const uint8_t* s = samples.data() + r * row_bytes;
            // Visits width - 1 down to 1, and nothing for a width of 0 or 1.
            for (uint32_t x = width; x-- > 1;) {
                if (bytes_per_sample == 1) {
                    // Wraps modulo 256: 0x10 after 0x20 is stored as 0xF0.
                    p[x] = uint8_t(s[x] - s[x - 1]);
                } else {
                    // Subtracts whole big-endian samples so that a borrow crosses the bytes:
                    // 0x0100 after 0x00FF gives 00 01, where separate byte differences would give
                    // 01 01.
                    unsigned value = (unsigned(s[2 * x]) << 8 | s[2 * x + 1]) - (unsigned(s[2 * x - 2]) << 8 | s[2 * x - 1]);
                    p[2 * x] = uint8_t(value >> 8);
                    p[2 * x + 1] = uint8_t(value);
                }
            }
        }
        std::vector<uint8_t> packed = Deflate(delta);
        block.insert(block.end(), packed.begin(), packed.end());
    }
    return block;
}

// Takes width x height words in 0xAARRGGBB form, row by row, and splits them into one encoded
// plane per channel. A gray layer uses only the red byte.
TestLayer TestLayer_Pixels(const std::string& name, int32_t left, int32_t top, uint32_t width, uint32_t height,
                           const std::vector<uint32_t>& words, TestCompression compression, int depth, bool gray,
                           bool with_alpha)
{
    TestLayer layer;
    layer.name = name;
    layer.left = left;
    layer.top = top;
    layer.right = left + int32_t(width);
    layer.bottom = top + int32_t(height);
    const int bytes = depth / 8;
    auto plane = [&](int shift) {
        std::vector<uint8_t> samples;
        for (uint32_t word : words) {
            uint8_t v = uint8_t(word >> shift);
            samples.push_back(v);
            if (bytes == 2)
                samples.push_back(v);  // v * 257: scales back to v exactly
        }
        return TestChannel_Block(compression, samples, width, height, bytes);
    };
    if (with_alpha)
        layer.channels.push_back(TestChannel{-1, plane(24)});
    if (gray) {
        layer.channels.push_back(TestChannel{0, plane(16)});
    } else {
        layer.channels.push_back(TestChannel{0, plane(16)});
        layer.channels.push_back(TestChannel{1, plane(8)});
        layer.channels.push_back(TestChannel{2, plane(0)});
    }
    return layer;
}

TestLayer TestLayer_Folder(const std::string& name)
{
    TestLayer layer;
    layer.name = name;
    layer.divider = 1;
    // Each channel holds just a compression code of 0 and no samples, as a folder has no pixels.
    for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)})
        layer.channels.push_back(TestChannel{id, {0, 0}});
    return layer;
}

// Same as a folder but for divider 3; in the layer list it goes before the content of the group it
// bounds.
TestLayer TestLayer_End(const std::string& name)
{
    TestLayer layer = TestLayer_Folder(name);
    layer.divider = 3;
    return layer;
}

std::vector<uint8_t> TestPsd_Bytes(const TestPsd& psd, TestPsdSections* sections)
{
    TestPsdSections where;
    std::vector<uint8_t> out;
    PutTag(out, "8BPS");
    Put(out, psd.version, 2);
    Put(out, 0, 6);
    Put(out, psd.channels, 2);
    // Height comes before width in the header.
    Put(out, psd.height, 4);
    Put(out, psd.width, 4);
    Put(out, psd.depth, 2);
    Put(out, psd.mode, 2);
    where.color_data = out.size();
    Put(out, 0, 4);
    where.resources = out.size();
    Put(out, 0, 4);
    where.layer_and_mask = out.size();
    size_t channel_offset = 0;
    std::vector<uint8_t> info = LayerInfo(psd, &channel_offset);
    std::vector<uint8_t> section;
    // Both offsets add 4 for the section length, which is written only after this branch. Here 20
    // more bytes precede the layer info: two zero lengths, then the block's signature, key and
    // length. In the ordinary layout only the layer info's own length does.
    if (psd.layers_in_lr16) {
        Put(section, 0, 4);
        Put(section, 0, 4);
        PutBlock(section, "Lr16", info);
        where.layer_info = out.size() + 4 + 20;
    } else {
        Put(section, info.size(), 4);
        section.insert(section.end(), info.begin(), info.end());
        Put(section, 0, 4);
        where.layer_info = out.size() + 8;
    }
    where.channel_data = where.layer_info + channel_offset;
    Put(out, section.size(), 4);
    out.insert(out.end(), section.begin(), section.end());
    where.merged = out.size();
    Put(out, 0, 2);
    // The cast makes the whole product size_t, so large dimensions do not overflow 32 bits. A
    // depth below 8 divides to 0 and writes no samples.
    out.insert(out.end(), size_t(psd.channels) * psd.width * psd.height * (psd.depth / 8), 0x80);
    if (sections)
        *sections = where;
    return out;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> TestFile_Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Replaces an existing file; a failed open also returns false, since the stream stays in its
// failed state.
bool TestFile_Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

// Returns the new folder's path, or an empty string on failure; removing it is up to the caller.
// An unset or empty TMPDIR falls back to /tmp.
std::string TestFolder_Make(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}
