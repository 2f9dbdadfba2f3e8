// TestSeed: the seed of a randomised test, printed so a failure can be
// replayed. Set PENOLITH_TEST_SEED to a number to replay; otherwise the seed
// comes from the clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

inline uint32_t TestSeed_Get()
{
    uint32_t seed;
    const char* text = std::getenv("PENOLITH_TEST_SEED");
    if (text && *text)
        seed = static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    else
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::cout << "[   SEED   ] PENOLITH_TEST_SEED=" << seed << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}
