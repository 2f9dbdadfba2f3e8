// BrushStamping: how a Brush turns stroke segments and taps into stamps.
//
// The renderer slots 0 to 4 of a Brush: BeginCurve, RenderLine (walks a
// segment at a fixed spacing, carrying the distance past the last stamp
// into the next segment), Flush (draws what is batched; a lone stamp is
// held back so that a stroke of fewer than two stamps becomes a tap),
// RenderTap and EndCurve. Each stamp is one textured quad with its jitters,
// pen tilt and orientation; quads are batched 64 per draw call into the
// framebuffer that is bound, through the brush's shader (the tap shader for
// taps). A blend function of GL_MAX draws each batch twice: the alpha with
// GL_MAX, then the colour added.
//
// A spacing that is not positive (flow 0, or squash 0 across the stamp)
// cannot advance the walk: such a segment places no stamp. Taps with more
// than 64 positions are drawn in several batches.
//
// Module state (shared by every brush; no allocation while stamping): two
// vertex buffer sets of 64 quads (set 1 serves a dual brush's alpha pass),
// the grain coordinates, the constant tip coordinates and index table, the
// grain colour and the position handler. The handler answers the stamp
// positions for one position (several for symmetry copies); its list and
// the points in it belong to the handler, valid until its next call.
//
// Wet pick-up and deposits: BrushColorMixing.h. GL thread only, under the
// engine lock; the caller binds the target framebuffer and sets the
// projection.
#pragma once

#include "brushes/Renderer.h"
#include "runtime/Geometry.h"

#include <cstdint>

struct Array;
struct Brush;

enum { BrushStamping_BatchQuads = 64 };

void Brush_BeginCurve(Renderer* brush);
void Brush_RenderLine(const RendererLineArguments* arguments);
bool Brush_Flush(const RendererFlushArguments* arguments);
void Brush_RenderTap(const RendererTapArguments* arguments);
void Brush_EndCurve(Renderer* brush);

// Draw-call helpers: set-up once per batch sequence (nothing while already
// in render), one batch of `count` indices, and the end of the sequence.
void Brush_WillRender(Brush* brush, bool tap);
void Brush_DrawElements(Brush* brush, int32_t count);
void Brush_DidRender(Brush* brush);

// width = 0.25 width + 0.75 ((1 - x) width start + x width target).
void Brush_AnimateBrushWidth(Brush* brush, float fraction);
// Writes the brush colour's red, green and blue into every vertex of the
// current colour buffer (alpha untouched).
void Brush_NotifyColorChange(Brush* brush);

// The position handler: null draws each stamp at its own position only.
using BrushPositionHandler = Array* (*)(Point* position);
void Brush_SetHandler(BrushPositionHandler handler);
BrushPositionHandler Brush_GetHandler();

// Unit 1 selects buffer set 1, any other value set 0; GetUnit answers 1
// while set 1 is current.
void Brush_SetUnit(int32_t unit);
int32_t Brush_GetUnit();

// Read access to the current set's buffers, for wrapping renderers and
// tests: positions (2 floats a vertex), colours (4), texture-blend colours
// (4), the grain coordinates (2) and the index table.
const float* Brush_GetVertexPositions();
const float* Brush_GetVertexColors();
const float* Brush_GetGrainCoordinates();
const uint8_t* Brush_GetIndexTable();
