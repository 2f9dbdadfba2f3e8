/*
 * Defines the stroke settings with the values they hold until a writer changes them.
 */
#include "renderer/StrokeSettings.h"

bool filterEnabled = true;
float speedZoomExponent = 0.5f;
float taperOutDistance = 0.0f;
bool needsFilling = false;
bool toolAsEraser = false;
Layer* brushTaperOutLayer = nullptr;
Layer* alphaBrushTaperOutLayer = nullptr;
