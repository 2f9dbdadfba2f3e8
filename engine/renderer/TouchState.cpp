/*
 * Defines the pen and touch values shared by the engine, all initially zero.
 */
#include "renderer/TouchState.h"

int64_t timestamp = 0;
bool usePressure = false;
float pressure = 0.0f;
bool usePencil = false;
float altitudeAngle = 0.0f;
Point azimuthVector = {0.0f, 0.0f};
