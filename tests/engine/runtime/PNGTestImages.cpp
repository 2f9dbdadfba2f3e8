/*
 * Turns a description of an image into PNG bytes in memory and reads such bytes back, with libpng
 * doing the work in both directions. Writing packs the samples into rows, then passes row pointers
 * and the output vector in a job record to a function holding the setjmp frame. Reading takes two
 * such frames, header then rows, because the row buffer can be sized only once the header is
 * known. The outer functions own the vectors and libpng structures, so these survive a jump and
 * are released on success and failure alike.
 */
#include "PNGTestImages.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <cstdio>

namespace {

// Plain records for the setjmp frames below: nothing with a destructor may
// be live in a frame that libpng can jump over.
struct WriteJob {
    const TestPNGSpec* spec;
    png_bytepp rows;
    std::vector<unsigned char>* out;
};

// libpng hands over the stream piece by piece, so each call appends to the vector given to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void NoFlush(png_structp) {}

void SilentWarning(png_structp, png_const_charp) {}

bool WriteInErrorFrame(png_structp png, png_infop info, WriteJob* job)
{
    // setjmp answers 0 when called directly. A libpng error in a later call jumps back here with a
    // non-zero value, and the caller then destroys the structures.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const TestPNGSpec& s = *job->spec;
    png_set_write_fn(png, job->out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color entries[256];
        // An incomplete triple at the end is dropped: 7 palette bytes give 2 entries.
        int count = int(s.palette.size() / 3);
        for (int i = 0; i < count; ++i)
            entries[i] = {s.palette[3 * i], s.palette[3 * i + 1], s.palette[3 * i + 2]};
        png_set_PLTE(png, info, entries, count);
        if (!s.paletteAlpha.empty())
            png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
    } else if (s.hasColorKey) {
        png_color_16 key = {};
        key.gray = s.keyGrey;
        key.red = s.keyRed;
        key.green = s.keyGreen;
        key.blue = s.keyBlue;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, job->rows);
    png_write_end(png, nullptr);
    return true;
}

int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// Packs samples into stored rows: big-endian 16-bit, MSB-first sub-byte.
std::vector<std::vector<png_byte>> PackRows(const TestPNGSpec& s)
{
    size_t perRow = size_t(s.width) * ChannelsOf(s.colorType);
    // Rounds up to whole bytes: 5 grey samples of 2 bits are 10 bits, so (10 + 7) / 8 gives 2
    // bytes.
    size_t rowBytes = (perRow * s.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(s.height, std::vector<png_byte>(rowBytes, 0));
    for (uint32_t y = 0; y < s.height; ++y) {
        for (size_t i = 0; i < perRow; ++i) {
            // Too few samples make at() throw, which happens before TestPNG_Write has created a
            // libpng structure.
            uint32_t v = s.samples.at(y * perRow + i);
            if (s.bitDepth == 16) {
                rows[y][2 * i] = png_byte(v >> 8);
                rows[y][2 * i + 1] = png_byte(v);
            } else if (s.bitDepth == 8) {
                rows[y][i] = png_byte(v);
            } else {
                size_t bit = i * s.bitDepth;
                // The first sample takes the highest bits. At depth 2, sample 5 starts at bit 10,
                // so it goes into byte 1 shifted left by 8 - 2 - 2 = 4.
                int shift = 8 - s.bitDepth - int(bit % 8);
                rows[y][bit / 8] |= png_byte(v << shift);
            }
        }
    }
    return rows;
}

struct ReadJob {
    const std::vector<unsigned char>* in;
    size_t offset;
    TestPNGContents* contents;
    png_bytepp rows;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
    // The offset grows only by counts checked here, so it stays within the size and the
    // subtraction cannot wrap. png_error does not return, so the copy below is not reached on
    // short input.
    if (count > job->in->size() - job->offset)
        png_error(png, "short");
    std::memcpy(out, job->in->data() + job->offset, count);
    job->offset += count;
}

bool ReadHeaderInErrorFrame(png_structp png, png_infop info, ReadJob* job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The job stays registered after this function returns, so the row pass goes on from the
    // offset reached here.
    png_set_read_fn(png, job, ReadBytes);
    png_read_info(png, info);
    TestPNGContents* c = job->contents;
    c->width = png_get_image_width(png, info);
    c->height = png_get_image_height(png, info);
    c->bitDepth = png_get_bit_depth(png, info);
    c->colorType = png_get_color_type(png, info);
    c->interlace = png_get_interlace_type(png, info);
    return true;
}

bool ReadRowsInErrorFrame(png_structp png, png_infop info, ReadJob* job)
{
    // A fresh setjmp is needed because the header function has returned, and jumping into a frame
    // that has ended is undefined.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, job->rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::vector<unsigned char> TestPNG_Write(const TestPNGSpec& spec)
{
    std::vector<unsigned char> out;
    std::vector<std::vector<png_byte>> rows = PackRows(spec);
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, SilentWarning);
    png_infop info = png_create_info_struct(png);
    WriteJob job = {&spec, rowPointers.data(), &out};
    bool ok = WriteInErrorFrame(png, info, &job);
    png_destroy_write_struct(&png, &info);
    // An error can strike after some chunks were written, so the partial output is dropped.
    if (!ok)
        out.clear();
    return out;
}

std::vector<unsigned char> TestPNG_WriteRGBA(uint32_t width, uint32_t height,
                                             const std::vector<uint8_t>& rgba)
{
    TestPNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.samples.assign(rgba.begin(), rgba.end());
    return TestPNG_Write(spec);
}

TestPNGContents TestPNG_Read(const std::vector<unsigned char>& bytes)
{
    TestPNGContents contents;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, SilentWarning);
    png_infop info = png_create_info_struct(png);
    ReadJob job = {&bytes, 0, &contents, nullptr};
    // Other depths leave ok false, though the header fields are already filled in.
    if (ReadHeaderInErrorFrame(png, info, &job) && contents.bitDepth == 8) {
        size_t rowBytes = png_get_rowbytes(png, info);
        contents.samples.assign(rowBytes * contents.height, 0);
        std::vector<png_bytep> rows;
        for (uint32_t y = 0; y < contents.height; ++y)
            rows.push_back(contents.samples.data() + y * rowBytes);
        job.rows = rows.data();
        contents.ok = ReadRowsInErrorFrame(png, info, &job);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return contents;
}

std::vector<unsigned char> TestPNG_Chunk(const char type[4], const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> chunk;
    uint32_t length = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(uint8_t(length >> shift));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the 4 bytes skipped.
    uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(uint8_t(crc >> shift));
    return chunk;
}
