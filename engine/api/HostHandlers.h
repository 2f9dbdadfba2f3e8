// HostHandlers: the handler objects the host registers once.
//
// `undoStackHandler` (PESetUndoStackHandler) hears every stack, undo, redo
// and unstack of the engine undo stack; `fillingHandler`
// (PESetFillingHandler) is asked for lasso outlines; `brushHandler`
// (PESetBrushHandler) may move each dab; `recordHandler` receives the stroke
// record stream while recording.
//
// Ownership: each slot holds one reference to its handler. Setting a slot
// retains the new handler and releases the one it replaces; null clears it.
// A new surface keeps them. Handlers that come with a single request are not
// kept here: the request's argument record retains them until its queued
// work is done.
#pragma once

#include "runtime/HostBridge.h"
#include "runtime/UndoStack.h"

extern HostObject undoStackHandler;
extern HostObject fillingHandler;
extern HostObject brushHandler;
extern HostObject recordHandler;

// Retains handler (may be null) into *slot and releases what the slot held.
void HostHandlers_Replace(HostObject* slot, HostObject handler);

// The hook the engine undo stack reports through: sends the event's method
// ("onUndoStackStackEvent" and the others, "([B)V") to `undoStackHandler`
// with the record's name as bytes, its terminating NUL counted. A handler
// lacking the method logs "No method \"<event>\" found...\n".
UndoStackReportHook HostHandlers_UndoStackReportHook();

// True while an undo-stack report is being sent. The undo stack that sent
// it is still at work on itself when the host's method returns, so a
// surface creation made from inside the method must not free it then.
bool HostHandlers_IsReportingUndo();
