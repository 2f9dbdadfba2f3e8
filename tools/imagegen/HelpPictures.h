// HelpPictures: the pictures at the top of the help pages, one per page id,
// looked up by the page id as images/<page id>.png: small flat
// illustrations on a warm paper ground (opaque RGBA), drawn from a few
// shapes: strokes along curves, discs, rings, dashed outlines, grids, dot
// patterns and soft washes.
#pragma once

#include "imagegen/Raster.h"

constexpr int HelpPictures_Width = 300;
constexpr int HelpPictures_Height = 220;
constexpr int HelpPictures_Count = 24;

// The page id of picture `index` (0 .. HelpPictures_Count - 1), "" outside.
const char* HelpPictures_PageId(int index);
void HelpPictures_Paint(Raster* raster, int index);
