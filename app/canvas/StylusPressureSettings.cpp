/*
 * Keeps one set of pen pressure values for the process and refills it from the user defaults,
 * storing a fallback under each key that holds nothing.
 */
#include "canvas/StylusPressureSettings.h"

#include "foundation/UserDefaults.h"

const char* const StylusPressureMaximumKey = "PenolithInfoMaximumPressure";
const char* const StylusPressureMinimumKey = "PenolithInfoMinimumPressure";
const char* const StylusPressureGammaKey = "PenolithInfoPressureGamma";

namespace {

float StoredOrDefault(foundation::UserDefaults* defaults, const char* key, float fallback)
{
    // Presence is tested on the object, not the number, so a stored 0 counts as a value and is not
    // replaced by the fallback.
    if (defaults->ObjectForKey(key))
        return defaults->FloatForKey(key);
    defaults->SetFloatForKey(fallback, key);
    return fallback;
}

} // namespace

StylusPressureSettings* StylusPressureSettings_Shared()
{
    // Built at the first call and kept at one address.
    static StylusPressureSettings settings;
    return &settings;
}

void StylusPressureSettings_Load(foundation::UserDefaults* defaults)
{
    if (!defaults)
        return;
    StylusPressureSettings* settings = StylusPressureSettings_Shared();
    settings->maximumPressure = StoredOrDefault(defaults, StylusPressureMaximumKey, 70.0f);
    settings->minimumPressure = StoredOrDefault(defaults, StylusPressureMinimumKey, 10.0f);
    settings->pressureGamma = StoredOrDefault(defaults, StylusPressureGammaKey, 1.0f);
}
