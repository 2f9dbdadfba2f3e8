/*
 * Runs undo stacks from semicolon-separated command strings. The parameterised test passes a
 * scenario to RunScript, which hands each command to Run, while the stack calls back into Report
 * and the element functions. All of them append to one Transcript: Report gets it as its hook
 * context, the element functions through the global `current`, so that pointer must be set before
 * the first command and stay valid until the stack is freed. The plain tests at the end check
 * single properties without a transcript.
 */
#include "runtime/UndoStack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Each scenario is a short script run against a stack whose report hook and
// element functions write one line per call. The transcript is compared with
// tests/fixtures/undo-stack/<scenario>.txt, so a change in the order of
// reports shows up as one readable diff. Group stacks are labelled group#1,
// group#2 ... in the order they are first seen (in a report or as the level
// of a call), since their real names carry addresses.
// PENOLITH_UPDATE_FIXTURES=1 rewrites the expected files instead of comparing.

namespace {

struct Transcript {
    UndoStack* root = nullptr;
    std::map<const void*, int> groups;
    std::ostringstream out;

    // Stacks are compared by address and never dereferenced, so a label can still be looked up
    // after its group is gone. An address already in the map keeps its number.
    std::string Label(const void* stack)
    {
        if (stack == root)
            return "root";
        auto found = groups.find(stack);
        // The size is read before the insertion, so the first group gets 0 + 1 = 1 and the next
        // one 2.
        if (found == groups.end())
            found = groups.emplace(stack, static_cast<int>(groups.size()) + 1).first;
        return "group#" + std::to_string(found->second);
    }

    std::string Name(const char* name)
    {
        void* address = nullptr;
        // Ordinary element names such as "A" fail at the literal prefix and pass through
        // unchanged; a group's name is turned back into its address and so shares its label with
        // the level of a call.
        if (std::sscanf(name, "group#%p", &address) == 1)
            return Label(address);
        return name;
    }
};

// Set only while RunScript runs, because the element functions dereference it without a check.
Transcript* current = nullptr;

// The data an element's prepare makes: its own name, checked by the later
// calls to prove they receive the element's data.
struct Record {
    std::string name;
};

void Line(const char* what, const UndoStackCallbackArgs* arguments)
{
    current->out << "  " << what << " " << current->Name(arguments->name) << " at "
                 << current->Label(arguments->stack);
    // `data` points to the element's slot, not to the record itself. It is null during prepare,
    // when no record exists yet, so the check is skipped there.
    if (arguments->data) {
        auto* record = static_cast<Record*>(*arguments->data);
        if (!record || record->name != arguments->name)
            current->out << " WITH WRONG DATA";
    }
    current->out << "\n";
}

void* Prepare(const UndoStackCallbackArgs* arguments)
{
    Line("prepare", arguments);
    if (arguments->data)
        current->out << "  PREPARE GOT DATA\n";
    // The element owns this record until Unstack deletes it.
    return new Record{arguments->name};
}

void Undo(const UndoStackCallbackArgs* arguments)
{
    Line("undo", arguments);
}

void Redo(const UndoStackCallbackArgs* arguments)
{
    Line("redo", arguments);
}

void Unstack(const UndoStackCallbackArgs* arguments)
{
    Line("unstack", arguments);
    // Line has to come first because it reads the record. With the slot cleared, a later call on
    // the same element would be marked WITH WRONG DATA instead of reading freed memory.
    delete static_cast<Record*>(*arguments->data);
    *arguments->data = nullptr;
}

void Report(void* context, const char* event, const char* name)
{
    auto* transcript = static_cast<Transcript*>(context);
    transcript->out << "  report " << event << " " << transcript->Name(name) << "\n";
}

// Results reach the transcript through the callbacks, except for "can", which writes its own line.
// An unknown command fails the test but lets the script go on.
void Run(Transcript& t, UndoStack* stack, const std::string& command, const std::string& argument)
{
    // The variants differ in which functions are null: "stack-noredo" leaves out only redo, while
    // "stack-bare" has none, so it never makes a record.
    if (command == "stack")
        UndoStack_Stack(stack, argument.c_str(), Prepare, Undo, Redo, Unstack);
    else if (command == "stack-noredo")
        UndoStack_Stack(stack, argument.c_str(), Prepare, Undo, nullptr, Unstack);
    else if (command == "stack-bare")
        UndoStack_Stack(stack, argument.c_str(), nullptr, nullptr, nullptr, nullptr);
    else if (command == "undo")
        UndoStack_Undo(stack);
    else if (command == "redo")
        UndoStack_Redo(stack);
    else if (command == "open")
        UndoStack_OpenGroup(stack);
    else if (command == "close")
        UndoStack_CloseGroup(stack);
    else if (command == "unstackAll")
        UndoStack_UnstackAll(stack);
    else if (command == "can")
        t.out << "  canUndo " << (UndoStack_CanUndo(stack) ? "yes" : "no") << ", canRedo "
              << (UndoStack_CanRedo(stack) ? "yes" : "no") << "\n";
    else
        ADD_FAILURE() << "unknown command " << command;
}

std::string RunScript(int32_t limit, const std::string& script)
{
    Transcript t;
    current = &t;
    UndoStack* stack = UndoStack_Create(limit);
    // The root must be known before the hook is installed, or a report naming it would label it
    // group#1.
    t.root = stack;
    UndoStack_SetReportHook(stack, UndoStackReportHook{Report, &t});
    t.out << "> create " << limit << "\n";
    std::istringstream lines(script);
    std::string line;
    // Splitting at semicolons and then reading words drops the spaces around a command: "stack A;
    // undo" gives "stack" with "A", then "undo" with an empty argument.
    while (std::getline(lines, line, ';')) {
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        // An empty piece, as between two semicolons, is skipped without a transcript line.
        if (command.empty())
            continue;
        t.out << "> " << command << (argument.empty() ? "" : " " + argument) << "\n";
        Run(t, stack, command, argument);
    }
    t.out << "> free\n";
    // Freeing can still call Unstack and Report, so `t` and `current` must outlive it; those lines
    // land under "> free".
    UndoStack_Free(stack);
    // The transcript is a local, so the pointer would dangle after the return.
    current = nullptr;
    return t.out.str();
}

// A file that cannot be opened gives an empty string, which the caller takes as a missing fixture.
// Binary mode keeps line endings as they are, so the comparison is byte for byte.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name serves both as the fixture's file name and, with its hyphens replaced, as the test's
// name.
struct Scenario {
    const char* name;
    int32_t limit;
    const char* script;
};

class UndoStackScenario : public testing::TestWithParam<Scenario> {};

} // namespace

