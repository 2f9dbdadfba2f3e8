// BrushColorMixing: the brush's side of wet paint.
//
// A brush with colour mixing active (the module switch on, has colour mix,
// mix rate in above 0) carries a mixed colour: each pick-up
// (Brush_MixColor, every mix period stamps) reads the wet colour map under
// the stamp and blends it into the carried colour; each stamp's deposit
// (Brush_WriteColorMap) waits in the brush's 100-entry ring until mix write
// delay newer deposits are queued behind it, so the brush does not pick up
// the paint it has just laid; the ring is emptied into the map at the curve
// end. Delays outside 0 to 99 are bounded to that range, since the ring
// holds at most 99 pending deposits plus the new one.
//
// Positions given to Brush_MixColor are layer points (scaled here by the
// content scale); deposits take document pixels. Works on the brush
// record and the process-wide ColorMap; no allocation.
#pragma once

#include "runtime/Geometry.h"

struct Brush;

// Colour mixing active for this brush (switch, has colour mix, rate in > 0).
bool Brush_IsColorMixActive(Brush* brush);
// Curve start: the carried colour becomes the brush colour (white when
// mixing with transparency), counters and ring emptied.
void Brush_ResetColorMixing(Brush* brush);
void Brush_MixColor(Brush* brush, Point position);
void Brush_WriteColorMap(Brush* brush, const float colour[4], Point point, float size);
// Deposits every pending ring entry in order and empties the ring.
void Brush_FlushColorMap(Brush* brush);
// The bounded delay the ring uses.
int Brush_EffectiveMixWriteDelay(Brush* brush);
