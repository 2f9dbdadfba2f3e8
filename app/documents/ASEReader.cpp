/*
 * Walks the blocks of a swatch file and collects the colours it understands. ASEReader_ReadASEData
 * checks the signature, reads version and block count, then calls ReadDataBlock for each block,
 * which hands colour entries to ReadColorEntry and on to ReadDataColor. The primitive readers
 * share an index passed by reference and move it past what they consume, within the view they are
 * given. ReadDataBlock ends that view at the block's end and then jumps there, so a bad entry
 * inside a complete block costs only its own colour.
 */
#include "documents/ASEReader.h"

#include "foundation/ConsoleLog.h"
#include "psdparser/parser/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

using psdparser::Utf8_IsValid;

// Two bytes of type and four of length; the length counts the body alone, without this header.
constexpr size_t kBlockHeaderSize = 2 + 4;

// Needed because the model field is four bytes wide: "RGB " has to become "RGB" before it is
// compared.
std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// A unit value from the file as a 0..1 fraction: NaN and anything outside
// the range would otherwise become arbitrary integers.
double UnitFraction(float value)
{
    // Written as a negation so that NaN, which fails every ordered comparison, ends here with zero
    // and the negative values.
    if (!(value > 0.0f))
        return 0.0;
    return value < 1.0f ? static_cast<double>(value) : 1.0;
}

// Truncates instead of rounding: 0.5 gives 127.5 and so 127; only 1.0 reaches 255.
int ComponentFromFraction(double fraction)
{
    return std::clamp(static_cast<int>(fraction * 255.0), 0, 255);
}

// Reads the values of one colour in `model` ("RGB", "CMYK"); nothing for
// other models or when the values are not all there.
std::optional<PaletteColor> ReadDataColor(ASEBytes data, size_t& index, const std::string& model)
{
    size_t count;
    if (model == "RGB")
        count = 3;
    else if (model == "CMYK")
        count = 4;
    else {
        foundation::ConsoleLog("Unimplemented color model\n");
        return std::nullopt;
    }
    // Checked up front, 12 bytes for RGB and 16 for CMYK, because a float read past the end
    // answers 0 and would pass for a real component. The min keeps the unsigned subtraction from
    // wrapping.
    if (data.length - std::min(index, data.length) < count * 4) {
        foundation::ConsoleLog("Color values truncated\n");
        index = data.length;
        return std::nullopt;
    }
    double values[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < count; ++i)
        values[i] = UnitFraction(ASEReader_ReadDataFloat(data, index));
    if (count == 3)
        return PaletteColorMake(ComponentFromFraction(values[0]), ComponentFromFraction(values[1]),
                                ComponentFromFraction(values[2]));
    // Black scales down what the other inks leave: C 0, M 0.5, Y 1, K 0.5 gives white 0.5, then
    // fractions 0.5, 0.25 and 0, which become 127, 63 and 0.
    double white = 1.0 - values[3];
    return PaletteColorMake(ComponentFromFraction((1.0 - values[0]) * white),
                            ComponentFromFraction((1.0 - values[1]) * white),
                            ComponentFromFraction((1.0 - values[2]) * white));
}

// Reads a colour entry whose body is `body` (the view ends at the block's
// end), appending its colour to `reader`.
void ReadColorEntry(ASEReader& reader, ASEBytes body, size_t index)
{
    uint16_t nameLength = ASEReader_ReadDataInt16(body, index);
    foundation::ConsoleDebugLog("Name Length: %ld\n", static_cast<long>(nameLength));
    // The length counts two-byte units: "Red" with its closing zero is 4 units, 8 bytes.
    size_t nameBytes = static_cast<size_t>(nameLength) * 2;
    // Measured before the read, because ASEReader_ReadDataString answers nothing both for missing
    // bytes and for undecodable text, and only the first may end the entry.
    bool nameComplete = body.length - std::min(index, body.length) >= nameBytes;
    // An undecodable name only spoils the log line; a missing one ends the entry.
    std::optional<std::string> name = ASEReader_ReadDataString(body, index, nameBytes, ASEStringEncoding::UTF16);
    foundation::ConsoleDebugLog("Name: %s\n", name ? name->c_str() : "(null)");
    if (!nameComplete) {
        foundation::ConsoleLog("Color entry truncated\n");
        return;
    }

    uint8_t modelBytes[4];
    size_t modelLength = ASEReader_ReadData(body, index, modelBytes, sizeof modelBytes);
    if (modelLength < sizeof modelBytes) {
        foundation::ConsoleLog("Color entry truncated\n");
        return;
    }
    std::string model = Trimmed(std::string(reinterpret_cast<const char*>(modelBytes), modelLength));
    foundation::ConsoleDebugLog("Color Model: %s\n", Utf8_IsValid(model.data(), model.size()) ? model.c_str() : "(null)");

    std::optional<PaletteColor> color = ReadDataColor(body, index, model);
    if (!color)
        return;
    reader.colors.push_back(*color);
    // Read only for the log, after the colour is stored, so an entry that lacks these two bytes
    // still counts.
    uint16_t colorType = ASEReader_ReadDataInt16(body, index);
    foundation::ConsoleDebugLog("Color Type: %ld\n", static_cast<long>(colorType));
}

