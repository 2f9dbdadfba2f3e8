/*
 * Checks the functions that dispatch a call through an object's table of function pointers, for
 * renderers, animators and filters, and then the pair that ties a member to its deallocator. The
 * recording tables turn a received call into a line of text in one shared list, which the tests
 * compare with expected lines. The same calls are repeated on a null object, an object without a
 * table and one with an empty table, where nothing may be recorded and results must be the
 * defaults. Slots cannot capture test state, so animator and filter tests must point a global at
 * their object before driving it.
 */
#include "brushes/Animator.h"
#include "brushes/CompositeMember.h"
#include "brushes/Filter.h"
#include "brushes/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Shared by the renderer, animator and filter tests, so it has to be cleared before a run whose
// lines are compared.
std::vector<std::string> calls;

// A renderer whose every filled slot records its operation and arguments and
// checks that the record's first field is the renderer itself.
struct TestRenderer {
    // Must stay first, because the slots cast a Renderer pointer back to the whole TestRenderer to
    // read its marker.
    Renderer renderer;
    int marker;
};

std::string P(Point p)
{
    std::ostringstream text;
    // Whole coordinates print without decimals, so (1, 2) becomes "(1,2)". Numbers that go through
    // std::to_string elsewhere get six decimals, such as 0.500000.
    text << "(" << p.x << "," << p.y << ")";
    return text.str();
}

// The record's first field must be the renderer the test called (marker 42).
template <typename Arguments>
std::string Self(const Arguments* arguments)
{
    // A mismatch adds text to the recorded line, so the ordinary string comparison fails without a
    // separate check.
    return reinterpret_cast<const TestRenderer*>(arguments->renderer)->marker == 42 ? "" : " NOT THE RENDERER";
}

void Record(const std::string& line)
{
    calls.push_back(line);
}

// Stand-ins for engine records the renderer passes along untouched.
Shader* const someShader = reinterpret_cast<Shader*>(0x5);
// These addresses are only compared and must never be dereferenced. The two arrays differ so that
// a swapped input and output would show.
Array* const someArray = reinterpret_cast<Array*>(0x7);
Array* const otherArray = reinterpret_cast<Array*>(0xB);
Layer* const someLayer = reinterpret_cast<Layer*>(0x9);

// Filled by position in slot order. Where a slot returns something, its answer differs from the
// dispatcher's default, so a call that never reached the table cannot pass for one that did.
const RendererOperations recordingRenderer = {
    [](Renderer* r) { Record("BeginCurve " + std::to_string(reinterpret_cast<TestRenderer*>(r)->marker)); },
    [](const RendererLineArguments* a) {
        Record(std::string("RenderLine " + P(a->from) + P(a->to) + " " + std::to_string(a->share)) + Self(a));
        // The rectangle is optional; the rows in RendererCalls pass null.
        if (a->dirty)
            *a->dirty = RectMake(1, 2, 3, 4);
    },
    [](const RendererFlushArguments* a) {
        Record(std::string(std::string("Flush ") + (a->force ? "force" : "lazy")) + Self(a));
        return true;
    },
    [](const RendererTapArguments* a) {
        Record(std::string("RenderTap " + P(a->point)) + Self(a));
        if (a->dirty)
            *a->dirty = RectMake(5, 6, 7, 8);
    },
    [](Renderer*) { Record("EndCurve"); },
    [](const RendererShaderArguments* a) { Record(std::string(std::string("SetShader ") + a->name) + Self(a)); },
    [](Renderer*) {
        Record("GetShader");
        return someShader;
    },
    [](const RendererStateArguments* a) { Record(std::string(std::string("SetState ") + (a->state == someArray ? "array" : "?")) + Self(a)); },
    [](Renderer*) {
        Record("GetState");
        return someArray;
    },
    [](Renderer*) {
        Record("GetDependencies");
        return someArray;
    },
    [](const RendererAlphaModeArguments* a) {
        Record(std::string(std::string("AlphaMode ") + (a->tap ? "tap" : "line")) + Self(a));
        // Different answers for tap and line show that the flag arrived: the row passing false
        // expects 7.
        return static_cast<uint8_t>(a->tap ? 3 : 7);
    },
    [](const RendererAlphaValueArguments* a) {
        // Reads the output before writing it, which checks that the dispatcher set it to zero
        // before the call. That same zero is the result when no slot is filled.
        Record(std::string(std::string("AlphaModeLevel ") + (a->tap ? "tap" : "line") + (*a->out == 0.0f ? " out=0" : " out!=0")) + Self(a));
        *a->out = 0.25f;
    },
    [](const RendererAlphaValueArguments* a) {
        // Records the incoming value for the same reason, and answers 0.5 instead of 0.25 so that
        // the two alpha slots cannot be mistaken for each other.
        Record(std::string(std::string("AlphaModeWetOpacity ") + (a->tap ? "tap" : "line") + (*a->out == 0.0f ? " out=0" : " out!=0")) + Self(a));
        *a->out = 0.5f;
    },
    [](const RendererLineArguments* a) { Record(std::string("AlphaRenderLine " + P(a->from) + P(a->to)) + Self(a)); },
    [](const RendererFlushArguments* a) {
        Record(std::string(std::string("AlphaFlush ") + (a->force ? "force" : "lazy")) + Self(a));
        return true;
    },
    [](const RendererTapArguments* a) { Record(std::string("AlphaRenderTap " + P(a->point)) + Self(a)); },
    [](const RendererLayerArguments* a) { Record(std::string(std::string("WillRenderOnLayer ") + (a->layer == someLayer ? "layer" : "?")) + Self(a)); },
    [](Renderer*) {
        Record("IsEraserNeeded");
        return true;
    },
    [](Renderer*) {
        Record("CanRelyOnScissor");
        // False on purpose, because the default for this query is true, unlike the other boolean
        // ones.
        return false;
    },
    [](Renderer*) { Record("SaveState"); },
    [](Renderer*) { Record("RestoreState"); },
};

