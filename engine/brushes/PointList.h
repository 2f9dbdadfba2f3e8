// PointList: the stroke point list encoding, an `Array` of float words
// x, y, x, y ... (layer points), as the filters and the stroke pipeline pass
// points.
//
// A point is two consecutive entries, x first; a lone trailing entry is no
// point and is skipped. These helpers never own the array.
#pragma once

#include "runtime/Array.h"
#include "runtime/Geometry.h"

#include <cstdint>

// Complete points in list; null counts 0.
uint32_t PointList_Count(const Array* list);
// Appends x then y; a null list does nothing.
void PointList_Add(Array* list, Point point);

// Calls visit(Point) for each complete point, in order.
template <typename Visit>
void PointList_ForEach(const Array* list, Visit visit)
{
    ArrayIterator i = Array_Iterator(list);
    while (ArrayIterator_Continue(i)) {
        ArrayIterator y = ArrayIterator_Next(i);
        if (!ArrayIterator_Continue(y))
            return;
        visit(PointMake(FloatFromPtr(ArrayIterator_GetData(i)), FloatFromPtr(ArrayIterator_GetData(y))));
        i = ArrayIterator_Next(y);
    }
}
