// Paper: what lies under the drawing: the paper layer's colour and image,
// the paper grains strokes use, and the grain images offered to strokes.
//
// PESetPaper (queued) sets layer 0's background colour and image and erases
// it to them, replaces the alpha and colour grain names (`paperAlphaGrain`,
// `paperColorGrain`, PresetLoading.h) and gives the render layer's grain
// slot 2 the one its grain mode follows; the current brush refreshes its
// paper grain; "onPaperSet" "()V" answers on the handler. Undoable, it
// first stacks one group: a redoable "layer#0#1" snapshot of the whole
// paper layer and a "paper" record of the previous settings. A colour that
// is not four floats is refused (logged) at the call.
//
// PESetPaperTextures (at once) replaces `paperTextures` with the names
// split at ':' (null clears it), resets `paperAngle` and gives the render
// layer's grain slot 1 one of them at random, none while the render layer
// is wet; PESetPaperAngle sets the angle of that slot.
//
// Ownership: the module owns the grain names and the name list it stores
// (freeing what it replaces); a queued paper change owns its string copies
// and one reference to its handler until its event ends. Engine thread,
// under the engine lock.
#pragma once

// Tells whoever follows the paper of a new paper (a change or its undo): the
// brushes' paper image, the render layer's grain slot 2 and the current
// brush's paper grain.
void DrawingRenderer_PaperChanged();

// Gives the render layer's grain slot 2 the paper grain its mode follows:
// the alpha grain in grain mode 0, the colour grain in modes 1 to 3; other
// modes keep their file. Nothing without a render layer.
void DrawingRenderer_FollowPaperGrain();
