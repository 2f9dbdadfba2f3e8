// The lasso closing and simplification settings: entry points that read and
// store the Tesselator's process-wide values without the engine lock (a
// float or bool store is all they do), and their public functions.
#include "api/EntryPoints.h"
#include "brushes/TesselatorSettings.h"

// The environment and class parameters are unnamed because nothing reads them, which is why the
// public functions below can pass null for both.
float PE_ENTRY(GetTesselatorVisvalingamThresholdArea)(JNIEnv*, JClass)
{
    return Tesselator_GetVisvalingamThresholdArea();
}

// The value is handed to the Tesselator as it comes, with no range check at this level.
void PE_ENTRY(SetTesselatorVisvalingamThresholdArea)(JNIEnv*, JClass, float area)
{
    Tesselator_SetVisvalingamThresholdArea(area);
}

bool PE_ENTRY(GetTesselatorCloseWithMidPoint)(JNIEnv*, JClass)
{
    return Tesselator_GetCloseWithMidPoint();
}

// The Tesselator spells this setter MiddlePoint but its getter MidPoint; the entry points and
// public functions use MidPoint for both.
void PE_ENTRY(SetTesselatorCloseWithMidPoint)(JNIEnv*, JClass, bool midPoint)
{
    Tesselator_SetCloseWithMiddlePoint(midPoint);
}

float PE_ENTRY(GetTesselatorCloseRadiusFactor)(JNIEnv*, JClass)
{
    return Tesselator_GetCloseRadiusFactor();
}

void PE_ENTRY(SetTesselatorCloseRadiusFactor)(JNIEnv*, JClass, float factor)
{
    Tesselator_SetCloseRadiusFactor(factor);
}

float PE_ENTRY(GetTesselatorCloseMaxRadiusFactor)(JNIEnv*, JClass)
{
    return Tesselator_GetCloseMaxRadiusFactor();
}

// Setting this factor does not compare it with the close radius factor, so callers that need the
// two in a certain relation have to keep it themselves.
void PE_ENTRY(SetTesselatorCloseMaxRadiusFactor)(JNIEnv*, JClass, float factor)
{
    Tesselator_SetCloseMaxRadiusFactor(factor);
}

// The public functions go through the entry points instead of calling the Tesselator directly, so
// both kinds of caller share one path and a change made in an entry point reaches both.
float PEGetTesselatorVisvalingamThresholdArea(void)
{
    return PE_ENTRY(GetTesselatorVisvalingamThresholdArea)(nullptr, nullptr);
}

void PESetTesselatorVisvalingamThresholdArea(float area)
{
    PE_ENTRY(SetTesselatorVisvalingamThresholdArea)(nullptr, nullptr, area);
}

bool PEGetTesselatorCloseWithMidPoint(void)
{
    return PE_ENTRY(GetTesselatorCloseWithMidPoint)(nullptr, nullptr);
}

void PESetTesselatorCloseWithMidPoint(bool midPoint)
{
    PE_ENTRY(SetTesselatorCloseWithMidPoint)(nullptr, nullptr, midPoint);
}

float PEGetTesselatorCloseRadiusFactor(void)
{
    return PE_ENTRY(GetTesselatorCloseRadiusFactor)(nullptr, nullptr);
}

void PESetTesselatorCloseRadiusFactor(float factor)
{
    PE_ENTRY(SetTesselatorCloseRadiusFactor)(nullptr, nullptr, factor);
}

float PEGetTesselatorCloseMaxRadiusFactor(void)
{
    return PE_ENTRY(GetTesselatorCloseMaxRadiusFactor)(nullptr, nullptr);
}

void PESetTesselatorCloseMaxRadiusFactor(float factor)
{
    PE_ENTRY(SetTesselatorCloseMaxRadiusFactor)(nullptr, nullptr, factor);
}
