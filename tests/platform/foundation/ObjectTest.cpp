/*
 * Checks the object model: reference counts, selector lookup through class tables, type queries,
 * the Ref smart pointer and the Null marker. Three small classes serve as subjects: they note
 * which method answered and count their destructions in a shared counter, which the tests that
 * read it set to zero first. A class describes itself through StaticClass, which links to its
 * superclass's table, and both selector lookup and type queries follow that chain.
 */
#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/MutableData.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace foundation;

namespace {

std::atomic<int> destroyed{0};

// Records which implementation answered each selector.
class Base : public Object {
    FOUNDATION_CLASS(Base)
    ~Base() override { destroyed.fetch_add(1); }

    // Entries pile up across calls, so a test that reuses an object clears the list before it
    // looks at it.
    std::vector<std::string> calls;
    Object* lastArgument = nullptr;

    void Ping(Object* argument)
    {
        calls.push_back("Base.ping");
        lastArgument = argument;
    }
    void Name(Object*) { calls.push_back("Base.name"); }
    // Returns its argument so that a test can tell whether a method's result gets back to the
    // caller.
    Object* Echo(Object* argument) { return argument; }
};

// Replaces one inherited method, adds one and leaves the others alone. Name is not virtual: a call
// through a Base pointer reaches this version by way of the selector table, not by C++ dispatch.
class Derived : public Base {
    FOUNDATION_CLASS(Derived)
    void Name(Object*) { calls.push_back("Derived.name"); }
    void Extra(Object*) { calls.push_back("Derived.extra"); }
};

// Leaves out FOUNDATION_CLASS: behaves as a Derived.
class Unregistered : public Derived {
};

} // namespace

const Class* Base::StaticClass()
{
    // Built on the first call and kept for the rest of the process; C++ makes this initialization
    // safe between threads. Asking for the superclass here means that its table exists before this
    // one refers to it.
    static const Class type("Base", Object::StaticClass(), {
        Method("ping:", &Base::Ping),
        Method("name", &Base::Name),
        Method("echo:", &Base::Echo),
    });
    return &type;
}

const Class* Derived::StaticClass()
{
    // Lists just what differs from Base; "ping:" and "echo:" are found through the superclass.
    static const Class type("Derived", Base::StaticClass(), {
        Method("name", &Derived::Name),
        Method("extra:", &Derived::Extra),
    });
    return &type;
}

