// LayerReplica: a new layer holding a copy of another layer's pixels, plain
// or mirrored, with all of its settings (LayerProperties.h).
//
// Mirroring and duplicating both render the source, with a plain copy blend
// at full opacity and nearest sampling, into a blank layer of its size,
// background colour and frame; the mirror draws the quad reversed along one
// axis (so its winding flips and front faces are culled instead). The
// source keeps its pixels and settings. The caller owns the answer.
// Engine thread, GL current.
#pragma once

struct Layer;

enum class LayerReplicaMirror {
    None,
    Horizontal, // left to right
    Vertical,   // top to bottom
};

// Answers null (logged) when the new layer cannot be made.
Layer* LayerReplica_Make(Layer* source, LayerReplicaMirror mirror);
