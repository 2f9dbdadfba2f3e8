// ASEWriter: builds the bytes of an Adobe Swatch Exchange (".ase") file from a
// colour palette.
//
// The file is the signature "ASEF", version 1.0, a block count and one RGB
// colour entry block per colour, every number big-endian:
//
//   block:        type (u16, 1 = colour entry), body length (i32), body
//   colour entry: name length (u16, UTF-16 units counting the terminating
//                 zero), name (UTF-16BE) and its zero unit, colour model
//                 "RGB ", r / 255, g / 255, b / 255 as IEEE floats, colour
//                 type (u16, 0)
//
// The i-th colour (from 0) is named "Color i". Components outside 0..255 are
// clamped. The writer writes nothing else: no groups, no other models.
//
// The writer owns `data`; each ASEWriter_WriteColors call starts it afresh.
#pragma once

#include "documents/PaletteColor.h"

#include <cstdint>
#include <string>
#include <vector>

struct ASEWriter {
    std::vector<uint8_t> data;
};

// A new writer with empty data.
ASEWriter ASEWriter_Make();

// Replaces `data` with the file for `colors` (borrowed) and answers the
// writer. An empty palette gives the 12-byte header with a block count of 0.
ASEWriter& ASEWriter_WriteColors(ASEWriter& writer, const std::vector<PaletteColor>& colors);

// Appends one colour entry block named `name` (UTF-8; invalid sequences become
// U+FFFD, and a name is cut at 65534 UTF-16 units so that its length field
// holds the terminating zero).
void ASEWriter_WriteDataBlock(ASEWriter& writer, PaletteColor color, const std::string& name);

// Append a big-endian 16-bit integer, 32-bit integer or IEEE single float.
void ASEWriter_WriteInt16(std::vector<uint8_t>& data, uint16_t value);
void ASEWriter_WriteInt32(std::vector<uint8_t>& data, int32_t value);
void ASEWriter_WriteFloat(std::vector<uint8_t>& data, float value);
