// StickerCommit: landing the floating sticker in the document.
//
// Committing draws the sticker into the main layer, composited normally
// over it (pixel exact while it was never scaled or rotated), and releases
// it. A sticker that was lifted or cut and never really moved can cancel
// instead: the creation's own layer snapshot is undone, which gives the
// layer its pixels back exactly.
//
// The cancel undoes that record only while it is on top of the undo stack
// (its serial, UndoStack.h). To keep it there, every change of the undo
// stack commits a floating sticker first (the change hook installed on the
// engine's stack): no other record is ever stacked above a floating
// sticker's. Should the record be gone all the same (the undo stack was
// disabled or rebuilt), the commit draws the sticker instead, which puts the
// unmoved pixels back where they were.
//
// Every operation that changes a layer's pixels calls
// DrawingRenderer_ApplyStickerIfExists first. Inside the frame, engine lock
// held.
#pragma once

#include "runtime/UndoStack.h"

// Remembers the record a creation has just stacked as the one a cancel may
// undo: the top of the undo stack when it changed since `serialBefore`
// (UndoStack_TopSerial before stacking), none otherwise.
void DrawingRenderer_StickerRecordStacked(uint64_t serialBefore);
// The serial of the undo stack's top now (0 without a stack).
uint64_t DrawingRenderer_UndoTopSerial();

// Draws the sticker into the main layer (stack: after a layer snapshot of
// it) and keeps it floating; a cancellable one is cancelled instead and
// cannot cancel afterwards. Answers true when it cancelled.
bool DrawingRenderer_DrawStickerIfExists(bool stack);
// Commits and releases a floating sticker. Answers true when the commit was
// a cancel (the creation's record was undone): an undo asked for by the
// host then has been done.
bool DrawingRenderer_ApplyStickerIfExists();
// undoFirst: undoes the cut first (only the sticker's own record, or, with
// no sticker, the last record) so that the source keeps its pixels; then
// adds a document-sized layer with its undo record, makes it the main
// layer and commits the sticker onto it.
void DrawingRenderer_ApplyStickerOnNewLayerNow(bool undoFirst);

// The hook the engine's undo stack calls before it changes.
UndoStackChangeHook DrawingRenderer_StickerChangeHook();
