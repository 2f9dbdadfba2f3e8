/*
 * Creates zeroed rasters, finds a channel's byte by position and rounds 0..1 values to bytes.
 */
#include "imagegen/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

Raster Raster_Make(int width, int height, int channels)
{
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.channels = channels;
    raster.bytes.assign(static_cast<size_t>(width) * height * channels, 0);
    return raster;
}

uint8_t& Raster_At(Raster& raster, int x, int y, int channel)
{
    // With width 10 and 3 channels, x = 3, y = 2, channel 1 is byte 70.
    return raster.bytes[(static_cast<size_t>(y) * raster.width + x) * raster.channels + channel];
}

uint8_t Raster_Get(const Raster& raster, int x, int y, int channel)
{
    return raster.bytes[(static_cast<size_t>(y) * raster.width + x) * raster.channels + channel];
}

uint8_t Raster_Byte(double value)
{
    // Adding a half before the floor rounds to nearest: 0.5 becomes 128.
    double scaled = std::floor(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
    return static_cast<uint8_t>(scaled);
}
