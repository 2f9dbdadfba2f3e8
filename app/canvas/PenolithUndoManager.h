// PenolithUndoManager: the document window's undo manager. It keeps no
// history of its own: the drawing's undo stack lives in the engine, and undo
// and redo are forwarded to it, then the canvas, the document's change count
// and the delayed drying are brought up to date.
//
// Undo (redo the same with PERedo and the change-redone kind):
//   1. the canvas back to the draw mode (refused while a handler is busy);
//   2. the wrapper's pending drying cancelled;
//   3. PEUndo (queued in the engine);
//   4. the canvas marked as needing display;
//   5. the canvas's markDocumentDirty: a synchronous draw in which the engine
//      undoes and reports the records to the wrapper, then the document
//      window learns of the change (a change-done update);
//   6. the current document's change count: change undone (1) / redone (5);
//   7. the drying scheduled again.
// Without a canvas the canvas steps do nothing and the engine runs the step
// at its next frame.
//
// Ownership: the canvas and the wrapper are borrowed (the window controller
// that owns the manager clears the canvas before it goes); the change-count
// handler is kept. Main thread only.
#pragma once

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"

#include <functional>

// The platform's change kinds a document's change count is updated with.
constexpr int PenolithChangeDone = 0;
constexpr int PenolithChangeUndone = 1;
constexpr int PenolithChangeRedone = 5;

// Sends the current document `updateChangeCount:` with the kind; nothing
// when there is no current document.
using PenolithChangeCountHandler = std::function<void(int kind)>;

class PenolithUndoManager {
public:
    // `wrapper` borrowed (the process's wrapper when null).
    explicit PenolithUndoManager(PenolithEngineWrapper* wrapper = nullptr);

    PenolithEngineWrapperCanvas* view() const { return canvas; }
    void setView(PenolithEngineWrapperCanvas* view) { canvas = view; }
    void setChangeCountHandler(PenolithChangeCountHandler handler) { changeCount = std::move(handler); }

    // Logged, then the engine's answer: NO during a stroke, a sticker or a
    // text touch.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

private:
    void step(bool undoing);

    PenolithEngineWrapper* wrapper;
    PenolithEngineWrapperCanvas* canvas = nullptr;
    PenolithChangeCountHandler changeCount;
};
