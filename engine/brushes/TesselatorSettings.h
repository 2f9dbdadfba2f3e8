// TesselatorSettings: the process-wide knobs of lasso closing and contour
// simplification.
//
// Read whenever a path is closed (TesselatorPath.h: the two radius factors
// and the midpoint choice) or a contour simplified (the area threshold).
// The host tunes them through the public settings functions, which forward
// here without the engine lock; the engine never resets them. Values are
// stored as given: a negative or non-finite factor makes the closing trim
// nothing, it never makes it fail.
#pragma once

// Share of the path's smaller bounding-box side that bounds the closing
// radius (initially 0.4).
extern float Tesselator_CloseMaxRadiusFactor;
// Share of the gap between the path's ends that bounds the closing radius
// (initially 1.0).
extern float Tesselator_CloseRadiusFactor;
// Close through the midpoint of the path's ends (initially false).
extern bool Tesselator_CloseWithMiddlePoint;
// Triangle area at or below which simplification drops a point (initially 50).
extern float Tesselator_VisvalingamThresholdArea;

// Each setter stores the value and answers it.
float Tesselator_GetCloseRadiusFactor();
float Tesselator_SetCloseRadiusFactor(float factor);
float Tesselator_GetCloseMaxRadiusFactor();
float Tesselator_SetCloseMaxRadiusFactor(float factor);
bool Tesselator_GetCloseWithMidPoint();
bool Tesselator_SetCloseWithMiddlePoint(bool flag);
float Tesselator_GetVisvalingamThresholdArea();
float Tesselator_SetVisvalingamThresholdArea(float area);
