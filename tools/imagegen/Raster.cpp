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
    return raster.bytes[(static_cast<size_t>(y) * raster.width + x) * raster.channels + channel];
}

uint8_t Raster_Get(const Raster& raster, int x, int y, int channel)
{
    return raster.bytes[(static_cast<size_t>(y) * raster.width + x) * raster.channels + channel];
}

uint8_t Raster_Byte(double value)
{
    double scaled = std::floor(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
    return static_cast<uint8_t>(scaled);
}

Raster Raster_HalfSize(const Raster& raster)
{
    int width = std::max(1, raster.width / 2);
    int height = std::max(1, raster.height / 2);
    Raster half = Raster_Make(width, height, raster.channels);
    int stepX = raster.width > 1 ? 2 : 1;
    int stepY = raster.height > 1 ? 2 : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < raster.channels; ++c) {
                int sum = 0;
                for (int dy = 0; dy < stepY; ++dy)
                    for (int dx = 0; dx < stepX; ++dx)
                        sum += Raster_Get(raster, x * stepX + dx, y * stepY + dy, c);
                int count = stepX * stepY;
                Raster_At(half, x, y, c) = static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return half;
}
