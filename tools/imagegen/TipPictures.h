// TipPictures: the brush picker's picture of each tool's tip at each size,
// named by the preset files' "tipImage" ("tip.pencil.02" gives
// images/tip.pencil.02.on.png and images/tip.pencil.02.off.png).
//
// A picture is the tip's own shape and texture (graphite specks, wax,
// chalk, a soft spray, a felt chisel...) drawn black on a transparent
// 32 x 32 square, as large as the size is among the tool's sizes; the "off"
// picture is the same, fainter. The picker tints both.
#pragma once

#include "imagegen/ImageCatalogue.h"

#include <vector>

void TipPictures_AppendEntries(std::vector<ImageCatalogueEntry>* entries);
