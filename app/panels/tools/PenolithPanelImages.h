// PenolithPanelImages: the pictures of the panels' shared controls, drawn
// here rather than shipped, each once for the process:
//   "pnm20-slider"                the slider knob (16 x 16 points)
//   "pn20.eye.open", "pn20.eye.closed"
//                                 a layer's visibility (20 x 20)
//   "pn20.blending.normal", "pn20.blending.brighten", "pn20.blending.darken"
//                                 a layer's blend button (20 x 20)
//   "bt.lock.transparence.on", "bt.lock.transparence.off"
//                                 a layer's alpha lock (20 x 20)
//   "pn20.plus", "pn20.minus", "pn20.checkmark"
//                                 the colour palette's add and remove
//                                 buttons (20 x 20)
//   "pn20.close", "pn20.close.hover"
//                                 a palette's close button, and the same
//                                 under the pointer (20 x 20)
//   "Shadow"                      the dragged layer row's shadow (212 x 164)
//   "Color.Selected", "Color.Remove"
//                                 a palette swatch's selection and remove
//                                 overlays (40 x 41, white on transparent)
//   "color.eraser"                the eraser swatch's pattern (a 16 x 16
//                                 light checkerboard)
// Null for any other name.
//
// SetNamed replaces the picture kept under a name (pictures are immutable,
// so a changed shared picture is a new one under the old name). Borrowed:
// the pictures live for the process, until replaced. Main thread only.
#pragma once

#include "kit/Image.h"

#include <string>

kit::Image* PenolithPanelImages_Named(const std::string& name);
// Keeps `image` (retained; null removes the name's picture, which is drawn
// again when next asked for).
void PenolithPanelImages_SetNamed(const std::string& name, kit::Image* image);
