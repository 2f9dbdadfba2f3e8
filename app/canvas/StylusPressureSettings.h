// StylusPressureSettings: the process-wide pen pressure mapping: the minimum
// and maximum pressure (percent) and the pressure gamma that the draw
// handler applies to pen pressure.
//
// The canvas loads them from the standard user defaults at every reset
// (StylusPressureSettings_Load); the stylus preferences set them. Each key
// is taken when it holds any value, otherwise the default is taken and
// written back under the key:
//   "PenolithInfoMaximumPressure"  default 70
//   "PenolithInfoMinimumPressure"  default 10
//   "PenolithInfoPressureGamma"    default 1
// Main thread only.
#pragma once

namespace foundation {
class UserDefaults;
}

extern const char* const StylusPressureMaximumKey; // "PenolithInfoMaximumPressure"
extern const char* const StylusPressureMinimumKey; // "PenolithInfoMinimumPressure"
extern const char* const StylusPressureGammaKey;   // "PenolithInfoPressureGamma"

struct StylusPressureSettings {
    float minimumPressure = 10.0f; // percent
    float maximumPressure = 70.0f; // percent
    float pressureGamma = 1.0f;
};

// The process's settings (borrowed, never null).
StylusPressureSettings* StylusPressureSettings_Shared();
// Reads the three keys (maximum, minimum, gamma, in this order) from
// `defaults` into the shared settings, writing the default of a missing key.
void StylusPressureSettings_Load(foundation::UserDefaults* defaults);
