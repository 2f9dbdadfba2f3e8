// LayerBlank: the empty layers that layer operations build their results in.
//
// Adding, deleting (undo), merging, mirroring and duplicating all start from
// a new GL_RGBA layer of some size and background colour, erased so that it
// is empty, framed like the layer it stands beside. The caller owns the
// answer (Layer_Free, or hand it to `layers`). Engine thread, GL current.
#pragma once

struct Layer;

// A new erased layer; with normalBlend its blend factors are one and
// one-minus-source-alpha, else a new layer's. A null frame keeps the new
// layer's own. Answers null (logged) when the layer cannot be made.
Layer* LayerBlank_Make(const float backgroundColor[4], float width, float height, const float* frame,
                       bool normalBlend);
// A blank document-sized layer, transparent, blending one and
// one-minus-source-alpha, framed like layer 0 (the layer an add appends).
Layer* LayerBlank_MakeDocumentLayer(float width, float height);
