// DeferredPoint: one point of a stroke's redrawable tail.
//
// The stroke pipeline keeps the tail's points in `deferredPoints` (which owns
// them) until they are drawn for good. Each carries the dictionary (string
// keys) in which the animator keeps the values it computed for the point,
// so that the tail is redrawn every frame with the same values, and the
// length of the segment from the previous deferred point (unset for a
// stroke's first point, and never read for it).
#pragma once

#include "runtime/Geometry.h"

struct Dictionary;

struct DeferredPoint {
    Point point;       // layer points
    Dictionary* state; // owned
    float length;
};

// A point with a new empty dictionary; null when memory runs out.
DeferredPoint* DeferredPoint_Alloc(Point point, float length);
// Frees the point and its dictionary; null does nothing.
void DeferredPoint_Free(DeferredPoint* point);
