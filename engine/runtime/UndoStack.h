// UndoStack: the engine's generic undo manager of named elements.
//
// An element is a name plus four functions supplied by whoever stacks it:
// prepare (runs once when stacked and answers the element's data pointer),
// undo, redo and unstack (runs once when the element is dropped for good and
// frees the data). Any of them may be null. The stack keeps an undo list
// (oldest first, last undone next) and a redo list (last redone next);
// stacking a new element drops the whole redo list, and a positive limit
// drops the oldest element when the undo list is full.
//
// Groups nest: while a group is open, every operation (stack, undo, redo,
// can-undo, can-redo) acts on the innermost open group. Closing it stacks the
// group, as one element named "group#%p" (the group stack's address), into
// the level that held it; undoing a group undoes its elements newest first,
// redoing redoes them oldest first.
//
// Reports: every stack, undo, redo and unstack of an element at any level,
// groups and the elements inside them alike, is reported through the stack's
// report hook with the event name ("onUndoStackStackEvent",
// "onUndoStackUndoEvent", "onUndoStackRedoEvent", "onUndoStackUnstackEvent")
// and the element's name, so the application can mirror the history. The
// engine's hook forwards to the application's undo-stack handler; tests give
// one that records the sequence. A stack without a hook reports nothing.
//
// Ownership: the stack owns its elements and their name copies; an element's
// data belongs to the element's functions (freed by its unstack). A closed
// group element owns its group stack. `UndoStack_Free` drops (and reports)
// everything first.
//
// Serials: every stacked element gets a serial number unique for the
// process's life, so a caller can tell later whether the element it stacked
// is still the one on top (an address could be reused after a drop).
//
// Change hook: an optional function the root stack calls at the start of
// every stack, group open and group close, before it changes anything, so
// that its owner can settle pending work first (the engine commits a
// floating sticker there). It may undo on the same stack.
//
// Not synchronised: every call runs under the engine lock.
#pragma once

#include <cstdint>

struct Array;
struct UndoStack;

extern const char* const UndoStackStackEvent;   // "onUndoStackStackEvent"
extern const char* const UndoStackUndoEvent;    // "onUndoStackUndoEvent"
extern const char* const UndoStackRedoEvent;    // "onUndoStackRedoEvent"
extern const char* const UndoStackUnstackEvent; // "onUndoStackUnstackEvent"

// Built on the caller's stack for one call, never kept.
struct UndoStackCallbackArgs {
    UndoStack* stack;  // the level whose list holds the element
    const char* name;  // the element's name
    void** data;       // the element's data field (read or replace); null for prepare
};

using UndoStackPrepareFunction = void* (*)(const UndoStackCallbackArgs* arguments);
using UndoStackFunction = void (*)(const UndoStackCallbackArgs* arguments);

// Where a stack reports its changes: report(context, event, name). Both
// strings are borrowed for the call.
struct UndoStackReportHook {
    void (*report)(void* context, const char* event, const char* name);
    void* context;
};

struct UndoStackElement {
    char* name; // own copy
    UndoStackFunction undo;
    UndoStackFunction redo;
    UndoStackFunction unstack;
    void* data;
    uint64_t serial; // unique for the process's life, from 1
};

// Called with the root stack before a stack, group open or group close.
struct UndoStackChangeHook {
    void (*willChange)(void* context, UndoStack* stack);
    void* context;
};

struct UndoStack {
    int32_t limit;        // maximum undo list length; -1 for none
    Array* undoList;      // UndoStackElement*, oldest first
    Array* redoList;      // UndoStackElement*, in the order undone
    UndoStack* openGroup; // group open at this level, or null
    UndoStackReportHook reportHook;
    UndoStackChangeHook changeHook; // only the root's is called
};

// limit: -1 for no limit or a positive number of elements. Allocates as the
// containers do (running out of memory ends the process).
UndoStack* UndoStack_Create(int32_t limit);
// Drops everything (each drop reported), then frees the stack; null does
// nothing.
void UndoStack_Free(UndoStack* stack);
// Sets where this stack and the groups open in it report; groups opened
// later take the hook of the level they open in. Set it before stacking.
void UndoStack_SetReportHook(UndoStack* stack, UndoStackReportHook hook);

// Sets the root's change hook ({null, null} removes it).
void UndoStack_SetChangeHook(UndoStack* stack, UndoStackChangeHook hook);
// The serial of the last undo element of the innermost open level; 0 when
// that level has none.
uint64_t UndoStack_TopSerial(const UndoStack* stack);

// Stacks a new element at the innermost open level: drops the redo list,
// drops the oldest element at the limit, runs prepare, reports, appends.
void UndoStack_Stack(UndoStack* stack, const char* name, UndoStackPrepareFunction prepare, UndoStackFunction undo,
                     UndoStackFunction redo, UndoStackFunction unstack);
void UndoStack_Undo(UndoStack* stack);
void UndoStack_Redo(UndoStack* stack);
// Answer for the innermost open level.
bool UndoStack_CanUndo(const UndoStack* stack);
bool UndoStack_CanRedo(const UndoStack* stack);
// Opens an unlimited group inside the innermost open level; reports nothing.
void UndoStack_OpenGroup(UndoStack* stack);
// Closes the innermost open group and stacks it as one element; nothing when
// no group is open.
void UndoStack_CloseGroup(UndoStack* stack);
// Drops the open groups (their elements reported, no group element), then
// every undo element oldest first, then every redo element.
void UndoStack_UnstackAll(UndoStack* stack);
