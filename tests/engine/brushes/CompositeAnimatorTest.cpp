/*
 * Drives a composite animator through the public Animator calls and checks what its members
 * receive. Members are made by passing allocator and deallocator functions to the composite, which
 * calls the first when a member is added and the second when the composite itself is freed.
 * Logging members append a line such as "A BeginCurve" to a shared list, which a test then
 * compares with the expected sequence. The list and the allocation counter are globals, so they
 * must be reset before a test reads them; the fixture does this in SetUp, and the test outside the
 * fixture clears the list itself. The last test swaps the logging members for real Speed members
 * and watches the values they set.
 */
#include "brushes/CompositeAnimator.h"
#include "brushes/Speed.h"
#include "renderer/TouchState.h"
#include "runtime/Dictionary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Global because the operation tables hold captureless lambdas turned into plain function
// pointers, which have nowhere to carry a test's own log.
std::vector<std::string> events;

// A member animator that logs each operation it receives with its name and
// arguments, and its release.
struct LoggingAnimator {
    // Must stay the first field: the slots only get an Animator pointer, and NameOf casts it back
    // to the whole LoggingAnimator.
    Animator animator;
    std::string name;
};

const std::string& NameOf(const Animator* animator)
{
    // Valid only for objects made by AllocLogging. A Speed handed to this cast would be read as if
    // it had a name behind its animator.
    return reinterpret_cast<const LoggingAnimator*>(animator)->name;
}

std::string Args(float share, Point from, Point to)
{
    std::ostringstream text;
    // Default stream formatting drops trailing zeros, so 1.0f is logged as "1" and 0.25f as
    // "0.25". The expected strings depend on that.
    text << share << " (" << from.x << "," << from.y << ")(" << to.x << "," << to.y << ")";
    return text.str();
}

void Log(const Animator* animator, const std::string& what)
{
    events.push_back(NameOf(animator) + " " + what);
}

// Filled by position, so the entries must keep the slot order of AnimatorOperations: seven set-up
// slots, then seven curve slots from BeginCurve to EndCurve. Neighbours such as SetFromValue and
// SetToValue share a signature, so swapping them would still compile and only mislabel the log.
const AnimatorOperations loggingOperations = {
    [](const AnimatorObjectArguments* a) { Log(a->animator, "SetObject"); },
    [](const AnimatorSetterArguments* a) { Log(a->animator, "SetObjectSetter"); },
    [](const AnimatorKeyArguments* a) { Log(a->animator, "SetKey"); },
    [](const AnimatorValueArguments* a) { Log(a->animator, "SetFromValue"); },
    [](const AnimatorValueArguments* a) { Log(a->animator, "SetToValue"); },
    [](const AnimatorValueArguments* a) { Log(a->animator, "SetCurveGamma"); },
    [](const AnimatorValueArguments* a) { Log(a->animator, "SetCurveType"); },
    [](Animator* a) { Log(a, "BeginCurve"); },
    [](const AnimatorPointArguments* a) {
        // An update carries one point, passed twice to reuse Args; zoom factor 0.5 at (1,2) is
        // logged as "Update 0.5 (1,2)(1,2)".
        Log(a->animator, "Update " + Args(a->zoomFactor, a->point, a->point));
    },
    [](const AnimatorAnimateArguments* a) { Log(a->animator, "Animate " + Args(a->share, a->from, a->to)); },
    [](Animator* a) { Log(a, "AnimateTap"); },
    [](const AnimatorDeferredArguments* a) {
        // Only the presence of the dictionary is logged, not its contents.
        Log(a->animator, "PreRender " + Args(a->share, a->from, a->to) + (a->values ? " values" : " null"));
    },
    [](const AnimatorDeferredArguments* a) {
        Log(a->animator, "Render " + Args(a->share, a->from, a->to) + (a->values ? " values" : " null"));
    },
    [](Animator* a) { Log(a, "EndCurve"); },
};

