// The canvas asks the engine about a floating sticker at every modifier
// change; the engine's sticker entry points are not built yet. Until they
// are, this program answers as an engine without a sticker does. Both are
// weak: the engine's own definitions replace them as soon as they exist.
#include "PenolithEngine.h"

extern "C" {

__attribute__((weak)) bool PEStickerExists(void) { return false; }

__attribute__((weak)) void PESetStickerHomoteticScale(bool) {}

}
