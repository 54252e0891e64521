// The general attribute object: a slot for every id its catalogue had when it was made.
#include "model/kinds/FATImportFile.h"

#include "model/attributes/CustomAttributeDefinition.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The count is read before Add runs, so the definition is created with the number of entries that
// precede it.
void AddCustom(AttributeTemplate& catalogue, const char* name)
{
    catalogue.Add(CreateCustomAttributeDefinition(name, VarType::Bstr, CustomTypeMode::Text, catalogue.GetCount()));
}

// Adds custom definitions until the count is reached. A new template already has 227, so asking
// for 227 adds nothing, while 229 would add "Custom 0" and "Custom 1".
CountedRef<AttributeTemplate> CatalogueOfCount(int32_t count)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    for (int i = 0; catalogue->GetCount() < count; ++i)
        AddCustom(*catalogue, ("Custom " + std::to_string(i)).c_str());
    return catalogue;
}

} // namespace

TEST(FATImportFile, HoldsEveryIdOfItsCatalogueInItsOwnSlots)
{
    CountedRef<AttributeTemplate> catalogue = CatalogueOfCount(227);
    ASSERT_EQ(catalogue->GetCount(), 227);
    FATImportFile file(catalogue.Get(), KindSettings{});
    // Ids run from 0 to 227 inclusive, which makes 228 slots for a count of 227; id 228 is the
    // first one outside.
    EXPECT_EQ(file.GetSlotCount(), 228);
    for (int32_t id : std::initializer_list<int32_t>{0, FILE_NAME, 150, DO_IMPOSE, INSPECTION_ID, 200, 227}) {
        EXPECT_TRUE(file.CanHold(id)) << id;
        EXPECT_TRUE(file.Has(id)) << id;
    }
    EXPECT_FALSE(file.CanHold(228));
    EXPECT_FALSE(file.Has(228));
    // The base part still took DO_IMPOSE false, but this class reads 196 from its general slot.
    EXPECT_EQ(file.GetSlot(DO_IMPOSE).Get(), nullptr);
    // The general part is 40 + 4 * 228 = 952, plus whatever the base holds beyond its own object
    // size. The qualified call is needed to get the base's figure and not this class's total
    // again.
    EXPECT_EQ(file.GetStorageSize(), 40u + 4u * 228u + file.FATFile::GetStorageSize() - sizeof(FATFile));
    EXPECT_TRUE(StoreText(file, 210, "custom value"));
    EXPECT_EQ(file.GetTextValue(210), "custom value");
    EXPECT_FALSE(file.Allocate(228));
    EXPECT_EQ(file.GetKind(), 10);
    EXPECT_EQ(file.GetClassName(), "FATImportFile");
}

TEST(FATImportFile, AnIdAddedLaterCanBeHeldButHasNoSlotUntilAClone)
{
    CountedRef<AttributeTemplate> catalogue = CatalogueOfCount(227);
    FATImportFile file(catalogue.Get(), KindSettings{});
    ASSERT_TRUE(StoreText(file, FILE_NAME, "a.txt"));
    for (const char* name : {"Later 1", "Later 2", "Later 3"})
        AddCustom(*catalogue, name);
    // CanHold follows the catalogue as it grows, but the slot table keeps the size it had at
    // construction. A store to the new id therefore fails and does not enlarge the table.
    EXPECT_TRUE(file.CanHold(229));
    EXPECT_FALSE(file.Has(229));
    EXPECT_FALSE(StoreText(file, 229, "skipped"));
    OwnedPtr<FATFile> clone = file.Clone();
    // Clone returns the base type, so a cast is needed to reach GetSlotCount; the owning pointer
    // keeps the object.
    auto* copy = dynamic_cast<FATImportFile*>(clone.Get());
    ASSERT_NE(copy, nullptr);
    // The clone sizes its table from the current catalogue: 228 + 3 = 231 slots, with the added
    // ones empty.
    EXPECT_EQ(copy->GetSlotCount(), file.GetSlotCount() + 3);
    EXPECT_EQ(copy->GetTextValue(FILE_NAME), "a.txt");
    for (int32_t id : {228, 229, 230})
        EXPECT_EQ(copy->GetValue(id), nullptr);
}

TEST(FATImportFile, OnlyTheFullFactoryMakesKindTen)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    FileAttributesParams params;
    params.Kind = 10;
    params.Template = catalogue.Get();
    OwnedPtr<FATFile> made = CreateFileAttributes(params);
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetClassName(), "FATImportFile");
    // Keeps the factory's output out of the test log. The text is not checked, but it must still
    // be fetched to end the capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(CreateEmptyFileAttributes(10, catalogue.Get(), KindSettings{}).Get(), nullptr);
    testing::internal::GetCapturedStdout();
}