TEST(Object, RetainAndReleaseFromManyThreadsKeepTheCountExact)
{
    destroyed = 0;
    Base* object = new Base();
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([object] {
            for (int i = 0; i < rounds; ++i) {
                // Retains come before releases, and the creator's reference is held throughout, so
                // the count cannot reach zero while the threads run. In all, 8 threads x 20000
                // rounds x 2 make 320000 retains and as many releases, which leaves the 1 from
                // creation.
                object->Retain();
                object->Retain();
                object->Release();
                object->Release();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(object->RetainCount(), 1);
    EXPECT_EQ(destroyed.load(), 0);
    object->Release();
    EXPECT_EQ(destroyed.load(), 1);
}

// Each object starts with two references and each thread drops one, so either thread may be the
// one that frees it. Fewer than 200 destructions would mean a leak, more would mean that an object
// was freed twice.
TEST(Object, LastReleaseOnAnotherThreadFreesExactlyOnce)
{
    destroyed = 0;
    constexpr int objects = 200;
    std::vector<Base*> made;
    for (int i = 0; i < objects; ++i) {
        made.push_back(new Base());
        made.back()->Retain(); // one reference per thread below
    }
    std::thread a([&] { for (Base* o : made) o->Release(); });
    std::thread b([&] { for (Base* o : made) o->Release(); });
    a.join();
    b.join();
    EXPECT_EQ(destroyed.load(), objects);
}

TEST(Object, SubclassInheritsAndOverridesMethods)
{
    struct Case {
        const char* selector;
        const char* baseCall;    // null: Base does not answer
        const char* derivedCall; // null: Derived does not answer
    };
    const Case cases[] = {
        {"ping:", "Base.ping", "Base.ping"},
        {"name", "Base.name", "Derived.name"},
        {"extra:", nullptr, "Derived.extra"},
        {"ping", nullptr, nullptr},   // the colon is part of the selector
        {"name:", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    Ref<Base> base = MakeRef<Base>();
    Ref<Derived> derived = MakeRef<Derived>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        // Both objects are reached through a Base pointer, so the static type is the same and the
        // answer must come from the class of the object itself.
        for (Base* target : {base.Get(), static_cast<Base*>(derived.Get())}) {
            const char* expected = target == base.Get() ? c.baseCall : c.derivedCall;
            target->calls.clear();
            EXPECT_EQ(target->RespondsToSelector(c.selector), expected != nullptr);
            EXPECT_EQ(RespondsToSelector(target, c.selector), expected != nullptr);
            // Runs for unknown selectors too: these must do nothing, not even fall back to a
            // method with a similar name.
            PerformSelector(target, c.selector, nullptr);
            if (expected) {
                ASSERT_EQ(target->calls.size(), 1u);
                EXPECT_EQ(target->calls[0], expected);
            } else {
                EXPECT_TRUE(target->calls.empty());
            }
        }
    }
}

TEST(Object, PerformPassesTheArgumentAndAnswersTheResult)
{
    Ref<Derived> target = MakeRef<Derived>();
    Ref<String> argument = String::Make("hello");
    EXPECT_EQ(target->PerformSelector("echo:", argument.Get()), argument.Get());
    target->PerformSelector("ping:", argument.Get());
    EXPECT_EQ(target->lastArgument, argument.Get());
    EXPECT_EQ(target->PerformSelector("missing:", argument.Get()), nullptr);
    // A method without a result answers null, the same as a missing selector, so null does not
    // tell whether a method ran. RespondsToSelector does.
    EXPECT_EQ(target->PerformSelector("ping:", argument.Get()), nullptr); // void method
}

TEST(Object, NullTargetAnswersNothing)
{
    EXPECT_FALSE(RespondsToSelector(nullptr, "ping:"));
    // The free functions accept a null target, which the member functions cannot.
    EXPECT_EQ(PerformSelector(nullptr, "ping:", Null::Get()), nullptr);
}

TEST(Object, SubclassWithoutItsOwnTableActsAsItsSuperclass)
{
    Ref<Unregistered> object = MakeRef<Unregistered>();
    // The class has no table of its own, so even its reported name is that of Derived.
    EXPECT_STREQ(object->GetClass()->Name(), "Derived");
    EXPECT_TRUE(object->RespondsToSelector("extra:"));
    object->PerformSelector("name", nullptr);
    ASSERT_EQ(object->calls.size(), 1u);
    EXPECT_EQ(object->calls[0], "Derived.name");
}

TEST(Object, TypeQueriesFollowTheClassChain)
{
    Ref<Data> data = Data::Make("ab", 2);
    Ref<MutableData> mutableData = MutableData::Make(3);
    Ref<String> string = String::Make("ab");
    Ref<Derived> derived = MakeRef<Derived>();

    EXPECT_TRUE(Is<Data>(data.Get()));
    EXPECT_FALSE(Is<MutableData>(data.Get()));
    EXPECT_TRUE(Is<Data>(mutableData.Get()));
    EXPECT_EQ(As<Data>(mutableData.Get()), mutableData.Get());
    // As answers null when the object is not of the asked class; a Data is not a MutableData,
    // though the reverse holds.
    EXPECT_EQ(As<MutableData>(data.Get()), nullptr);
    EXPECT_FALSE(Is<Data>(string.Get()));
    EXPECT_TRUE(Is<Object>(string.Get()));
    EXPECT_TRUE(Is<Base>(derived.Get()));
    // The temporary Ref lives until the end of the full expression, so the object is still there
    // while Is looks at it.
    EXPECT_FALSE(Is<Derived>(static_cast<Object*>(MakeRef<Base>().Get())));
    // A null pointer is of no class at all and must not be mistaken for the Null marker object.
    EXPECT_FALSE(Is<Null>(nullptr));
    EXPECT_TRUE(Is<Null>(Null::Get()));
    EXPECT_FALSE(Is<Number>(Null::Get()));
    EXPECT_TRUE(Derived::StaticClass()->IsSubclassOf(Object::StaticClass()));
    EXPECT_FALSE(Base::StaticClass()->IsSubclassOf(Derived::StaticClass()));
}

TEST(Ref, AdoptTakesOverAndRetainAddsAReference)
{
    destroyed = 0;
    Base* raw = new Base();
    {
        // A new object already has a count of 1. Adopting takes over that reference without adding
        // another, so the count stays at 1.
        Ref<Base> adopted = AdoptRef(raw);
        EXPECT_EQ(raw->RetainCount(), 1);
        {
            Ref<Base> retained = RetainRef(raw);
            EXPECT_EQ(raw->RetainCount(), 2);
            Ref<Object> copy = retained; // converting copy retains
            EXPECT_EQ(raw->RetainCount(), 3);
            // A move hands the reference over: the count stays at 3 and the source is left empty.
            // At the end of the block retained and moved give up theirs, which brings it back to
            // 1.
            Ref<Object> moved = std::move(copy);
            EXPECT_EQ(raw->RetainCount(), 3);
            EXPECT_FALSE(copy);
        }
        EXPECT_EQ(raw->RetainCount(), 1);
        // Detach empties the Ref without releasing, so the reference now belongs to the raw
        // pointer and would leak if it were not adopted again.
        Base* detached = adopted.Detach();
        EXPECT_FALSE(adopted);
        EXPECT_EQ(detached->RetainCount(), 1);
        adopted = AdoptRef(detached);
        adopted = adopted; // self-assignment keeps the object
        EXPECT_EQ(raw->RetainCount(), 1);
    }
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(Null, IsOneImmortalMarker)
{
    Null* marker = Null::Get();
    EXPECT_EQ(marker, Null::Get());
    for (int i = 0; i < 10; ++i)
        marker->Release(); // more releases than retains must not free it
    EXPECT_TRUE(IsNullMarker(Null::Get()));
    EXPECT_FALSE(IsNullMarker(nullptr));
    Ref<Array> array = Array::Make();
    EXPECT_TRUE(array->AddObject(Null::Get()));
    // Frees the array that held the marker, which must leave the marker usable as well.
    array.Reset();
    EXPECT_TRUE(Is<Null>(Null::Get()));
}
