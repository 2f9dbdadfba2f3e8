// TargetQuad: one pass of a program over a whole layer, the way the image
// passes (blur, edge darkening, clipping) draw.
//
// The quad covers the target's framebuffer in normalised coordinates with
// identity matrices (restored afterwards) and blend (ONE, ZERO); unit 0
// samples the first texture with coordinates (0, 0) .. (1, 1), unit 1 the
// second one when coordinates are given for it. The program's colour units
// are the caller's to set. Engine thread, GL context current; borrows all.
#pragma once

#include <epoxy/gl.h>

struct Layer;
struct Shader;

// Texture coordinates of the whole quad, (0, 0) at the bottom left.
extern const float TargetQuad_Coordinates[8];

// Binds target and draws the quad with shader (made current).
void TargetQuad_Draw(Shader* shader, Layer* target, GLuint texture0, GLuint texture1, const float* coordinates1);
// Sets colour unit `unit` of shader to (r, g, b, a).
void TargetQuad_SetColor(Shader* shader, float r, float g, float b, float a, int unit);
