/*
 * Checks two ways of holding a heap object by counting live instances: the tracked type's
 * constructor and destructor move a counter that belongs to the test. One test takes a sole owner
 * through resetting, replacing and moving, the other shares an object through the count kept
 * inside it.
 */
#include "shared/base/OwnedPtr.h"
#include "shared/base/RefCounted.h"

#include <gtest/gtest.h>

namespace {

struct Tracked : RefCounted {
    explicit Tracked(int& alive) : alive(alive) { ++alive; }
    ~Tracked() override { --alive; }
    int& alive;
};

} // namespace

TEST(OwnedPtr, DeletesWhatItHoldsExactlyOnce)
{
    int alive = 0;
    {
        OwnedPtr<Tracked> p(new Tracked(alive));
        EXPECT_EQ(alive, 1);
        Tracked* same = p.Get();
        p.Reset(same); // the held object: nothing happens
        EXPECT_EQ(alive, 1);
        p.Replace(new Tracked(alive));
        EXPECT_EQ(alive, 1);
        // The move goes to a holder of another pointer type and leaves p empty, so the reset of p
        // below deletes nothing.
        OwnedPtr<Base> moved(std::move(p));
        EXPECT_FALSE(p);
        EXPECT_EQ(alive, 1);
        p.Reset(nullptr);
    }
    EXPECT_EQ(alive, 0);
    OwnedPtr<Tracked> empty;
    EXPECT_FALSE(empty);
}

TEST(RefCounted, LastHolderDeletesAndTheCountIsWide)
{
    int alive = 0;
    auto* object = new Tracked(alive);
    {
        CountedRef<Tracked> first(object);
        {
            CountedRef<Tracked> second = first;
            EXPECT_EQ(object->ReferenceCount(), 2u);
        }
        EXPECT_EQ(object->ReferenceCount(), 1u);
        for (int i = 0; i < 70000; ++i) // beyond what 16 bits could count
            object->AddReference();
        EXPECT_EQ(object->ReferenceCount(), 70001u);
        // Dropping what was added by hand leaves first with the last reference, so the end of its
        // scope deletes the object.
        for (int i = 0; i < 70000; ++i)
            RefCounted::DropReference(object);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}
