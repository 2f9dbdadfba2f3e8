/*
 * Gives the shared speed variable its single definition and storage.
 */
#include "brushes/BrushSpeed.h"

float Brush_Speed = 0.0f;
