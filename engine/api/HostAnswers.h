// HostAnswers: what the host answers from inside a callback, and the two
// semaphores the answers signal.
//
// Fill answer (PETesselationHandlerReturn, PEFillingHandlerReturn, to the
// filling handler's "onTesselationNeeded"): the flags, the tessellated paths
// (`tesselationPathsPoints`: float pairs x, y; `tesselationPathsInfo`: one
// {int64 first point, int64 point count} per path), the fill settings and up
// to three grain slots; then `fillingSemaphore` is signalled. Record answer
// (PERecordHandlerReturn, to "onRecordNeeded"): `recordUserData`, then
// `recordSemaphore`. Brush answer (PEBrushHandlerReturn, to
// "onRenderAtPoint"): `brushPositionData`, float pairs in screen points; no
// semaphore.
//
// Ownership: host data kept here is retained and released when replaced or
// cleared; strings are engine copies (String_Copy), freed the same way. The
// consumer (the lasso fill, the recorder) takes what it uses and clears the
// slot. A new answer replaces the previous one without leaking it.
//
// The answer functions take the engine lock. Inside a callback that is the
// lock the asking thread already holds (it is recursive); an answer that
// comes late, from another thread, waits until the engine has finished with
// the slot it would replace instead of releasing data that is being read.
#pragma once

#include "runtime/HostData.h"

#include <cstdint>

struct Semaphore;

constexpr int32_t FillingGrainSlots = 3;

extern HostData fillingData;
extern HostData fillingEdgePoints;
extern bool fillingWillErase;
extern bool fillingAlphaLocked;
extern float fillingOpacity;
extern float fillingAngle;
extern float fillingScale;                              // [1.0]
extern char* fillingEdgePreset;                         // owned copy or null
extern char* fillingGrains[FillingGrainSlots];          // owned copies or null
extern float fillingGrainFactors[FillingGrainSlots];    // [1.0, 1.0, 1.0]
extern int32_t fillingGrainModes[FillingGrainSlots];    // [0, 0, 0]
extern int32_t tesselationPathCount;
extern HostData tesselationPathsPoints;
extern HostData tesselationPathsInfo;

extern HostData brushPositionData;
extern HostData recordUserData;

// Created once, count 0, on first use; never freed.
Semaphore* HostAnswers_FillingSemaphore();
Semaphore* HostAnswers_RecordSemaphore();

// Releases and clears the tessellated paths (count 0).
void HostAnswers_ClearTesselation();
// Frees and clears the edge preset and the three grain names.
void HostAnswers_ClearFillingNames();
// Releases and clears `fillingData`.
void HostAnswers_ClearFillingData();
// Releases and clears `brushPositionData`, `recordUserData`.
void HostAnswers_ClearBrushPositions();
void HostAnswers_ClearRecordUserData();
