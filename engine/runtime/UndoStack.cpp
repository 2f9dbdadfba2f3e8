/*
 * Keeps undo and redo lists of named elements, each with functions that undo, redo and discard it.
 * Stacking discards the redo list and appends a new element; undo and redo run a function and move
 * the last element to the other list. An open group is itself a stack that receives these calls
 * until it closes and becomes a single element of the level above. The change hook runs before
 * stacking and before a group opens or closes, but not before undo or redo.
 */
#include "runtime/UndoStack.h"

#include "runtime/Array.h"
#include "runtime/String.h"

#include <cstdio>

const char* const UndoStackStackEvent = "onUndoStackStackEvent";
const char* const UndoStackUndoEvent = "onUndoStackUndoEvent";
const char* const UndoStackRedoEvent = "onUndoStackRedoEvent";
const char* const UndoStackUnstackEvent = "onUndoStackUnstackEvent";

namespace {

// Used both to print a group's address into its element name and to read it back, so the two uses
// must keep the same format.
const char* const GroupNameFormat = "group#%p";

// Shared by all stacks and raised before use, so the first serial is 1 and 0 is left to mean that
// there is nothing to undo.
uint64_t lastSerial = 0;

// Lets the owner settle its pending work before the stack changes; a hook
// that is running is not called again.
void WillChange(UndoStack* stack)
{
    // Static, hence shared by all stacks: while one stack's hook runs, a change to another stack
    // does not call that one's hook either.
    static bool running = false;
    if (!stack->changeHook.willChange || running)
        return;
    running = true;
    stack->changeHook.willChange(stack->changeHook.context, stack);
    running = false;
}

void Report(const UndoStack* stack, const char* event, const char* name)
{
    if (stack->reportHook.report)
        stack->reportHook.report(stack->reportHook.context, event, name);
}

// The stack the next operation acts on: the innermost open group, or stack.
UndoStack* InnermostLevel(UndoStack* stack)
{
    // After two opens the chain is stack, group, inner group, and the inner group is answered.
    while (stack->openGroup)
        stack = stack->openGroup;
    return stack;
}

const UndoStack* InnermostLevel(const UndoStack* stack)
{
    // The cast only lets both versions share one walk; nothing is written through it.
    return InnermostLevel(const_cast<UndoStack*>(stack));
}

// The unstack function and the report still need the name, so it is freed after both. Taking the
// element out of its list is left to the caller.
void UndoStack_UnstackElement(UndoStack* stack, UndoStackElement* element)
{
    if (element->unstack) {
        UndoStackCallbackArgs arguments = {stack, element->name, &element->data};
        element->unstack(&arguments);
    }
    Report(stack, UndoStackUnstackEvent, element->name);
    String_Free(element->name);
    delete element;
}

// Elements are freed while the list still holds their pointers, and the list is emptied only after
// the walk. An unstack function must therefore not use the list being discarded.
void UndoStack_UnstackAllElements(UndoStack* stack, Array* list)
{
    for (ArrayIterator i = Array_Iterator(list); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        UndoStack_UnstackElement(stack, static_cast<UndoStackElement*>(ArrayIterator_GetData(i)));
    Array_RemoveAll(list);
}

// Moves the last element of from to the end of to, running its function
// first and reporting it.
void MoveLast(UndoStack* stack, Array* from, Array* to, bool undoing)
{
    // Read before the function runs and used as an index after it, so the function must not change
    // this list.
    uint32_t length = Array_Length(from);
    if (length == 0)
        return;
    auto* element = static_cast<UndoStackElement*>(Array_Last(from));
    UndoStackFunction function = undoing ? element->undo : element->redo;
    if (function) {
        UndoStackCallbackArgs arguments = {stack, element->name, &element->data};
        function(&arguments);
    }
    Report(stack, undoing ? UndoStackUndoEvent : UndoStackRedoEvent, element->name);
    // The element moves only after its function and report, so code called from them still sees it
    // in from. With undo list A, B, one undo leaves A there and puts B last in the redo list,
    // where redo takes it first.
    Array_Remove(from, length - 1);
    Array_AddLast(to, element);
}

// The four functions of a closed group element; its data is the group stack.
void* UndoStack_PrepareGroup(const UndoStackCallbackArgs* arguments)
{
    void* group = nullptr;
    // A prepare function receives only the stack and a name, so the group's address travels as
    // text and is parsed back here. The result becomes the element's data.
    if (std::sscanf(arguments->name, GroupNameFormat, &group) != 1)
        return nullptr;
    return group;
}

void UndoStack_UndoGroup(const UndoStackCallbackArgs* arguments)
{
    auto* group = static_cast<UndoStack*>(*arguments->data);
    // Each pass moves one element to the group's redo list, newest first, until none is left. A
    // group nested inside is one element here and unwinds through this same function.
    while (group && UndoStack_CanUndo(group))
        UndoStack_Undo(group);
}

void UndoStack_RedoGroup(const UndoStackCallbackArgs* arguments)
{
    auto* group = static_cast<UndoStack*>(*arguments->data);
    while (group && UndoStack_CanRedo(group))
        UndoStack_Redo(group);
}

void UndoStack_UnstackGroup(const UndoStackCallbackArgs* arguments)
{
    // Freeing the group unstacks the elements in both its lists, including nested groups, so one
    // discarded element releases the whole tree.
    UndoStack_Free(static_cast<UndoStack*>(*arguments->data));
    *arguments->data = nullptr;
}

} // namespace

UndoStack* UndoStack_Create(int32_t limit)
{
    return new UndoStack{limit, Array_Alloc(), Array_Alloc(), nullptr, UndoStackReportHook{nullptr, nullptr},
                         UndoStackChangeHook{nullptr, nullptr}};
}

void UndoStack_Free(UndoStack* stack)
{
    if (!stack)
        return;
    UndoStack_UnstackAll(stack);
    Array_Free(stack->undoList);
    Array_Free(stack->redoList);
    delete stack;
}

void UndoStack_SetReportHook(UndoStack* stack, UndoStackReportHook hook)
{
    // Reaches the groups now open. Groups already closed keep the hook they had, since they are
    // held as element data.
    for (UndoStack* level = stack; level; level = level->openGroup)
        level->reportHook = hook;
}

void UndoStack_Stack(UndoStack* stack, const char* name, UndoStackPrepareFunction prepare, UndoStackFunction undo,
                     UndoStackFunction redo, UndoStackFunction unstack)
{
    // Must run before the level is looked up, because the hook may itself stack elements or open
    // and close groups.
    WillChange(stack);
    UndoStack* level = InnermostLevel(stack);
    // A new element ends every redo branch.
    UndoStack_UnstackAllElements(level, level->redoList);
    // Limits of 0 or below other than -1 are not supported; they act as none.
    if (level->limit > 0 && Array_Length(level->undoList) >= static_cast<uint32_t>(level->limit)) {
        // The oldest element makes room: with limit 3 and 3 elements stored, one goes and the new
        // one brings the count back to 3.
        UndoStack_UnstackElement(level, static_cast<UndoStackElement*>(Array_First(level->undoList)));
        Array_Remove(level->undoList, 0);
    }
    // The name is copied because the caller's text may be short-lived, like the local buffer in
    // UndoStack_CloseGroup.
    auto* element = new UndoStackElement{String_Copy(name), undo, redo, unstack, nullptr, ++lastSerial};
    if (prepare) {
        // The data pointer is null because the data does not exist yet: prepare's return value
        // becomes it.
        UndoStackCallbackArgs arguments = {level, element->name, nullptr};
        element->data = prepare(&arguments);
    }
    Report(level, UndoStackStackEvent, element->name);
    Array_AddLast(level->undoList, element);
}

void UndoStack_SetChangeHook(UndoStack* stack, UndoStackChangeHook hook)
{
    stack->changeHook = hook;
}

uint64_t UndoStack_TopSerial(const UndoStack* stack)
{
    const UndoStack* level = InnermostLevel(stack);
    auto* top = static_cast<UndoStackElement*>(Array_Last(level->undoList));
    // With serials 1 and 2 stacked, undo changes the answer from 2 to 1 and redo brings 2 back.
    // Stacking after the undo gives 3 instead, so equal nonzero answers mean the same top element.
    return top ? top->serial : 0;
}

void UndoStack_Undo(UndoStack* stack)
{
    // While a group is open only its own elements can be undone. If it is empty nothing happens,
    // even when the outer stack has elements.
    UndoStack* level = InnermostLevel(stack);
    MoveLast(level, level->undoList, level->redoList, true);
}

void UndoStack_Redo(UndoStack* stack)
{
    UndoStack* level = InnermostLevel(stack);
    MoveLast(level, level->redoList, level->undoList, false);
}

bool UndoStack_CanUndo(const UndoStack* stack)
{
    return Array_Length(InnermostLevel(stack)->undoList) > 0;
}

bool UndoStack_CanRedo(const UndoStack* stack)
{
    return Array_Length(InnermostLevel(stack)->redoList) > 0;
}

void UndoStack_OpenGroup(UndoStack* stack)
{
    WillChange(stack);
    UndoStack* level = InnermostLevel(stack);
    // The group has no limit, so none of its elements is dropped before it closes and it can be
    // undone as a whole.
    UndoStack* group = UndoStack_Create(-1);
    group->reportHook = level->reportHook;
    level->openGroup = group;
}

void UndoStack_CloseGroup(UndoStack* stack)
{
    if (!stack->openGroup)
        return;
    WillChange(stack);
    // Tested again because the hook may have closed the group, and the walk below needs one to
    // exist.
    if (!stack->openGroup)
        return;
    // Only the innermost group closes: find the level that holds it.
    UndoStack* holder = stack;
    // With stack, group and inner group open, holder ends at group, and the inner group becomes
    // one of its elements.
    while (holder->openGroup->openGroup)
        holder = holder->openGroup;
    UndoStack* group = holder->openGroup;
    // Cleared before stacking; otherwise UndoStack_Stack would find the group as the innermost
    // level and store it inside itself.
    holder->openGroup = nullptr;
    char name[512];
    std::snprintf(name, sizeof name, GroupNameFormat, static_cast<void*>(group));
    UndoStack_Stack(holder, name, UndoStack_PrepareGroup, UndoStack_UndoGroup, UndoStack_RedoGroup,
                    UndoStack_UnstackGroup);
}

void UndoStack_UnstackAll(UndoStack* stack)
{
    if (stack->openGroup) {
        // Never stacked, so its elements are reported but no group element.
        UndoStack_Free(stack->openGroup);
        stack->openGroup = nullptr;
    }
    // Both lists are left empty but allocated, so the stack can be used again; UndoStack_Free is
    // what releases them.
    UndoStack_UnstackAllElements(stack, stack->undoList);
    UndoStack_UnstackAllElements(stack, stack->redoList);
}
