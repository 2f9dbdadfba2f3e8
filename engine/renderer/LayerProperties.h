// LayerProperties: the settings a layer carries besides its pixels.
//
// A mirrored or duplicated layer is a new Layer object; it must look and
// behave like the one it copies, as the host's layer list (which keeps the
// hidden flag, opacity, blend mode and alpha lock per layer) expects. This
// copies every setting: opacity, blend factors, tint, hidden, compositing
// mode, alpha lock (both flags), background colour and image, the three
// grain slots and the grain power. Pixels, size, frame, the empty flag and
// the links to other layers (superlayer, alpha, auxiliary, mask) are not
// copied. Engine thread, GL current (images are shared by name).
#pragma once

struct Layer;

void LayerProperties_Copy(Layer* target, Layer* source);
