/*
 * Allocates and frees a deferred point together with the dictionary it owns.
 */
#include "renderer/DeferredPoint.h"

#include "runtime/Dictionary.h"

#include <cstdlib>

DeferredPoint* DeferredPoint_Alloc(Point point, float length)
{
    auto* deferred = static_cast<DeferredPoint*>(std::malloc(sizeof(DeferredPoint)));
    if (!deferred)
        return nullptr;
    deferred->point = point;
    deferred->state = Dictionary_CreateWithStringKeys();
    deferred->length = length;
    return deferred;
}

void DeferredPoint_Free(DeferredPoint* point)
{
    if (!point)
        return;
    // The dictionary goes first, since the only pointer to it here is inside the point.
    Dictionary_Free(point->state);
    std::free(point);
}