// One row per dispatcher: how to call it, and its answer as text ("-" for
// operations without a result).
struct RendererCall {
    const char* operation;
    // Turns any result into text, so that operations with different return types fit in one table
    // and one loop.
    std::function<std::string(Renderer*)> call;
    // Expected when the object, its table or the slot is missing.
    const char* defaultAnswer;
    const char* recordedAnswer;
    // The single line that the filled slot must leave in the call list.
    const char* recordedCall;
};

// The overloads keep a bool from being printed as a number and fix floats at six decimals, which
// is why the rows expect "0.250000".
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(float value) { return std::to_string(value); }

const std::vector<RendererCall>& RendererCalls()
{
    // Built once, on the first call. A row must reach its slot exactly once with the recording
    // table, since a test counts the lines. The GetShader row asks again only if the first answer
    // was not someShader, so it also records one line.
    static const std::vector<RendererCall> rows = {
        {"BeginCurve", [](Renderer* r) { Renderer_BeginCurve(r); return std::string("-"); }, "-", "-", "BeginCurve 42"},
        {"RenderLine", [](Renderer* r) { Renderer_RenderLine(r, PointMake(1, 2), PointMake(3, 4), 0.5f, nullptr); return std::string("-"); },
         "-", "-", "RenderLine (1,2)(3,4) 0.500000"},
        {"Flush", [](Renderer* r) { return Text(Renderer_Flush(r, true, nullptr)); }, "false", "true", "Flush force"},
        {"RenderTap", [](Renderer* r) { Renderer_RenderTap(r, PointMake(9, 8), nullptr); return std::string("-"); }, "-", "-", "RenderTap (9,8)"},
        {"EndCurve", [](Renderer* r) { Renderer_EndCurve(r); return std::string("-"); }, "-", "-", "EndCurve"},
        {"SetShader", [](Renderer* r) { Renderer_SetShader(r, "brush"); return std::string("-"); }, "-", "-", "SetShader brush"},
        {"GetShader", [](Renderer* r) { return std::string(Renderer_GetShader(r) == someShader ? "shader" : Renderer_GetShader(r) ? "?" : "null"); },
         "null", "shader", "GetShader"},
        {"SetState", [](Renderer* r) { Renderer_SetState(r, someArray); return std::string("-"); }, "-", "-", "SetState array"},
        {"GetState", [](Renderer* r) { Array* a = Renderer_GetState(r); return std::string(a == someArray ? "array" : a ? "?" : "null"); },
         "null", "array", "GetState"},
        {"GetDependencies", [](Renderer* r) { Array* a = Renderer_GetDependencies(r); return std::string(a == someArray ? "array" : a ? "?" : "null"); },
         "null", "array", "GetDependencies"},
        {"AlphaMode", [](Renderer* r) { return std::to_string(Renderer_AlphaMode(r, false)); }, "0", "7", "AlphaMode line"},
        {"AlphaModeLevel", [](Renderer* r) { return Text(Renderer_AlphaModeLevel(r, true)); }, "0.000000", "0.250000", "AlphaModeLevel tap out=0"},
        {"AlphaModeWetOpacity", [](Renderer* r) { return Text(Renderer_AlphaModeWetOpacity(r, false)); }, "0.000000", "0.500000",
         "AlphaModeWetOpacity line out=0"},
        {"AlphaRenderLine", [](Renderer* r) { Renderer_AlphaRenderLine(r, PointMake(0, 1), PointMake(2, 3), 1.0f, nullptr); return std::string("-"); },
         "-", "-", "AlphaRenderLine (0,1)(2,3)"},
        {"AlphaFlush", [](Renderer* r) { return Text(Renderer_AlphaFlush(r, false, nullptr)); }, "false", "true", "AlphaFlush lazy"},
        {"AlphaRenderTap", [](Renderer* r) { Renderer_AlphaRenderTap(r, PointMake(4, 4), nullptr); return std::string("-"); }, "-", "-",
         "AlphaRenderTap (4,4)"},
        {"WillRenderOnLayer", [](Renderer* r) { Renderer_WillRenderOnLayer(r, someLayer); return std::string("-"); }, "-", "-",
         "WillRenderOnLayer layer"},
        {"IsEraserNeeded", [](Renderer* r) { return Text(Renderer_IsEraserNeeded(r)); }, "false", "true", "IsEraserNeeded"},
        {"CanRelyOnScissor", [](Renderer* r) { return Text(Renderer_CanRelyOnScissor(r)); }, "true", "false", "CanRelyOnScissor"},
        {"SaveState", [](Renderer* r) { Renderer_SaveSate(r); return std::string("-"); }, "-", "-", "SaveState"},
        {"RestoreState", [](Renderer* r) { Renderer_RestoreSate(r); return std::string("-"); }, "-", "-", "RestoreState"},
    };
    return rows;
}

} // namespace

