// BitmapImageRep: an image file decoded into its samples, every sample of
// every pixel kept (as the platform's bitmap image representation holds
// them), for code that measures pixels rather than draws them.
//
// Grey images keep one sample a pixel (the grey); every other image is held
// as four samples R, G, B, A, 8 bits each, with alpha not premultiplied, so
// the first sample of a pixel is the grey or the red as the file stored it.
// Rows go top first, without padding. Immutable once made; owns its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class BitmapImageRep {
public:
    // Null when the file is missing, is no image the toolkit reads, or is
    // empty.
    static std::unique_ptr<BitmapImageRep> MakeFromFile(const std::string& path);

    int PixelsWide() const { return width; }
    int PixelsHigh() const { return height; }
    int SamplesPerPixel() const { return samples; }
    // Sample `index` of pixel (x, y), y from the top; 0 outside the image.
    uint8_t SampleAt(int x, int y, int index) const;
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    BitmapImageRep() = default;
    int width = 0;
    int height = 0;
    int samples = 0;
    std::vector<uint8_t> bytes;
};

} // namespace kit
