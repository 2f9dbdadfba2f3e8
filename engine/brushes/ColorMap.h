// ColorMap: the process-wide memory of wet paint.
//
// A grid of float RGBA cells over the document, one cell per `scale` x
// `scale` document pixels (the engine always uses ColorMap_DefaultScale),
// row-major: cell (x, y) at (x + width * y) * 4. A cell whose red is below 0
// holds no paint; initialising and clearing write -1 everywhere. Brushes
// with colour mixing read it (ColorMap_GetColor) and deposit into it
// (ColorMap_BlendColor); the drawing renderer empties it when layer contents
// change under the paint and clears it when the paint dries. A second
// buffer, the stack copy, is the snapshot undo records copy from.
//
// Ownership: the module owns both buffers, from the first ColorMap_Init to
// ColorMap_DeInit. Before the first initialisation (or when memory ran out)
// the map has no cells: reads answer an empty cell, deposits and copies do
// nothing. Copies between the map and caller buffers check their rectangle
// against the map and refuse (logged) one that does not fit.
//
// Not synchronised: every call runs on the engine thread under the engine
// lock.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

constexpr float ColorMap_DefaultScale = 4.0f;

// (Re)creates the map for a document size: size / scale cells, all empty,
// clean; the buffers are kept when the cell size is unchanged.
void ColorMap_Init(Point size, float scale);
void ColorMap_DeInit();
// Empties every cell of the live map; clean.
void ColorMap_Clear();

// The cell under a point in document pixels, clamped to the edge cells;
// (-1, -1, -1, -1) when the map has no cells.
void ColorMap_GetColor(Point point, float colour[4]);
// Deposits paint over a disc (or box) of diameter `size` document pixels.
// type 1 multiplies, type 2 is a colour-weighted over, others follow the
// mask (0 disc over, 1 box alpha only, 2 box colour only).
void ColorMap_BlendColor(Point point, float size, const float colour[4], int32_t type);

bool ColorMap_IsClean();
void ColorMap_SetClean(bool clean);
int32_t ColorMap_GetMask();
void ColorMap_SetMask(int32_t mask);
int32_t ColorMap_GetWidth();
int32_t ColorMap_GetHeight();
float ColorMap_GetScale();

// Copies the live map and its clean flag into the stack copy.
void ColorMap_StoreStackTemp();
bool ColorMap_IsStackTempClean();
// w x h cells from column x, row y of the stack copy into `out` (4 floats a
// cell, row after row). Answers false (logged) for a rectangle outside.
bool ColorMap_GetTempStackBytes(int32_t x, int32_t y, int32_t w, int32_t h, float* out);
// The same from `in` into the live map.
bool ColorMap_SetBytes(int32_t x, int32_t y, int32_t w, int32_t h, const float* in);
// The live map as width x height x 4 bytes: each component becomes the low
// 8 bits of the whole part of value * 255 (an empty cell's -1 gives 1).
void ColorMap_CopyBytes(uint8_t* out);
// Writes the map as "Colormap.png" (debugging aid); nothing without cells.
void ColorMap_Dump();
