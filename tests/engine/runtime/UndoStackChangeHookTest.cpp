// The undo stack's element serials and its change hook: the serial tells
// whether the element a caller stacked is still on top, and the hook runs
// before every stack, group open and group close, early enough to undo.
#include "runtime/UndoStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HookLog {
    std::vector<std::string> calls;
    bool undoOnce = false;
};

void* Prepare(const UndoStackCallbackArgs*)
{
    return nullptr;
}

void WillChange(void* context, UndoStack* stack)
{
    auto* log = static_cast<HookLog*>(context);
    log->calls.push_back("will change, top " + std::to_string(UndoStack_TopSerial(stack) != 0));
    if (log->undoOnce) {
        log->undoOnce = false;
        UndoStack_Undo(stack);
    }
}

void Push(UndoStack* stack, const char* name)
{
    UndoStack_Stack(stack, name, Prepare, nullptr, nullptr, nullptr);
}

TEST(UndoStackSerials, EachStackedElementHasANewSerialAndTheTopAnswersIt)
{
    UndoStack* stack = UndoStack_Create(2);
    EXPECT_EQ(UndoStack_TopSerial(stack), 0u);
    Push(stack, "a");
    uint64_t a = UndoStack_TopSerial(stack);
    Push(stack, "b");
    uint64_t b = UndoStack_TopSerial(stack);
    EXPECT_GT(b, a);
    UndoStack_Undo(stack);
    EXPECT_EQ(UndoStack_TopSerial(stack), a);
    // A new element after a drop never repeats a serial, even where its
    // record may reuse the dropped one's memory.
    Push(stack, "c");
    EXPECT_NE(UndoStack_TopSerial(stack), b);
    EXPECT_NE(UndoStack_TopSerial(stack), a);
    UndoStack_OpenGroup(stack);
    EXPECT_EQ(UndoStack_TopSerial(stack), 0u); // the open group's level is empty
    UndoStack_CloseGroup(stack);
    UndoStack_Free(stack);
}

TEST(UndoStackChangeHook, RunsBeforeStacksAndGroupsAndMayUndoFirst)
{
    UndoStack* stack = UndoStack_Create(-1);
    HookLog log;
    UndoStack_SetChangeHook(stack, UndoStackChangeHook{WillChange, &log});
    Push(stack, "a");
    UndoStack_OpenGroup(stack);
    Push(stack, "b");
    UndoStack_CloseGroup(stack);
    // Undo and redo are not changes the hook hears of.
    UndoStack_Undo(stack);
    UndoStack_Redo(stack);
    EXPECT_EQ(log.calls.size(), 5u); // a, open, b, close (and the group's own stack)

    // A hook that undoes the top before a new element is stacked.
    log.calls.clear();
    log.undoOnce = true;
    Push(stack, "c");
    EXPECT_TRUE(UndoStack_CanUndo(stack));
    UndoStack_Undo(stack); // c
    UndoStack_Undo(stack); // a: the group went before c came
    EXPECT_FALSE(UndoStack_CanUndo(stack));

    UndoStack_SetChangeHook(stack, UndoStackChangeHook{nullptr, nullptr});
    log.calls.clear();
    Push(stack, "d");
    EXPECT_TRUE(log.calls.empty());
    UndoStack_Free(stack);
}

} // namespace
