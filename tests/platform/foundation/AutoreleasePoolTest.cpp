/*
 * Checks when a reference handed over with Autorelease is given up: at the end of the pool's
 * scope, on an explicit Drain, or at the end of a thread that has no pool. Objects report their
 * destruction through one shared counter, which a test sets to zero before it makes its objects,
 * so two of these tests cannot run at the same time in one process.
 */
#include "foundation/AutoreleasePool.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace foundation;

namespace {

std::atomic<int> freed{0};

class Tracked : public Object {
public:
    ~Tracked() override { freed.fetch_add(1); }
};

// Autoreleases a fresh object while it is being freed.
class Chained : public Object {
public:
    // Counts itself before it adds the second object, so one Chained accounts for two in the total
    // once both are freed.
    ~Chained() override
    {
        freed.fetch_add(1);
        (new Tracked())->Autorelease();
    }
};

} // namespace

TEST(AutoreleasePool, ScopeReleasesWhatWasAutoreleasedInIt)
{
    freed = 0;
    Ref<Tracked> kept = MakeRef<Tracked>();
    {
        AutoreleasePool pool;
        (new Tracked())->Autorelease();
        (new Tracked())->Autorelease();
        // The pool now holds a second reference to kept, so the count is 2 inside the scope and 1
        // after it.
        RetainRef(kept.Get()).Autorelease();
        EXPECT_EQ(kept->RetainCount(), 2);
        EXPECT_EQ(freed.load(), 0);
    }
    EXPECT_EQ(freed.load(), 2);
    EXPECT_EQ(kept->RetainCount(), 1);
}

TEST(AutoreleasePool, InnerPoolDrainsOnlyItsOwnObjects)
{
    freed = 0;
    AutoreleasePool outer;
    size_t before = AutoreleasePool::PendingCount();
    (new Tracked())->Autorelease();
    {
        AutoreleasePool inner;
        (new Tracked())->Autorelease();
        (new Tracked())->Autorelease();
        // Drain empties the pool without ending it: the object added afterwards still lands in
        // inner and is freed at the end of the scope, which takes the total from 2 to 3.
        inner.Drain();
        EXPECT_EQ(freed.load(), 2);
        (new Tracked())->Autorelease();
    }
    EXPECT_EQ(freed.load(), 3);
    EXPECT_EQ(AutoreleasePool::PendingCount(), before + 1);
    outer.Drain();
    EXPECT_EQ(freed.load(), 4);
    EXPECT_EQ(AutoreleasePool::PendingCount(), before);
}

TEST(AutoreleasePool, ObjectsAutoreleasedWhileDrainingAreDrainedToo)
{
    freed = 0;
    {
        AutoreleasePool pool;
        (new Chained())->Autorelease();
        (new Chained())->Autorelease();
    }
    EXPECT_EQ(freed.load(), 4);
}

TEST(AutoreleasePool, PoolsArePerThread)
{
    freed = 0;
    AutoreleasePool mine;
    (new Tracked())->Autorelease();
    std::thread other([] {
        AutoreleasePool theirs;
        (new Tracked())->Autorelease();
        // The count covers the calling thread alone, so the object pending in mine does not show
        // up here.
        EXPECT_EQ(AutoreleasePool::PendingCount(), 1u);
    });
    other.join();
    EXPECT_EQ(freed.load(), 1); // the other thread's object only
    mine.Drain();
    EXPECT_EQ(freed.load(), 2);
}

TEST(AutoreleasePool, ThreadWithoutPoolReleasesWhenItEnds)
{
    freed = 0;
    std::thread worker([] {
        (new Tracked())->Autorelease();
        (new Chained())->Autorelease();
        EXPECT_EQ(freed.load(), 0);
    });
    worker.join();
    // One Tracked, one Chained and the Tracked made by its destructor give 3.
    EXPECT_EQ(freed.load(), 3);
}
