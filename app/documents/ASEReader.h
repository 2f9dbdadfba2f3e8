// ASEReader: reads the colours of an Adobe Swatch Exchange (".ase") file.
//
// Understands RGB and CMYK colour entries (block type 1) and skips every
// other block (group start and end markers, anything unknown). LAB and Gray
// entries are logged as unimplemented and give no colour. Each colour becomes
// a PaletteColor with components clamped to 0..255 (NaN reads as 0).
//
// Every read is bounded by the data: a colour entry by its block's body, a
// block by the end of the data. A negative block length or a block running
// past the end ends the reading there; a block count larger than the data
// holds stops at the end of the data. Names with or without their
// terminating zero unit are accepted; they serve only the log.
//
// The reader logs each step (tag "ASE"): "ASE Version: %ld.%ld",
// "Blocks Count: %ld", "Reading color information...", then per block
// "Block Type: %s", "Block Length: %ld" and, for colour entries,
// "Name Length: %ld", "Name: %s", "Color Model: %s", "Color Type: %ld", or
// "Skip..." for other blocks, "Unimplemented color model" for LAB, Gray and
// unknown models. Data not starting with "ASEF" logs "Not a ASE file" and
// reads no colour. Where the data gives out it says so once and stops:
// "Blocks missing: %ld of %ld not in the data", "Block header truncated",
// "Negative block length: reading stops", "Block runs past the end of the
// data: reading stops"; a colour entry cut short inside its block logs
// "Color entry truncated" or "Color values truncated" and gives no colour.
//
// The reader owns `colors`; every read starts it afresh. Input bytes are
// borrowed for the duration of the call.
#pragma once

#include "documents/PaletteColor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ASEReader {
    std::vector<PaletteColor> colors;
};

// A borrowed view of bytes being read; `bytes` may be null when `length` is 0.
struct ASEBytes {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};

enum class ASEStringEncoding {
    UTF8,
    UTF16,
    UTF16BigEndian,
    UTF16LittleEndian,
    UTF32,
    UTF32BigEndian,
    UTF32LittleEndian,
};

// Files larger than this are refused by ASEReader_ReadASEFile (a palette of
// a million colours is far below it).
constexpr size_t kASEReaderMaximumFileSize = 64u * 1024 * 1024;

// A new reader with no colours.
ASEReader ASEReader_Make();

// Reads the colours of `data` (null reads as empty) into `colors`; answers
// the reader.
ASEReader& ASEReader_ReadASEData(ASEReader& reader, const uint8_t* data, size_t length);
ASEReader& ASEReader_ReadASEData(ASEReader& reader, const std::vector<uint8_t>& data);

// Reads the file at `path` the same way. A missing or unreadable path, one
// that is not a regular file, or a file larger than the cap reads as empty
// data.
ASEReader& ASEReader_ReadASEFile(ASEReader& reader, const std::string& path);

// The colours as property-list-like text: "<array>\n", per colour
// "\t<array>\n", "\t\t<integer>N</integer>\n" per component, "\t</array>\n",
// and a closing "</array>" without a newline.
std::string ASEReader_Description(const ASEReader& reader);

// Low-level reads. Each starts at `index`, never reads beyond `data.length`,
// and advances `index` past what it consumed.

// Copies up to `maxLength` bytes (fewer at the end of the data) into `buffer`
// and answers the count.
size_t ASEReader_ReadData(ASEBytes data, size_t& index, uint8_t* buffer, size_t maxLength);
// Big-endian numbers; 0 when fewer bytes than needed remain (what remains is
// consumed).
uint16_t ASEReader_ReadDataInt16(ASEBytes data, size_t& index);
int32_t ASEReader_ReadDataInt32(ASEBytes data, size_t& index);
float ASEReader_ReadDataFloat(ASEBytes data, size_t& index);
// Up to `maxLength` bytes as lowercase hexadecimal text, two digits each.
std::string ASEReader_ReadDataHex(ASEBytes data, size_t& index, size_t maxLength);
// Exactly `maxLength` bytes as text, or nothing when fewer remain. For the
// UTF-16 encodings only the second byte of each pair is kept, for UTF-32 only
// the fourth of each group; the kept bytes up to the first zero must be valid
// UTF-8, else nothing is answered.
std::optional<std::string> ASEReader_ReadDataString(ASEBytes data, size_t& index, size_t maxLength,
                                                    ASEStringEncoding encoding);
