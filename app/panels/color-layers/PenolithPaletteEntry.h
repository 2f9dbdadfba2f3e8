// PenolithPaletteEntry: the colour palette's entries and their stored form.
//
// An entry is a PaletteColor (documents/PaletteColor.h): red, green and blue
// 0..255, an opaque sRGB colour. Stored (user defaults, the factory property
// list) an entry is an array of three integer numbers [red, green, blue].
//
//   Color           red/255, green/255, blue/255, alpha 1
//   FromColor       each of red, green and blue times 255, rounded half away
//                   from zero and limited to 0..255 (alpha is dropped)
//   ListFromArray   reads stored entries: only the first three numbers of
//                   each are read, each as an integer (a real is truncated),
//                   and limited to 0..255; an element that is not an array
//                   starting with three numbers is skipped and the skip
//                   logged. A null array gives an empty list.
//   ArrayFromList   the stored form (new array, owned by the caller)
// Pure functions apart from the log line; any thread.
#pragma once

#include "documents/PaletteColor.h"

#include "foundation/Array.h"
#include "foundation/Ref.h"
#include "kit/Color.h"

#include <vector>

kit::Color PenolithPaletteEntry_Color(PaletteColor entry);
PaletteColor PenolithPaletteEntry_FromColor(kit::Color color);
std::vector<PaletteColor> PenolithPaletteEntry_ListFromArray(const foundation::Array* array);
foundation::Ref<foundation::Array> PenolithPaletteEntry_ArrayFromList(const std::vector<PaletteColor>& list);
