// PSDLayerName: how the PSD writer stores a layer's name.
//
// A layer record holds its name twice:
//   - the Pascal name of the record: a length byte and up to 255 bytes of
//     the name in MacRoman, zero-padded so that length byte and text fill a
//     multiple of 4 bytes; a character MacRoman lacks becomes "?";
//   - a 'luni' additional-information block ("8BIM", "luni", the data
//     length, then the number of UTF-16 code units and the units, big
//     endian), which holds the whole name; readers prefer it.
// Names are UTF-8; a malformed sequence counts as one unknown character.
// Stateless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> PSDLayerName_PascalField(const std::string& utf8);
std::vector<uint8_t> PSDLayerName_UnicodeBlock(const std::string& utf8);
