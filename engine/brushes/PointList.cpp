/*
 * Packs each point as two float words, so five words count as two points.
 */
#include "brushes/PointList.h"

uint32_t PointList_Count(const Array* list)
{
    return list ? Array_Length(list) / 2 : 0;
}

void PointList_Add(Array* list, Point point)
{
    if (!list)
        return;
    Array_AddLast(list, PtrFromFloat(point.x));
    Array_AddLast(list, PtrFromFloat(point.y));
}
