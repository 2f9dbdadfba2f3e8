// Raster: an 8-bit image in memory, the generator's working surface.
//
// One (grey), three (RGB) or four (RGBA, straight alpha) bytes per pixel,
// rows top first, each row
// following the previous one directly. The record owns its bytes.
#pragma once

#include <cstdint>
#include <vector>

struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0; // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> bytes;
};

// A raster of the given size, every byte 0.
Raster Raster_Make(int width, int height, int channels);
// The byte of one channel of one pixel; coordinates must lie inside.
uint8_t& Raster_At(Raster& raster, int x, int y, int channel);
uint8_t Raster_Get(const Raster& raster, int x, int y, int channel);
// A value of 0..1 rounded to a byte (values outside are clamped).
uint8_t Raster_Byte(double value);