// Reads one block at `index` and moves past it. Answers false when reading
// must stop: the data ends inside the block header or body, or the length is
// negative.
bool ReadDataBlock(ASEReader& reader, ASEBytes data, size_t& index)
{
    // Requires index to be at most data.length, or the subtraction wraps; the loop in
    // ASEReader_ReadASEData checks this before each call.
    if (data.length - index < kBlockHeaderSize) {
        foundation::ConsoleLog("Block header truncated\n");
        index = data.length;
        return false;
    }
    std::string type = ASEReader_ReadDataHex(data, index, 2);
    int32_t length = ASEReader_ReadDataInt32(data, index);
    foundation::ConsoleDebugLog("Block Type: %s\n", type.c_str());
    foundation::ConsoleDebugLog("Block Length: %ld\n", static_cast<long>(length));
    // Must come before the casts to size_t below, which would turn a negative length into a huge
    // one.
    if (length < 0) {
        foundation::ConsoleLog("Negative block length: reading stops\n");
        index = data.length;
        return false;
    }
    size_t remaining = data.length - index;
    bool runsPast = static_cast<size_t>(length) > remaining;
    // Never passes data.length: at index 20 of 30 bytes, a length of 100 gives the end 30 and sets
    // runsPast.
    size_t end = index + (runsPast ? remaining : static_cast<size_t>(length));

    // The type was read as hex text, so the bytes 00 01 match here. The entry gets a copy of index
    // and a view cut at the block's end, so it cannot read into the next block.
    if (type == "0001")
        ReadColorEntry(reader, ASEBytes{data.bytes, end}, index);
    else
        foundation::ConsoleDebugLog("Skip...\n");

    // Goes to the declared end wherever the entry stopped, which skips unknown blocks and unread
    // trailing bytes alike.
    index = end;
    // Tested after the entry was read, so a colour that is complete within the cut-off block is
    // kept.
    if (runsPast) {
        foundation::ConsoleLog("Block runs past the end of the data: reading stops\n");
        return false;
    }
    return true;
}

} // namespace

ASEReader ASEReader_Make()
{
    return ASEReader{};
}

size_t ASEReader_ReadData(ASEBytes data, size_t& index, uint8_t* buffer, size_t maxLength)
{
    if (index >= data.length)
        return 0;
    size_t count = std::min(maxLength, data.length - index);
    // Skips memcpy when nothing is asked for, as it requires valid pointers even for a count of
    // zero.
    if (count > 0)
        std::memcpy(buffer, data.bytes + index, count);
    index += count;
    return count;
}

uint16_t ASEReader_ReadDataInt16(ASEBytes data, size_t& index)
{
    uint8_t bytes[2];
    if (ASEReader_ReadData(data, index, bytes, sizeof bytes) < sizeof bytes)
        return 0;
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

int32_t ASEReader_ReadDataInt32(ASEBytes data, size_t& index)
{
    uint8_t bytes[4];
    if (ASEReader_ReadData(data, index, bytes, sizeof bytes) < sizeof bytes)
        return 0;
    // Each byte is widened before the shift, since a top byte of 0x80 or more would overflow a
    // signed int. FF FF FF FE comes out as -2.
    uint32_t bits = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                    uint32_t(bytes[3]);
    return static_cast<int32_t>(bits);
}

float ASEReader_ReadDataFloat(ASEBytes data, size_t& index)
{
    size_t start = index;
    int32_t bits = ASEReader_ReadDataInt32(data, index);
    if (index - start < 4)
        return 0.0f;
    float value;
    // Copies the bit pattern instead of converting the number: 3F 80 00 00 becomes 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ASEReader_ReadDataHex(ASEBytes data, size_t& index, size_t maxLength)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    while (maxLength > 0 && index < data.length) {
        uint8_t byte = data.bytes[index++];
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
        --maxLength;
    }
    return text;
}

