// InterfacePictures: the small pictures of the interface that the window
// and the panels look up by name (images/<name>.png), painted in RGBA with
// straight alpha on a transparent square.
//
//   tip.NN.on / tip.NN.off   a brush size's button in the brush picker: a
//                            disc whose diameter grows with the size index
//                            NN (01 .. 12); "on" a filled disc, "off" its
//                            outline. Only the alpha matters: the picker
//                            tints every visible pixel black.
//   pnm20.tip.selected       the background of the selected brush size's
//                            button: a light grey rounded square filling
//                            the button.
//   Import.Resize            the resize handle of a floating sticker: a
//                            white disc with a dark rim and a diagonal
//                            double arrow.
//   <tool>.off.flat /        a tool palette button: a dark glyph of the
//   <tool>.on.flat           tool (a stroke of its width and softness, an
//                            eraser's block, a smudge's blob, a fill's
//                            drop, a text's T, a cutter's dashed loop) on
//                            a transparent ground; "on" adds a light
//                            rounded plate behind it.
#pragma once

#include "imagegen/Raster.h"

// The size indexes that have tip button pictures.
constexpr int InterfacePictures_TipSizeCount = 12;

void InterfacePictures_PaintTipOn(Raster* raster, int sizeIndex);
void InterfacePictures_PaintTipOff(Raster* raster, int sizeIndex);
void InterfacePictures_PaintImportResize(Raster* raster);
void InterfacePictures_PaintTipSelected(Raster* raster);

// The tools that have button pictures, in a fixed order.
constexpr int InterfacePictures_ToolCount = 15;
// The tool name of entry `index` (0 .. InterfacePictures_ToolCount - 1).
const char* InterfacePictures_ToolName(int index);
void InterfacePictures_PaintToolButton(Raster* raster, int toolIndex, bool selected);
