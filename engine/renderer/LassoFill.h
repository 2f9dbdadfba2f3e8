// LassoFill: the fill of a lasso stroke at its end.
//
// A preset with `needsFilling` draws its stroke white into the render layer
// and keeps the stroke's points in `fillingPoints`. When the stroke ends,
// before its commit, the lasso fill closes that path (Tesselator_ClosePath),
// sends it to the filling handler ("onTesselationNeeded" "([F)V") and fills
// the paths the handler answers with (PETesselationHandlerReturn, from
// inside the call): tessellated white coverage in a document-size fill
// layer, path 0 optionally outlined with the renderer of an edge preset, up
// to three grains, composited into the render layer in lighten mode at the
// answer's opacity, so that the commit takes fill and stroke together.
//
// The answer's numbers are checked before use (Tesselator_AddShapes): a
// path count or path infos that do not fit the data refuse the whole
// answer (logged, nothing filled). A handler that never answers is logged
// and nothing is filled; the frame does not wait.
//
// Ownership: consumes the answer (paths, grain names and edge preset are
// released and cleared) and frees `fillingPoints`. Runs in the frame with
// the engine lock held, GL context current.
#pragma once

#include "runtime/Geometry.h"

struct JNIEnv;

// Runs the fill; adds what it drew to *frameRect (may be null) and to
// `curveArea`.
void DrawingRenderer_FillLasso(JNIEnv* env, Rect* frameRect);