std::optional<std::string> ASEReader_ReadDataString(ASEBytes data, size_t& index, size_t maxLength,
                                                    ASEStringEncoding encoding)
{
    size_t remaining = data.length - std::min(index, data.length);
    if (remaining < maxLength) {
        index = data.length;
        return std::nullopt;
    }
    const uint8_t* bytes = data.bytes + index;
    // Advanced over the whole field before decoding, so an early zero or invalid text still leaves
    // index behind the field.
    index += maxLength;

    size_t stride = 1;
    switch (encoding) {
    case ASEStringEncoding::UTF8:
        stride = 1;
        break;
    case ASEStringEncoding::UTF16:
    case ASEStringEncoding::UTF16BigEndian:
    case ASEStringEncoding::UTF16LittleEndian:
        stride = 2;
        break;
    case ASEStringEncoding::UTF32:
    case ASEStringEncoding::UTF32BigEndian:
    case ASEStringEncoding::UTF32LittleEndian:
        stride = 4;
        break;
    }
    std::string text;
    // Starts at the last byte of the first unit. With stride 2 the bytes 00 52 00 65 00 00 are
    // visited at offsets 1, 3 and 5, giving "Re" and stopping at the zero.
    for (size_t i = stride - 1; i < maxLength; i += stride) {
        if (bytes[i] == 0)
            break;
        text.push_back(static_cast<char>(bytes[i]));
    }
    if (!Utf8_IsValid(text.data(), text.size()))
        return std::nullopt;
    return text;
}

ASEReader& ASEReader_ReadASEData(ASEReader& reader, const uint8_t* bytes, size_t length)
{
    // Cleared before the signature check, so refused data leaves no colours from an earlier read.
    reader.colors.clear();
    ASEBytes data{bytes, bytes ? length : 0};
    size_t index = 0;

    uint8_t signature[4];
    if (ASEReader_ReadData(data, index, signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, "ASEF", 4) != 0) {
        foundation::ConsoleLog("Not a ASE file\n");
        return reader;
    }
    uint16_t major = ASEReader_ReadDataInt16(data, index);
    uint16_t minor = ASEReader_ReadDataInt16(data, index);
    foundation::ConsoleDebugLog("ASE Version: %ld.%ld\n", static_cast<long>(major), static_cast<long>(minor));
    int32_t count = ASEReader_ReadDataInt32(data, index);
    foundation::ConsoleDebugLog("Blocks Count: %ld\n", static_cast<long>(count));
    foundation::ConsoleDebugLog("Reading color information...\n");

    // The count is signed and comes from the file; zero or less reads no block, and a count that
    // is too large ends at the check below.
    for (int32_t block = 0; block < count; ++block) {
        if (index >= data.length) {
            // The count promises more than the data holds: say so once.
            foundation::ConsoleLog("Blocks missing: %ld of %ld not in the data\n", static_cast<long>(count - block),
                static_cast<long>(count));
            break;
        }
        if (!ReadDataBlock(reader, data, index))
            break;
    }
    return reader;
}

ASEReader& ASEReader_ReadASEData(ASEReader& reader, const std::vector<uint8_t>& data)
{
    return ASEReader_ReadASEData(reader, data.data(), data.size());
}

ASEReader& ASEReader_ReadASEFile(ASEReader& reader, const std::string& path)
{
    std::vector<uint8_t> contents;
    struct stat status;
    // Only a regular file is opened, and its size is checked before the buffer is allocated.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        uint64_t size = static_cast<uint64_t>(status.st_size);
        if (size > kASEReaderMaximumFileSize) {
            foundation::ConsoleLog("ASE file too large: %llu bytes\n", static_cast<unsigned long long>(size));
        } else {
            std::ifstream file(path, std::ios::binary);
            contents.resize(static_cast<size_t>(size));
            // A short read drops everything, as resize filled the buffer with zeros and the unread
            // tail would otherwise pass for data.
            if (!file.read(reinterpret_cast<char*>(contents.data()), static_cast<std::streamsize>(size)))
                contents.clear();
        }
    }
    // Each failure above arrives here with empty contents, so the colours are still cleared and
    // the missing signature is logged.
    return ASEReader_ReadASEData(reader, contents);
}

std::string ASEReader_Description(const ASEReader& reader)
{
    std::string text = "<array>\n";
    // Ample for one line: the tags, tabs and newline take 22 characters and an int at most 11.
    char line[64];
    for (const PaletteColor& color : reader.colors) {
        text += "\t<array>\n";
        for (int value : {color.red, color.green, color.blue}) {
            std::snprintf(line, sizeof line, "\t\t<integer>%d</integer>\n", value);
            text += line;
        }
        text += "\t</array>\n";
    }
    text += "</array>";
    return text;
}
