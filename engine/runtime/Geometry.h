// Points, rectangles and float words: the small value types every engine
// module passes around.
//
// Rectangles are origin plus size in 32-bit floats. `RectNull` (0, 0, -1, -1)
// is the empty rectangle: a union with it answers the other operand, and an
// empty scissor rectangle means "no scissor". A float word carries a float's
// bit pattern in a pointer-sized slot (animator values, point lists, one-value
// events).
#pragma once

#include <cstdint>
#include <cstring>

struct Point {
    float x;
    float y;
};

struct Rect {
    Point origin;
    struct {
        float width;
        float height;
    } size;
};

inline Point PointMake(float x, float y) { return Point{x, y}; }

inline Rect RectMake(float x, float y, float width, float height)
{
    Rect r;
    r.origin = PointMake(x, y);
    r.size.width = width;
    r.size.height = height;
    return r;
}

inline constexpr Rect RectNull = {{0.0f, 0.0f}, {-1.0f, -1.0f}};

inline bool RectIsNull(Rect r) { return r.size.width < 0.0f || r.size.height < 0.0f; }

inline bool RectIsEmpty(Rect r) { return RectIsNull(r) || r.size.width == 0.0f || r.size.height == 0.0f; }

// Smallest rectangle holding both; the null rectangle is the identity.
inline Rect RectUnion(Rect a, Rect b)
{
    if (RectIsNull(a))
        return b;
    if (RectIsNull(b))
        return a;
    float minX = a.origin.x < b.origin.x ? a.origin.x : b.origin.x;
    float minY = a.origin.y < b.origin.y ? a.origin.y : b.origin.y;
    float aMaxX = a.origin.x + a.size.width, bMaxX = b.origin.x + b.size.width;
    float aMaxY = a.origin.y + a.size.height, bMaxY = b.origin.y + b.size.height;
    float maxX = aMaxX > bMaxX ? aMaxX : bMaxX;
    float maxY = aMaxY > bMaxY ? aMaxY : bMaxY;
    return RectMake(minX, minY, maxX - minX, maxY - minY);
}

inline float FloatFromPtr(const void* word)
{
    uintptr_t bits = reinterpret_cast<uintptr_t>(word);
    uint32_t low = static_cast<uint32_t>(bits);
    float value;
    std::memcpy(&value, &low, sizeof value);
    return value;
}

inline void* PtrFromFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
}
