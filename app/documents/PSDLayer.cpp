/*
 * Copies a layer's four-byte blend key, adding no terminating NUL.
 */
#include "documents/PSDLayer.h"

#include "documents/PSDBlendKey.h"

#include <cstring>

void PSDLayer::getBlendModeString(char key[4]) const
{
    const char* known = PSDBlendKey_Key(blendMode);
    if (known)
        std::memcpy(key, known, 4);
}
