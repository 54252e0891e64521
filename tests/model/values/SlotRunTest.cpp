#include "model/values/SlotRun.h"

#include "model/values/PropertyType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

OwnedPtr<PropertyValue> Int64(std::int64_t number)
{
    OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Int64);
    value->SetRawValue(&number);
    return value;
}

} // namespace

// An absent run differs from a run of no slots; the slots own their values, and a move hands
// them over (the sanitizers see any value lost or freed twice).
TEST(SlotRun, IsAbsentUntilMadeAndOwnsTheValuesOfItsSlots)
{
    SlotRun absent;
    EXPECT_FALSE(absent.has_value());
    EXPECT_TRUE(absent.Slots().empty());
    const SlotRun none(0);
    EXPECT_TRUE(none.has_value());
    EXPECT_EQ(none.size(), 0u);

    SlotRun run(20);
    ASSERT_EQ(run.size(), 20u);
    for (const ValueSlot& slot : run.Slots())
        EXPECT_FALSE(slot);
    run[0] = Int64(1);
    run[19] = Int64(19);
    SlotRun moved(std::move(run));
    EXPECT_FALSE(run.has_value());
    ASSERT_EQ(moved.size(), 20u);
    EXPECT_EQ(*static_cast<const std::int64_t*>(moved[19]->GetRawValue()), 19);
    absent = std::move(moved);
    EXPECT_EQ(*static_cast<const std::int64_t*>(absent[0]->GetRawValue()), 1);
    absent = SlotRun(600); // larger than a pool cell: the ordinary heap
    EXPECT_EQ(absent.size(), 600u);
    EXPECT_FALSE(absent[599]);
}