// Only BeginCurve: the composite must skip this member elsewhere.
const AnimatorOperations beginOnlyOperations = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](Animator* a) { Log(a, "BeginCurve"); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Counts AllocLogging runs, so a test can tell a member that was refused before allocation from
// one that was made and then dropped.
int allocated = 0;

// An allocator takes no arguments, so the name and the table are template parameters, and each
// combination becomes a function of its own that can be passed by address.
template <const char* Name, const AnimatorOperations* Table>
void* AllocLogging()
{
    allocated++;
    return new LoggingAnimator{{Table}, Name};
}

void FreeLogging(void* animator)
{
    LoggingAnimator* logging = static_cast<LoggingAnimator*>(animator);
    // The log line must be built before the delete, because the name is part of the object.
    events.push_back(logging->name + " freed");
    delete logging;
}

// Plays an allocator that fails.
void* AllocNothing() { return nullptr; }

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char A[] = "A";
constexpr char B[] = "B";
constexpr char C[] = "C";

class CompositeAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        allocated = 0;
        composite = static_cast<CompositeAnimator*>(CompositeAnimator_Alloc());
        ASSERT_NE(composite, nullptr);
    }

    // Freeing the composite also frees its members, so "freed" lines are logged after the test
    // body has made its comparisons. The next SetUp clears them.
    void TearDown() override { CompositeAnimator_Free(composite); }

    Animator* Self() { return &composite->animator; }

    CompositeAnimator* composite = nullptr;
};

// The expected list alternates A and B within each operation, which shows that an operation visits
// both members before the next one starts.
TEST_F(CompositeAnimatorTest, ForwardsEveryStrokeOperationToEachMemberInOrder)
{
    CompositeAnimator_AddAnimator(composite, AllocLogging<A, &loggingOperations>, FreeLogging);
    CompositeAnimator_AddAnimator(composite, AllocLogging<B, &loggingOperations>, FreeLogging);
    Dictionary* values = Dictionary_CreateWithStringKeys();
    Animator_BeginCurve(Self());
    Animator_UpdateByAddingPoint(Self(), PointMake(1, 2), 0.5f);
    Animator_Animate(Self(), 0.25f, PointMake(1, 2), PointMake(3, 4));
    Animator_DeferredAnimatePreRender(Self(), 0.75f, PointMake(5, 6), PointMake(7, 8), values);
    Animator_DeferredAnimateRender(Self(), 1.0f, PointMake(7, 8), PointMake(9, 10), values);
    Animator_AnimateTap(Self());
    Animator_EndCurve(Self());
    // The dictionary still belongs to the test after being passed through the composite, so it is
    // released here.
    Dictionary_Free(values);
    std::vector<std::string> expected = {
        "A BeginCurve", "B BeginCurve",
        "A Update 0.5 (1,2)(1,2)", "B Update 0.5 (1,2)(1,2)",
        "A Animate 0.25 (1,2)(3,4)", "B Animate 0.25 (1,2)(3,4)",
        "A PreRender 0.75 (5,6)(7,8) values", "B PreRender 0.75 (5,6)(7,8) values",
        "A Render 1 (7,8)(9,10) values", "B Render 1 (7,8)(9,10) values",
        "A AnimateTap", "B AnimateTap",
        "A EndCurve", "B EndCurve",
    };
    EXPECT_EQ(events, expected);
}

