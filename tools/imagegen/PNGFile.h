// PNGFile: writes a Raster as PNG bytes through libpng.
//
// Grey rasters become 8-bit grey PNGs (the engine reads them as alpha-only
// textures), RGB rasters 8-bit RGB PNGs (read as opaque RGBA). Nothing that
// varies between runs is written (no time chunk, fixed compression
// settings), so equal rasters give equal bytes.
#pragma once

#include "imagegen/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

// The encoded file; empty when libpng fails or the raster is not grey or
// RGB.
std::vector<uint8_t> PNGFile_Encode(const Raster& raster);
// Writes bytes to path, replacing the file; false (with errno set) on failure.
bool PNGFile_Write(const std::string& path, const std::vector<uint8_t>& bytes);