TEST(RendererDispatch, MissingObjectTableOrSlotAnswersTheDefaults)
{
    // Ties the rows to the slot count, so a new slot without a row fails here instead of going
    // untested.
    ASSERT_EQ(RendererCalls().size(), RendererSlotCount);
    // Empty braces set the slots to null, so this table exists but has nothing to call.
    static const RendererOperations empty = {};
    TestRenderer noTable = {{nullptr}, 1};
    TestRenderer emptyTable = {{&empty}, 2};
    // The three ways a call can find no slot: no object, an object without a table, and a table
    // without entries.
    Renderer* renderers[] = {nullptr, &noTable.renderer, &emptyTable.renderer};
    for (Renderer* renderer : renderers) {
        for (const RendererCall& row : RendererCalls()) {
            // Adds the operation's name to a failure message, which would otherwise not tell which
            // row of the loop failed.
            SCOPED_TRACE(row.operation);
            calls.clear();
            EXPECT_EQ(row.call(renderer), row.defaultAnswer);
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST(RendererDispatch, FilledSlotsReceiveTheirRecordAndAnswer)
{
    // The marker must be 42, the value that Self checks for and that the BeginCurve row expects in
    // its text.
    TestRenderer renderer = {{&recordingRenderer}, 42};
    for (const RendererCall& row : RendererCalls()) {
        SCOPED_TRACE(row.operation);
        calls.clear();
        EXPECT_EQ(row.call(&renderer.renderer), row.recordedAnswer);
        // Fatal on a mismatch, because the next line reads the first element.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], row.recordedCall);
    }
}

TEST(RendererDispatch, DirtyRectangleIsWrittenOnlyByACalledSlot)
{
    TestRenderer renderer = {{&recordingRenderer}, 42};
    // Starts as the null rectangle, so a value found later must have been written by a slot.
    Rect dirty = RectNull;
    Renderer_RenderLine(&renderer.renderer, PointMake(0, 0), PointMake(1, 1), 1.0f, &dirty);
    EXPECT_EQ(dirty.origin.x, 1);
    EXPECT_EQ(dirty.size.height, 4);
    // Reset between calls, so that the tap's result cannot be left over from the line.
    dirty = RectNull;
    Renderer_RenderTap(&renderer.renderer, PointMake(0, 0), &dirty);
    EXPECT_EQ(dirty.origin.x, 5);
    dirty = RectNull;
    // With no renderer no slot runs, and the dispatcher itself must leave the caller's rectangle
    // alone.
    Renderer_RenderLine(nullptr, PointMake(0, 0), PointMake(1, 1), 1.0f, &dirty);
    Renderer_RenderTap(nullptr, PointMake(0, 0), &dirty);
    EXPECT_TRUE(RectIsNull(dirty));
}

TEST(RendererDispatch, PartlyFilledTableMixesCallsAndDefaults)
{
    // A renderer that fills slots 0, 1, 3, 4, 5, 6 and 9 only, as a stamping
    // renderer without flush, state or alpha pass does.
    RendererOperations partial = {};
    partial.BeginCurve = recordingRenderer.BeginCurve;
    partial.RenderLine = recordingRenderer.RenderLine;
    partial.RenderTap = recordingRenderer.RenderTap;
    partial.EndCurve = recordingRenderer.EndCurve;
    partial.SetShader = recordingRenderer.SetShader;
    partial.GetShader = recordingRenderer.GetShader;
    partial.GetDependencies = recordingRenderer.GetDependencies;
    // The marker is 3 and not 42, so a slot that uses Self would add its mismatch text. The two
    // slots reached below do not use it: BeginCurve prints the marker and GetDependencies ignores
    // the renderer.
    TestRenderer renderer = {{&partial}, 3};
    calls.clear();
    // These four queries hit empty slots in a table that has others filled, so the null check must
    // be made per slot and not only for the table.
    EXPECT_FALSE(Renderer_Flush(&renderer.renderer, true, nullptr));
    EXPECT_TRUE(Renderer_CanRelyOnScissor(&renderer.renderer));
    EXPECT_EQ(Renderer_GetState(&renderer.renderer), nullptr);
    EXPECT_EQ(Renderer_AlphaModeLevel(&renderer.renderer, false), 0.0f);
    EXPECT_TRUE(calls.empty());
    Renderer_BeginCurve(&renderer.renderer);
    EXPECT_EQ(Renderer_GetDependencies(&renderer.renderer), someArray);
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginCurve 3", "GetDependencies"}));
}

namespace {

struct TestAnimator {
    Animator animator;
};

std::string AnimatorSelf(const Animator* given, const Animator* expected)
{
    return given == expected ? "" : " NOT THE ANIMATOR";
}

// The animator that the recording slots expect to receive. It must be set before a drive that
// reaches them, because they take the address of its field for the comparison.
TestAnimator* recordingTarget = nullptr;

void RecordValue(const char* what, const AnimatorValueArguments* a)
{
    // The float travels packed in the pointer argument and has to be unpacked with FloatFromPtr;
    // the pointer is not an address to read from.
    Record(std::string(what) + " " + std::to_string(FloatFromPtr(a->value)) +
           AnimatorSelf(a->animator, &recordingTarget->animator));
}

// Never needs to do anything, as only its address is compared.
void Setter(const ObjectSetterArguments*) {}

// Serves as an address to recognise; its value is not used.
int drivenObject;

// Filled by position in the slot order of AnimatorOperations. SetCurveType reads its value as an
// integer instead of a packed float, so it does not go through RecordValue.
const AnimatorOperations recordingAnimator = {
    [](const AnimatorObjectArguments* a) {
        Record(std::string("SetObject ") + (a->object == &drivenObject ? "object" : "?") +
               AnimatorSelf(a->animator, &recordingTarget->animator));
    },
    [](const AnimatorSetterArguments* a) { Record(std::string("SetObjectSetter ") + (a->setter == Setter ? "setter" : "?")); },
    [](const AnimatorKeyArguments* a) { Record(std::string("SetKey ") + a->key); },
    [](const AnimatorValueArguments* a) { RecordValue("SetFromValue", a); },
    [](const AnimatorValueArguments* a) { RecordValue("SetToValue", a); },
    [](const AnimatorValueArguments* a) { RecordValue("SetCurveGamma", a); },
    [](const AnimatorValueArguments* a) { Record("SetCurveType " + std::to_string(reinterpret_cast<uintptr_t>(a->value))); },
    [](Animator* a) { Record("BeginCurve" + AnimatorSelf(a, &recordingTarget->animator)); },
    [](const AnimatorPointArguments* a) { Record("UpdateByAddingPoint " + P(a->point) + " " + std::to_string(a->zoomFactor)); },
    [](const AnimatorAnimateArguments* a) { Record("Animate " + std::to_string(a->share) + " " + P(a->from) + P(a->to)); },
    [](Animator*) { Record("AnimateTap"); },
    [](const AnimatorDeferredArguments* a) {
        Record("DeferredAnimatePreRender " + std::to_string(a->share) + " " + P(a->from) + P(a->to) +
               (a->values ? " values" : " null"));
    },
    [](const AnimatorDeferredArguments* a) {
        Record("DeferredAnimateRender " + std::to_string(a->share) + " " + P(a->from) + P(a->to) +
               (a->values ? " values" : " null"));
    },
    [](Animator*) { Record("EndCurve"); },
};

// Makes one call per slot, in slot order, so the recorded lines can be compared directly with a
// list in the same order.
void DriveEveryAnimatorOperation(Animator* a)
{
    // A made-up address that is only tested for null, so it must not be read as a dictionary.
    Dictionary* values = reinterpret_cast<Dictionary*>(0x11);
    Animator_SetObject(a, &drivenObject);
    Animator_SetObjectSetter(a, Setter);
    Animator_SetKey(a, "brushWidth");
    Animator_SetFromValue(a, PtrFromFloat(0.5f));
    Animator_SetToValue(a, PtrFromFloat(2.0f));
    Animator_SetCurveGamma(a, PtrFromFloat(1.5f));
    // A plain integer cast to a pointer, recorded as "2". Packing it with PtrFromFloat would give
    // a different number.
    Animator_SetCurveType(a, reinterpret_cast<void*>(uintptr_t{2}));
    Animator_BeginCurve(a);
    Animator_UpdateByAddingPoint(a, PointMake(3, 4), 1.25f);
    Animator_Animate(a, 0.75f, PointMake(0, 0), PointMake(1, 1));
    Animator_AnimateTap(a);
    Animator_DeferredAnimatePreRender(a, 0.25f, PointMake(1, 1), PointMake(2, 2), values);
    Animator_DeferredAnimateRender(a, 1.0f, PointMake(1, 1), PointMake(2, 2), values);
    Animator_EndCurve(a);
}

} // namespace

TEST(AnimatorDispatch, EveryOperationReachesItsSlotInOrder)
{
    TestAnimator animator = {{&recordingAnimator}};
    recordingTarget = &animator;
    calls.clear();
    DriveEveryAnimatorOperation(&animator.animator);
    const std::vector<std::string> expected = {
        "SetObject object",
        "SetObjectSetter setter",
        "SetKey brushWidth",
        "SetFromValue 0.500000",
        "SetToValue 2.000000",
        "SetCurveGamma 1.500000",
        "SetCurveType 2",
        "BeginCurve",
        "UpdateByAddingPoint (3,4) 1.250000",
        "Animate 0.750000 (0,0)(1,1)",
        "AnimateTap",
        "DeferredAnimatePreRender 0.250000 (1,1)(2,2) values",
        "DeferredAnimateRender 1.000000 (1,1)(2,2) values",
        "EndCurve",
    };
    EXPECT_EQ(calls, expected);
    // Holds the expected list to the number of slots, so a new operation cannot be left out of the
    // drive unnoticed.
    ASSERT_EQ(expected.size(), AnimatorSlotCount);
    // The target is a local of this test, so the global must not keep its address afterwards.
    recordingTarget = nullptr;
}

TEST(AnimatorDispatch, MissingObjectTableOrSlotCallsNothing)
{
    static const AnimatorOperations empty = {};
    TestAnimator noTable = {{nullptr}};
    TestAnimator emptyTable = {{&empty}};
    // Only the slots a composite fills (7 to 13): the setters reach nothing.
    AnimatorOperations compositeLike = recordingAnimator;
    // Starting from a full copy and clearing the seven set-up slots leaves the seven curve slots
    // filled.
    compositeLike.SetObject = nullptr;
    compositeLike.SetObjectSetter = nullptr;
    compositeLike.SetKey = nullptr;
    compositeLike.SetFromValue = nullptr;
    compositeLike.SetToValue = nullptr;
    compositeLike.SetCurveGamma = nullptr;
    compositeLike.SetCurveType = nullptr;
    TestAnimator composite = {{&compositeLike}};
    // Set because the BeginCurve slot compares the animator it gets with this target. The three
    // objects driven first reach no slot and so never use it.
    recordingTarget = &composite;
    for (Animator* a : {static_cast<Animator*>(nullptr), &noTable.animator, &emptyTable.animator}) {
        calls.clear();
        DriveEveryAnimatorOperation(a);
        EXPECT_TRUE(calls.empty());
    }
    calls.clear();
    DriveEveryAnimatorOperation(&composite.animator);
    // Fourteen calls are made and seven find an empty slot. The remaining seven run from
    // BeginCurve to EndCurve, which the first and last line confirm.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls.front(), "BeginCurve");
    EXPECT_EQ(calls.back(), "EndCurve");
    recordingTarget = nullptr;
}

namespace {

struct TestFilter {
    Filter filter;
};

// Plays the same part for filters as recordingTarget does for animators, but points directly at
// the Filter.
Filter* filterTarget = nullptr;

const FilterOperations recordingFilter = {
    [](Filter* f) { Record(std::string("BeginCurve") + (f == filterTarget ? "" : " NOT THE FILTER")); },
    [](const FilterPointsArguments* a) {
        // Input and output are compared with different arrays, so swapped arguments would be
        // recorded as " ?" twice instead of " input output".
        Record(std::string("GetPointsByAddingPoints") + (a->filter == filterTarget ? "" : " NOT THE FILTER") +
               (a->input == someArray ? " input" : " ?") + (a->output == otherArray ? " output" : " ?"));
    },
    [](Filter*) { Record("EndCurve"); },
};

void DriveEveryFilterOperation(Filter* f)
{
    Filter_BeginCurve(f);
    Filter_GetPointsByAddingPoints(f, someArray, otherArray);
    Filter_EndCurve(f);
}

} // namespace

TEST(FilterDispatch, OperationsReachTheirSlotsOrNothing)
{
    TestFilter filter = {{&recordingFilter}};
    // Must be set before the drive, or the slots would record " NOT THE FILTER".
    filterTarget = &filter.filter;
    calls.clear();
    DriveEveryFilterOperation(&filter.filter);
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginCurve", "GetPointsByAddingPoints input output", "EndCurve"}));

    static const FilterOperations empty = {};
    TestFilter noTable = {{nullptr}};
    TestFilter emptyTable = {{&empty}};
    // The target still points at the first filter here, which does no harm because none of these
    // three objects has a slot to call.
    for (Filter* f : {static_cast<Filter*>(nullptr), &noTable.filter, &emptyTable.filter}) {
        calls.clear();
        DriveEveryFilterOperation(f);
        EXPECT_TRUE(calls.empty());
    }
    // Cleared because the filter it points to is local to this test.
    filterTarget = nullptr;
}

namespace {

// Written by CountingFree and read by the test, since a deallocator receives nothing but the
// object.
int freedCount = 0;
void* freedObject = nullptr;

// Only records the call and releases nothing, which is why the test can hand it the address of a
// local variable.
void CountingFree(void* object)
{
    ++freedCount;
    freedObject = object;
}

} // namespace

TEST(CompositeMember, FreeReleasesTheMemberThroughItsDeallocatorOnce)
{
    int object = 0;
    freedCount = 0;
    // Passes ownership of the object to the pair: freeing the pair is what runs the deallocator on
    // it.
    CompositeMember* pair = CompositeMember_Alloc(&object, CountingFree);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->member, &object);
    EXPECT_EQ(pair->deallocator, CountingFree); // the deallocator tells the kind
    CompositeMember_Free(pair);
    EXPECT_EQ(freedCount, 1);
    EXPECT_EQ(freedObject, &object);
    CompositeMember_Free(CompositeMember_Alloc(nullptr, CountingFree)); // no object: nothing to release
    // Without a deallocator there is nothing to call, so the object is left alone.
    CompositeMember_Free(CompositeMember_Alloc(&object, nullptr));
    CompositeMember_Free(nullptr);
    // Still 1 after three more frees, so neither an incomplete pair nor a null pair reached the
    // deallocator.
    EXPECT_EQ(freedCount, 1);
}
