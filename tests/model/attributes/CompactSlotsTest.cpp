/*
 * Tests the container that creates value slots on demand, first alone and then inside a
 * FATSimpleFile. Reach makes a slot if needed and returns it, whereas Find only looks and gives
 * null for a slot not made. A file relies on this to answer for every id in its range without
 * using storage for empty ones.
 */
#include <gtest/gtest.h>

#include "model/attributes/CompactSlots.h"
#include "model/kinds/FATSimpleFile.h"
#include "model/values/PropertyType.h"
#include "model/ModelTestSupport.h"

#include <vector>

namespace {

OwnedPtr<PropertyValue> Int64(int64_t number)
{
    OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Int64);
    value->SetRawValue(&number);
    return value;
}

int64_t Number(const ValueSlot& slot)
{
    return *static_cast<const int64_t*>(slot->GetRawValue());
}

// Passed to SizeOfValues as its measuring function. An empty slot counts as 0, so only stored
// values add to the total.
uint32_t Sizes(std::span<const ValueSlot> slots)
{
    uint32_t total = 0;
    for (const auto& slot : slots)
        total += slot ? static_cast<uint32_t>(slot->GetSize()) : 0;
    return total;
}

TEST(CompactSlots, SlotsAreMadeWhenReachedAndNeverMove)
{
    CompactSlots<20, 3> slots;
    EXPECT_EQ(slots.Find(7), nullptr);
    EXPECT_EQ(slots.SizeOfValues(&Sizes), 0u);
    std::vector<ValueSlot*> reached;
    for (const std::size_t index :
         {19u, 0u, 7u, 3u, 12u, 5u, 6u, 1u, 2u, 4u, 8u, 9u, 10u, 11u, 13u, 14u, 15u, 16u, 17u, 18u}) {
        reached.push_back(&slots.Reach(index));
        *reached.back() = Int64(static_cast<int64_t>(index));
    }
    // Index 7 was the third one reached and 12 the fifth, hence positions 2 and 4.
    EXPECT_EQ(&slots.Reach(7), reached[2]); // the same slot when reached again
    EXPECT_EQ(slots.Find(12), reached[4]);
    for (std::size_t index = 0; index < 20; ++index)
        EXPECT_EQ(Number(*slots.Find(index)), static_cast<int64_t>(index));
    EXPECT_EQ(slots.SizeOfValues(&Sizes), 20 * Int64(0)->GetSize());
}

TEST(CompactSlots, CopiesHoldTheValuesButNoEmptySlot)
{
    CompactSlots<20, 2> source;
    source.Reach(4) = Int64(40);
    source.Reach(9); // made, no value
    source.Reach(15) = Int64(150);
    source.Reach(1) = Int64(10);
    CompactSlots<20, 2> copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Find(9), nullptr);
    EXPECT_EQ(Number(*copy.Find(4)), 40);
    EXPECT_EQ(Number(*copy.Find(15)), 150);
    EXPECT_EQ(Number(*copy.Find(1)), 10);
    // Different addresses prove that the copy owns its values, so replacing one in the source
    // can't show through.
    EXPECT_NE(copy.Find(4)->Get(), source.Find(4)->Get());
    EXPECT_EQ(copy.SizeOfValues(&Sizes), source.SizeOfValues(&Sizes));
    source.Reach(4) = Int64(41); // a value replaced in the source only
    EXPECT_EQ(Number(*copy.Find(4)), 40);
}

TEST(CompactSlots, AFileAnswersForEveryIdItCanHoldWhateverItFilled)
{
    const CountedRef<AttributeTemplate> catalogue = NewTemplate();
    FATSimpleFile file(catalogue.Get(), KindSettings{});
    const uint32_t empty = file.GetStorageSize();
    for (int32_t id = FILE_NAME; id <= CRC_32; ++id) {
        // Asking about an empty id must not create its slot; the unchanged storage size afterwards
        // confirms it.
        EXPECT_TRUE(file.Has(id));
        EXPECT_EQ(file.GetValue(id), nullptr);
    }
    EXPECT_EQ(file.GetStorageSize(), empty);
    EXPECT_TRUE(StoreText(file, CRC_32, "ABCD0123"));
    EXPECT_TRUE(StoreInt64(file, FILE_SIZE, 5));
    EXPECT_EQ(file.GetTextValue(CRC_32), "ABCD0123");
    EXPECT_EQ(RawOf<int64_t>(file, FILE_SIZE), 5);
    EXPECT_EQ(file.GetValue(FILE_NAME), nullptr);
    const OwnedPtr<FATFile> clone = file.Clone();
    EXPECT_EQ(clone->GetTextValue(CRC_32), "ABCD0123");
    EXPECT_EQ(clone->GetStorageSize(), file.GetStorageSize());
    // Emptying the slot of the original leaves the clone's value in place.
    file.GetSlot(CRC_32).Reset();
    EXPECT_EQ(file.GetValue(CRC_32), nullptr);
    EXPECT_EQ(clone->GetTextValue(CRC_32), "ABCD0123");
}

} // namespace
