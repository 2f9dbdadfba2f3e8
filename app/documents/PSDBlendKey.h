// PSDBlendKey: the writer's table of 28 PSD blend keys and the blend
// operation each one composites with.
//
// Index 0 "pass", 1 "norm", 2 "diss", 3 "dark", 4 "mul ", ... 27 "lum "
// (keys are four bytes, space padded). Keys without a matching operation of
// the merged composite ("lbrn", "vLit", "hMix", ...) composite as normal.
#pragma once

#include "documents/PSDComposite.h"

inline constexpr int kPSDBlendKeyCount = 28;

// Four bytes, not NUL-terminated; null outside 0-27.
const char* PSDBlendKey_Key(int index);
// Answers false outside 0-27 (the caller keeps its previous operation).
bool PSDBlendKey_Operation(int index, PSDBlendOperation* operation);
