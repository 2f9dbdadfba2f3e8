// TestPattern: deterministic premultiplied RGBA pixels with varied alpha, for
// GL tests that upload a picture and compare what comes back byte for byte.
// The same seed always gives the same bytes; different seeds differ almost
// everywhere.
//
// Ownership: the caller owns the returned bytes.
#pragma once

#include <cstdint>
#include <vector>

// width x height pixels, rows from the top, 4 bytes a pixel; every colour
// channel is at most its pixel's alpha.
std::vector<uint8_t> TestPattern_Premultiplied(int width, int height, int seed);
