/*
 * Checks the run-length coder both ways: the exact packets the encoder chooses, and the input the
 * decoder must refuse. A packet is a header byte followed by literal bytes or by one byte to
 * repeat. Encode and Packets turn an input into a list of packet lengths, so the shape tests can
 * compare small numbers instead of raw bytes. Random rows then go through encoder and decoder and
 * must come back unchanged.
 */
#include "psdparser/reader/PackBits.h"

#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using psdparser::PackBits_Decode;
using psdparser::PackBits_Encode;

namespace {

std::vector<uint8_t> Encode(const std::vector<uint8_t>& bytes)
{
    // The last argument is the stride: 1 takes neighbouring bytes.
    std::vector<uint8_t> out;
    PackBits_Encode(out, bytes.data(), bytes.size(), 1);
    return out;
}

// Packet lengths in order: positive for literals, negative for runs.
std::vector<int> Packets(const std::vector<uint8_t>& packed)
{
    std::vector<int> packets;
    size_t i = 0;
    while (i < packed.size()) {
        // The header is signed. 0x82 reads as -126 and means 127 copies; 0x02 means three literal
        // bytes.
        int header = int8_t(packed[i]);
        if (header >= 0) {
            packets.push_back(header + 1);
            // Steps over the header and its header + 1 literals. A header of 2 moves on by 4
            // bytes.
            i += size_t(header) + 2;
        } else {
            // A header of -n stands for n + 1 copies, so -126 is listed as -127. A run takes two
            // bytes whatever its length.
            packets.push_back(header - 1);
            i += 2;
        }
    }
    return packets;
}

} // namespace

TEST(PackBits, ThreeHundredEqualBytesMakeRunsOf127_127_46)
{
    std::vector<uint8_t> packed = Encode(std::vector<uint8_t>(300, 7));
    // 0xD3 is -45, so 46 copies, and 127 + 127 + 46 = 300. Runs stop at 127 although a header
    // could express 128.
    EXPECT_EQ(packed, (std::vector<uint8_t>{0x82, 0x07, 0x82, 0x07, 0xD3, 0x07}));
}

TEST(PackBits, PacketShapes)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        std::vector<int> packets;
    };
    std::vector<uint8_t> alternating129, alternating130, alternating260;
    for (int i = 0; i < 129; ++i)
        alternating129.push_back(uint8_t(i % 2));
    for (int i = 0; i < 130; ++i)
        alternating130.push_back(uint8_t(i % 2));
    for (int i = 0; i < 260; ++i)
        alternating260.push_back(uint8_t(i % 2));
    std::vector<uint8_t> run128(128, 9);
    run128.push_back(9);  // 129 equal: a run of 127, then two left over as a literal
    // These rows pin the encoder's limits: a literal packet holds at most 128 bytes, and three
    // equal bytes are enough for a run while two stay literal. 260 alternating bytes therefore
    // split into 128, 128 and 4.
    const Case cases[] = {
        {"129 alternating bytes", alternating129, {128, 1}},
        {"130 alternating bytes", alternating130, {128, 2}},
        {"260 alternating bytes", alternating260, {128, 128, 4}},
        {"three equal after five different", {1, 2, 3, 4, 5, 6, 6, 6}, {5, -3}},
        {"two equal bytes stay literal", {4, 4}, {2}},
        {"129 equal bytes", run128, {-127, 2}},
        {"one byte", {42}, {1}},
        {"run then literal tail", {5, 5, 5, 5, 1, 2}, {-4, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Packets(Encode(c.input)), c.packets) << c.what;
}

TEST(PackBits, StrideTakesOneChannelOfInterleavedPixels)
{
    // R G B A pixels, red constant: the red channel packs to one run.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 10; ++i)
        pixels.insert(pixels.end(), {200, uint8_t(i), uint8_t(2 * i), 255});
    std::vector<uint8_t> out;
    // The count 10 is in samples, not bytes: the encoder reads 10 reds, 4 bytes apart, out of a
    // 40-byte buffer.
    PackBits_Encode(out, pixels.data(), 10, 4);
    EXPECT_EQ(out, (std::vector<uint8_t>{uint8_t(int8_t(-9)), 200}));
}

TEST(PackBits, RandomRowsDecodeBack)
{
    const uint32_t seed = TestSeed_Get();
    // The same seed gives the same rows again, which is why the failure messages print it.
    std::mt19937 random(seed);
    for (int trial = 0; trial < 500; ++trial) {
        // Lengths run from 1 to 700, so many rows are longer than one packet can hold.
        size_t length = 1 + random() % 700;
        // Few distinct values give runs of every length; many give literals.
        unsigned alphabet = trial % 3 == 0 ? 2 : trial % 3 == 1 ? 4 : 256;
        std::vector<uint8_t> row(length);
        for (uint8_t& byte : row)
            byte = uint8_t(random() % alphabet);
        std::vector<uint8_t> packed = Encode(row);
        // Sized beforehand, because the decoder fills a buffer of known length and does not grow
        // it.
        std::vector<uint8_t> back(length);
        ASSERT_TRUE(PackBits_Decode(packed.data(), packed.size(), back.data(), back.size())) << "seed " << seed;
        ASSERT_EQ(back, row) << "seed " << seed << " trial " << trial;
        // Worst case of these rules: one header per 128 literal bytes.
        EXPECT_LE(packed.size(), length + (length + 127) / 128) << "seed " << seed;
    }
}

TEST(PackBits, DecodeRefusesShortInputAndOverflow)
{
    uint8_t out[4];
    const uint8_t literal_short[] = {3, 1, 2};          // promises 4 bytes, holds 2
    const uint8_t run_too_long[] = {uint8_t(-5), 9};   // 6 copies into 4
    // A header of -3 asks for four copies, but the input ends before the byte to copy.
    const uint8_t run_without_byte[] = {uint8_t(-3)};
    // 0x80 is a no-op header with no data byte. The decoder must go straight on to the next
    // header, 3, which brings four literals.
    const uint8_t noop_then_literal[] = {0x80, 3, 1, 2, 3, 4};
    EXPECT_FALSE(PackBits_Decode(literal_short, sizeof literal_short, out, 4));
    EXPECT_FALSE(PackBits_Decode(run_too_long, sizeof run_too_long, out, 4));
    EXPECT_FALSE(PackBits_Decode(run_without_byte, sizeof run_without_byte, out, 4));
    // Empty input fails as well, since the four output bytes asked for would stay unfilled.
    EXPECT_FALSE(PackBits_Decode(nullptr, 0, out, 4));
    ASSERT_TRUE(PackBits_Decode(noop_then_literal, sizeof noop_then_literal, out, 4));
    EXPECT_EQ(out[3], 4);
}
