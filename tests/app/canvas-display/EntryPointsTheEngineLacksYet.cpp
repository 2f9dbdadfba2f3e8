// The canvas and its draw handler ask the engine about a floating sticker, a
// floating text and a fill animation; those entry points of the engine are
// not built yet. Until they are, this program answers as an engine holding
// none of them does (which is what these tests' documents hold). Each is
// weak: the engine's own definition replaces it as soon as it exists.
#include "PenolithEngine.h"

extern "C" {

__attribute__((weak)) bool PEStickerExists(void) { return false; }

__attribute__((weak)) void PESetStickerHomoteticScale(bool) {}

__attribute__((weak)) bool PETextExists(void) { return false; }

__attribute__((weak)) bool PEIsAnimating(void) { return false; }

__attribute__((weak)) void PEStopCurrentAnimation(void) {}

}
