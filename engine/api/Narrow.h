// Narrow: the public functions take longs where the entry points take
// 32-bit integers; a long is cut to its low 32 bits, as a C conversion does.
#pragma once

#include <cstdint>

inline int32_t Narrow(long value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}
