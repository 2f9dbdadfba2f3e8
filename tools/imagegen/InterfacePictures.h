// InterfacePictures: the small pictures of the interface that the window
// and the panels look up by name (images/<name>.png), painted in RGBA with
// straight alpha on a transparent square.
//
//   tip.NN.on / tip.NN.off   a brush size's button in the brush picker: a
//                            disc whose diameter grows with the size index
//                            NN (01 .. 12); "on" a filled disc, "off" its
//                            outline. Only the alpha matters: the picker
//                            tints every visible pixel black.
//   Import.Resize            the resize handle of a floating sticker: a
//                            white disc with a dark rim and a diagonal
//                            double arrow.
#pragma once

#include "imagegen/Raster.h"

// The size indexes that have tip button pictures.
constexpr int InterfacePictures_TipSizeCount = 12;

void InterfacePictures_PaintTipOn(Raster* raster, int sizeIndex);
void InterfacePictures_PaintTipOff(Raster* raster, int sizeIndex);
void InterfacePictures_PaintImportResize(Raster* raster);
