/*
 * Holds the closing and simplification settings as plain globals, with a getter and a setter for
 * each. Nothing is checked or clamped on the way in, and the setters write the same globals that
 * other code reads directly, so a change takes effect at the next read.
 */
#include "brushes/TesselatorSettings.h"

float Tesselator_CloseMaxRadiusFactor = 0.4f;
float Tesselator_CloseRadiusFactor = 1.0f;
bool Tesselator_CloseWithMiddlePoint = false;
float Tesselator_VisvalingamThresholdArea = 50.0f;

float Tesselator_GetCloseRadiusFactor()
{
    return Tesselator_CloseRadiusFactor;
}

float Tesselator_SetCloseRadiusFactor(float factor)
{
    Tesselator_CloseRadiusFactor = factor;
    return factor;
}

float Tesselator_GetCloseMaxRadiusFactor()
{
    return Tesselator_CloseMaxRadiusFactor;
}

float Tesselator_SetCloseMaxRadiusFactor(float factor)
{
    Tesselator_CloseMaxRadiusFactor = factor;
    return factor;
}

// Reads the flag that Tesselator_SetCloseWithMiddlePoint stores, despite the differing names.
bool Tesselator_GetCloseWithMidPoint()
{
    return Tesselator_CloseWithMiddlePoint;
}

bool Tesselator_SetCloseWithMiddlePoint(bool flag)
{
    Tesselator_CloseWithMiddlePoint = flag;
    return flag;
}

float Tesselator_GetVisvalingamThresholdArea()
{
    return Tesselator_VisvalingamThresholdArea;
}

float Tesselator_SetVisvalingamThresholdArea(float area)
{
    Tesselator_VisvalingamThresholdArea = area;
    return area;
}
