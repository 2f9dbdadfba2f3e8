// PsdTestFile: builds PSD files byte by byte for the reader and parser tests.
//
// A `TestPsd` lists its layers bottom first; each layer carries its channel
// data blocks ready made (compression code first), so a test can pick any
// compression, depth or fault. `TestPsd_Bytes` lays out header, empty colour
// data and resources, the layer and mask information (or an 'Lr16' block)
// and a raw merged image, recording where each section starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TestCompression { TestRaw = 0, TestRle = 1, TestZip = 2, TestZipPredicted = 3 };

struct TestChannel {
    int16_t id = 0;
    std::vector<uint8_t> block;  // compression code and data
};

struct TestLayer {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::string name;
    char key[5] = "norm";
    uint8_t opacity = 255;
    uint8_t flags = 0;
    int divider = -1;               // 'lsct' type, or -1 for none
    std::string divider_key;        // blend key the 'lsct' block carries; empty for none
    std::vector<uint16_t> unicode;  // 'luni' units, written big-endian; empty for none
    std::vector<TestChannel> channels;
};

struct TestPsd {
    uint16_t version = 1;
    uint16_t channels = 3;
    uint16_t depth = 8;
    uint16_t mode = 3;
    uint32_t width = 4;
    uint32_t height = 4;
    bool layers_in_lr16 = false;
    std::vector<TestLayer> layers;  // bottom first
};

struct TestPsdSections {
    size_t color_data = 0, resources = 0, layer_and_mask = 0, layer_info = 0, channel_data = 0, merged = 0;
};

std::vector<uint8_t> TestPsd_Bytes(const TestPsd& psd, TestPsdSections* sections = nullptr);

// Channel blocks from plain samples (bytes_per_sample 1 or 2, big-endian).
std::vector<uint8_t> TestChannel_Block(TestCompression compression, const std::vector<uint8_t>& samples,
                                       uint32_t width, uint32_t height, int bytes_per_sample);

// A pixel layer from 0xAARRGGBB words (RGB, or gray from the red byte),
// with or without its transparency channel, at 8 or 16 bits.
TestLayer TestLayer_Pixels(const std::string& name, int32_t left, int32_t top, uint32_t width, uint32_t height,
                           const std::vector<uint32_t>& words, TestCompression compression, int depth = 8,
                           bool gray = false, bool with_alpha = true);
TestLayer TestLayer_Folder(const std::string& name);
TestLayer TestLayer_End(const std::string& name = "</Layer group>");

std::vector<uint8_t> TestFile_Read(const std::string& path);
bool TestFile_Write(const std::string& path, const std::vector<uint8_t>& bytes);
// A new empty folder under the system's temporary directory.
std::string TestFolder_Make(const std::string& prefix);