// The table of A has all seven set-up slots filled, so a forwarded setter would leave a line. An
// empty log shows that they stop at the composite; members are configured directly instead.
TEST_F(CompositeAnimatorTest, SetUpOperationsReachNoMember)
{
    CompositeAnimator_AddAnimator(composite, AllocLogging<A, &loggingOperations>, FreeLogging);
    int object = 0;
    Animator_SetObject(Self(), &object);
    Animator_SetObjectSetter(Self(), [](const ObjectSetterArguments*) {});
    Animator_SetKey(Self(), "brushWidth");
    Animator_SetFromValue(Self(), PtrFromFloat(1));
    Animator_SetToValue(Self(), PtrFromFloat(2));
    Animator_SetCurveGamma(Self(), PtrFromFloat(3));
    Animator_SetCurveType(Self(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(CompositeAnimatorTest, MemberWithoutAnOperationIsSkipped)
{
    CompositeAnimator_AddAnimator(composite, AllocLogging<A, &loggingOperations>, FreeLogging);
    // C stands between two full members on purpose: the walk has to go on past its missing
    // AnimateTap slot and still reach B.
    CompositeAnimator_AddAnimator(composite, AllocLogging<C, &beginOnlyOperations>, FreeLogging);
    CompositeAnimator_AddAnimator(composite, AllocLogging<B, &loggingOperations>, FreeLogging);
    Animator_BeginCurve(Self());
    Animator_AnimateTap(Self());
    std::vector<std::string> expected = {"A BeginCurve", "C BeginCurve", "B BeginCurve", "A AnimateTap", "B AnimateTap"};
    EXPECT_EQ(events, expected);
}

TEST_F(CompositeAnimatorTest, EmptyCompositeDoesNothing)
{
    Animator_BeginCurve(Self());
    Animator_UpdateByAddingPoint(Self(), PointMake(1, 1), 1.0f);
    Animator_Animate(Self(), 1.0f, PointMake(0, 0), PointMake(1, 1));
    Animator_DeferredAnimatePreRender(Self(), 1.0f, PointMake(0, 0), PointMake(1, 1), nullptr);
    Animator_DeferredAnimateRender(Self(), 1.0f, PointMake(0, 0), PointMake(1, 1), nullptr);
    Animator_AnimateTap(Self());
    Animator_EndCurve(Self());
    EXPECT_TRUE(events.empty());
    // With no members the iterator is already finished when it is handed out.
    EXPECT_FALSE(ArrayIterator_Continue(CompositeAnimator_GetAnimatorIterator(composite)));
}

TEST_F(CompositeAnimatorTest, IteratorWalksMembersWithTheirDeallocators)
{
    void* a = CompositeAnimator_AddAnimator(composite, AllocLogging<A, &loggingOperations>, FreeLogging);
    void* speed = CompositeAnimator_AddAnimator(composite, Speed_Alloc, Speed_Free);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(speed, nullptr);
    ArrayIterator i = CompositeAnimator_GetAnimatorIterator(composite);
    ASSERT_TRUE(ArrayIterator_Continue(i));
    EXPECT_EQ(CompositeAnimatorIterator_GetAnimator(i), a);
    // The deallocator is the handle by which a caller can recognise a member's kind, so it is
    // compared by address.
    EXPECT_EQ(CompositeAnimatorIterator_GetDeallocator(i), &FreeLogging);
    i = ArrayIterator_Next(i);
    ASSERT_TRUE(ArrayIterator_Continue(i));
    EXPECT_EQ(CompositeAnimatorIterator_GetAnimator(i), speed);
    EXPECT_EQ(CompositeAnimatorIterator_GetDeallocator(i), &Speed_Free);
    i = ArrayIterator_Next(i);
    EXPECT_FALSE(ArrayIterator_Continue(i));
    // Reading through a finished iterator is allowed and gives null for both parts.
    EXPECT_EQ(CompositeAnimatorIterator_GetAnimator(i), nullptr);
    EXPECT_EQ(CompositeAnimatorIterator_GetDeallocator(i), nullptr);
    EXPECT_EQ(CompositeAnimator_GetAnimatorIterator(nullptr), nullptr);
}

// Outside the fixture because the composite has to be freed inside the body, before the log is
// compared; the fixture's TearDown would free it a second time.
TEST(CompositeAnimatorOwnership, FreeReleasesEachMemberOnceInOrder)
{
    events.clear();
    CompositeAnimator* composite = static_cast<CompositeAnimator*>(CompositeAnimator_Alloc());
    CompositeAnimator_AddAnimator(composite, AllocLogging<A, &loggingOperations>, FreeLogging);
    // Speed_Free writes nothing to the log, so four members give three lines. Its place between A
    // and B shows that the walk continues past a different kind of member.
    CompositeAnimator_AddAnimator(composite, Speed_Alloc, Speed_Free);
    CompositeAnimator_AddAnimator(composite, AllocLogging<B, &loggingOperations>, FreeLogging);
    CompositeAnimator_AddAnimator(composite, AllocLogging<C, &beginOnlyOperations>, FreeLogging);
    CompositeAnimator_Free(composite);
    std::vector<std::string> expected = {"A freed", "B freed", "C freed"};
    EXPECT_EQ(events, expected);
    CompositeAnimator_Free(nullptr);
}

TEST_F(CompositeAnimatorTest, RefusedMembersAreNotKept)
{
    EXPECT_EQ(CompositeAnimator_AddAnimator(composite, AllocNothing, FreeLogging), nullptr);
    EXPECT_EQ(CompositeAnimator_AddAnimator(composite, nullptr, FreeLogging), nullptr);
    // Without a deallocator nobody could free the member: nothing is made.
    EXPECT_EQ(CompositeAnimator_AddAnimator(composite, AllocLogging<A, &loggingOperations>, nullptr), nullptr);
    // Had the allocator run before the deallocator was checked, the counter would be 1.
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(CompositeAnimator_AddAnimator(nullptr, Speed_Alloc, Speed_Free), nullptr);
    EXPECT_FALSE(ArrayIterator_Continue(CompositeAnimator_GetAnimatorIterator(composite)));
    Animator_BeginCurve(Self());
    EXPECT_TRUE(events.empty());
}

// Keeps its own copy of the key, so a record stays readable after the setter call has returned.
struct SetCall {
    void* object;
    std::string key;
    float value;
};
std::vector<SetCall> sets;

void RecordingSetter(const ObjectSetterArguments* arguments)
{
    sets.push_back({arguments->object, arguments->key, FloatFromPtr(arguments->value)});
}

// The shape the preset reader builds: one Speed per driven value, all
// driven through the composite.
TEST_F(CompositeAnimatorTest, SpeedMembersDriveTheirOwnKeys)
{
    sets.clear();
    int brush = 0;
    const char* keys[] = {"brushWidth", "color.a"};
    const float values[] = {12.0f, 0.5f};
    for (int i = 0; i < 2; i++) {
        Animator* speed = static_cast<Animator*>(CompositeAnimator_AddAnimator(composite, Speed_Alloc, Speed_Free));
        ASSERT_NE(speed, nullptr);
        // Configured through the member pointer, since the composite does not pass set-up
        // operations on.
        Animator_SetObject(speed, &brush);
        Animator_SetObjectSetter(speed, RecordingSetter);
        Animator_SetKey(speed, keys[i]);
        // Equal from and to values leave no range to move in, so the expected result does not
        // depend on the speed of the stroke.
        Animator_SetFromValue(speed, PtrFromFloat(values[i]));
        Animator_SetToValue(speed, PtrFromFloat(values[i]));
    }
    timestamp = 0;
    Animator_BeginCurve(Self());
    Animator_UpdateByAddingPoint(Self(), PointMake(0, 0), 1.0f);
    timestamp = 16;
    Animator_UpdateByAddingPoint(Self(), PointMake(2, 0), 1.0f);
    Animator_Animate(Self(), 1.0f, PointMake(0, 0), PointMake(2, 0));
    Animator_AnimateTap(Self());
    // Six records are three for each of the two members. The composite visits both members per
    // operation, so the keys alternate and i % 2 picks the expected one: records 0, 2 and 4 are
    // "brushWidth" with 12, and records 1, 3 and 5 are "color.a" with 0.5.
    ASSERT_EQ(sets.size(), 6u);
    const char* order[] = {"brushWidth", "color.a"};
    for (size_t i = 0; i < sets.size(); i++) {
        EXPECT_EQ(sets[i].object, &brush);
        EXPECT_EQ(sets[i].key, order[i % 2]) << i;
        EXPECT_EQ(sets[i].value, values[i % 2]) << i;
    }
}

} // namespace
