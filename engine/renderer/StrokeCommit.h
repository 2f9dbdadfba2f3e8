// StrokeCommit: where a finished stroke or tap goes, and moving wet paint
// onto the main layer.
//
// After the frame that ends a stroke or renders a tap, the stroke lies in the
// render layer. A dry render layer is applied onto the main layer at once. A
// wet render layer whose superlayer is the super layer (dual, eraser and
// alpha brushes) is merged into the super layer, and in wet mode 3 with edge
// darkening the darkening is queued right away. A wet render layer of the
// other renderers keeps the stroke while darkening is on, else it is
// applied. Engine thread, under the engine lock (the frame or the queue).
#pragma once

struct DrawingRendererEvent;

// The commit of the frame that finished a stroke or tap; flushedDry is the
// stroke's flushed-dry flag (the alpha layer is then erased for alpha modes
// above 1). Clears `touchEnded`, `tap`, `usePressure` and `usePencil`.
void DrawingRenderer_CommitStroke(bool flushedDry);
// Moves the render layer (and the wet paint of the super layer) onto the
// main layer, erases them and applies held-back dry settings. The event (or
// null when called directly) carries nothing.
void DrawingRenderer_ApplyStrokeToMainLayer(DrawingRendererEvent* event);
// Applies the preset's held-back compositing mode and opacity once the wet
// paint they waited for has dried.
void DrawingRenderer_RestoreDrySettings();
// Refreshes the copies of the alpha and super layers kept in `boundLayers`.
void DrawingRenderer_UpdateBoundLayers();
// Both darkening opacities above 0.
bool StrokeCommit_DarkenOn();
// Wet mode 3 over a main layer not alpha-locked on render.
bool StrokeCommit_DryAuto();
// The whole document in layer points.
struct Rect;
Rect StrokeCommit_WholeDocument();
// A random entry of a list of asset names, or null for a missing or empty
// list.
struct Array;
const char* StrokeCommit_RandomEntry(const Array* names);
// Sets the render layer's grain files for the next stroke and applies the
// held-back dry settings (after every apply and drying).
void StrokeCommit_PrepareNextStroke();

// The undo step of a commit: one group holding snapshots of the super layer,
// the alpha layer and the main layer (as asked) over `curveArea`. Layer
// snapshots are recorded by the undo records module; until it is present
// nothing is stacked (an empty group would be an undo step that does nothing).
void StrokeCommit_RecordUndo(bool stackSuperLayer, bool stackAlphaLayer, bool stackMainLayer);