TEST_P(UndoStackScenario, ReportsMatchTheExpectedTranscript)
{
    const Scenario& s = GetParam();
    std::string transcript = RunScript(s.limit, s.script);
    std::string path = std::string(PENOLITH_TEST_FIXTURES_DIR) + "/undo-stack/" + s.name + ".txt";
    const char* update = std::getenv("PENOLITH_UPDATE_FIXTURES");
    if (update && *update == '1') {
        std::ofstream(path, std::ios::binary) << transcript;
        // Skipping keeps a rewriting run from counting as a successful comparison.
        GTEST_SKIP() << "rewrote " << path;
    }
    std::string expected = ReadFile(path);
    ASSERT_FALSE(expected.empty()) << "missing " << path;
    EXPECT_EQ(transcript, expected) << "transcript of " << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, UndoStackScenario,
    testing::Values(
        Scenario{"stack-drops-redo-branch", -1, "stack A; stack B; stack C; can; undo; undo; can; stack D; can"},
        Scenario{"undo-redo", -1,
                 "undo; redo; stack A; stack-noredo B; stack-bare C; undo; undo; undo; undo; can;"
                 "redo; redo; redo; redo; can"},
        Scenario{"limit", 2, "stack A; stack B; stack C; undo; stack D; can"},
        Scenario{"nested-groups", -1,
                 "stack A; open; stack B; open; stack C; stack D; close; can; stack E; close; can;"
                 "undo; can; redo; undo; undo; can; stack F"},
        Scenario{"empty-group", -1, "open; can; close; can; undo; can; redo; close"},
        Scenario{"group-undo-inside-open-group", -1, "stack A; open; can; stack B; undo; can; redo; close; undo"},
        Scenario{"unstack-all", -1,
                 "stack A; stack B; undo; open; stack C; open; stack D; unstackAll; can; stack E"},
        Scenario{"free-drops-everything", -1, "stack A; open; stack B; close; stack C; undo; open; stack D"}),
    [](const testing::TestParamInfo<Scenario>& info) {
        // GoogleTest does not accept hyphens in parameter names, so "undo-redo" becomes
        // "undo_redo" here, while the fixture file keeps the hyphen.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

// With a limit of -1 all 300 elements must be kept: exactly 300 undos empty the undo side and
// leave something to redo.
TEST(UndoStack, LongUndoListStillCanUndo)
{
    UndoStack* stack = UndoStack_Create(-1);
    for (int i = 0; i < 300; ++i)
        UndoStack_Stack(stack, "bare", nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(UndoStack_CanUndo(stack));
    for (int i = 0; i < 300; ++i)
        UndoStack_Undo(stack);
    EXPECT_FALSE(UndoStack_CanUndo(stack));
    EXPECT_TRUE(UndoStack_CanRedo(stack));
    UndoStack_Free(stack);
}

TEST(UndoStack, GroupNameCarriesTheGroupAddress)
{
    std::vector<std::string> names;
    UndoStack* stack = UndoStack_Create(-1);
    // The lambda captures nothing, so it can serve as a plain function pointer; the vector travels
    // through the context argument.
    UndoStack_SetReportHook(stack, UndoStackReportHook{
                                       [](void* context, const char*, const char* name) {
                                           static_cast<std::vector<std::string>*>(context)->push_back(name);
                                       },
                                       &names});
    UndoStack_OpenGroup(stack);
    // The pointer is taken while the group is still open. After the close only its address is
    // used, to build the expected name.
    UndoStack* group = stack->openGroup;
    ASSERT_NE(group, nullptr);
    UndoStack_CloseGroup(stack);
    char expected[64];
    std::snprintf(expected, sizeof expected, "group#%p", static_cast<void*>(group));
    // Opening and closing an empty group makes one report, and checking the count first keeps
    // names[0] in range.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], expected);
    UndoStack_Free(stack);
}

TEST(UndoStack, StackWithoutHookReportsNowhere)
{
    // No hook is set, so stacking, dropping at the limit, undoing and freeing must all work
    // without one.
    UndoStack* stack = UndoStack_Create(1);
    UndoStack_Stack(stack, "a", nullptr, nullptr, nullptr, nullptr);
    UndoStack_Stack(stack, "b", nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(UndoStack_CanUndo(stack));
    UndoStack_Undo(stack);
    EXPECT_FALSE(UndoStack_CanUndo(stack)); // the limit of 1 dropped "a"
    UndoStack_Free(stack);
    UndoStack_Free(nullptr);
}
