// Test images: writes PNG files of any colour type, depth and interlace with
// libpng itself, so that the decoder's fixtures are made in the test, and
// reads PNG bytes back exactly as stored (no premultiplication) to check the
// encoder. Shared by the codec and texture cache tests.
#pragma once

#include <cstdint>
#include <vector>

struct TestPNGSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    int bitDepth = 8;
    int colorType = 0;       // PNG_COLOR_TYPE_*
    bool interlaced = false;
    // Samples as stored in the file: one value per sample, row by row
    // (16-bit samples as 0..65535, sub-byte samples as 0..2^depth-1).
    std::vector<uint32_t> samples;
    std::vector<uint8_t> palette;  // RGB triples
    std::vector<uint8_t> paletteAlpha;  // tRNS for palette images
    bool hasColorKey = false;  // tRNS for grey and RGB images
    uint16_t keyGrey = 0, keyRed = 0, keyGreen = 0, keyBlue = 0;
};

// Answers the PNG bytes, empty when libpng refused the image described.
std::vector<unsigned char> TestPNG_Write(const TestPNGSpec& spec);

// 8-bit RGBA convenience writer (not premultiplied, as PNG stores it).
std::vector<unsigned char> TestPNG_WriteRGBA(uint32_t width, uint32_t height,
                                             const std::vector<uint8_t>& rgba);

struct TestPNGContents {
    bool ok = false;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    std::vector<uint8_t> samples;  // rows as stored (8-bit files only)
};

// Reads the stored samples of an 8-bit PNG with no transformation.
TestPNGContents TestPNG_Read(const std::vector<unsigned char>& bytes);

// Builds the chunk type + data + CRC (length prefix included) of one chunk.
std::vector<unsigned char> TestPNG_Chunk(const char type[4], const std::vector<unsigned char>& data);
