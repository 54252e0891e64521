/*
 * Exercises the template as a catalogue of definitions with three ways in: by id through hash
 * buckets, by display name in any case, and through an ordered list of selected attributes walked
 * with a cursor kept inside the template. A new template is filled from the static tables with ids
 * 0 to 226, and definitions added later take the next ids. The last tests cover how a custom
 * definition gets its value type and width from a variant type and a mode, and what a clone
 * carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/attributes/AttributeTable.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/values/PropertyType.h"

namespace {

std::vector<int32_t> SelectedIds(AttributeTemplate& catalogue)
{
    std::vector<int32_t> ids;
    // The walk moves the template's own cursor, so it disturbs any other walk in progress and
    // leaves the cursor at the end of the list.
    for (auto* d = catalogue.FirstSelected(); d; d = catalogue.NextSelected())
        ids.push_back(d->GetId());
    return ids;
}

void AddCustom(AttributeTemplate& catalogue, const std::string& name)
{
    // The current count serves as the new id. Ids are dense from 0, so with 227 definitions the
    // next id is 227.
    catalogue.Add(
        CreateCustomAttributeDefinition(name, VarType::Bstr, CustomTypeMode::FromVarType, catalogue.GetCount()));
}

TEST(AttributeTemplate, NewTemplateHolds227IdsWithFileNameAloneSelected)
{
    AttributeTemplate catalogue(DefaultTemplateName);
    EXPECT_EQ(catalogue.GetName(), "Default Template");
    EXPECT_EQ(catalogue.GetCount(), 227);
    EXPECT_EQ(catalogue.GetCustomBase(), 200);
    EXPECT_EQ(SelectedIds(catalogue), std::vector<int32_t>{FILE_NAME});
    EXPECT_EQ(catalogue.NextSelected(), nullptr); // the cursor stays at the end

    // All 227 ids are below 256, so each has a bucket to itself and no chain exists yet.
    for (int32_t id = 0; id < 227; ++id) {
        const auto& bucket = catalogue.GetBuckets()[static_cast<std::size_t>(id)];
        ASSERT_NE(bucket.Get(), nullptr) << id;
        EXPECT_EQ(bucket->GetDefinition().GetId(), id);
        EXPECT_EQ(bucket->GetNextInBucket(), nullptr);
    }
    const auto* typist = catalogue.FindDefinition(226);
    ASSERT_NE(typist, nullptr);
    EXPECT_EQ(typist->GetDisplayName(), "Typist");
    EXPECT_EQ(typist->GetValueType(), PropertyType::Text);
    EXPECT_EQ(typist->GetVariantType(), VarType::Bstr);
    EXPECT_EQ(typist->GetCategory(), AttributeCategory::Custom);
    // Custom ids are the base 200 plus the row, so 202 is the third custom row.
    EXPECT_EQ(catalogue.FindDefinition(202)->GetValueType(), PropertyType::Date); // Date completed
    EXPECT_EQ(catalogue.FindDefinition(227), nullptr);
}

TEST(AttributeTemplate, TableRowsBecomeDefinitionsWithTheirFlagsAndWidths)
{
    AttributeTemplate catalogue(DefaultTemplateName);
    const auto* readOnly = catalogue.FindDefinition(IS_READONLY);
    EXPECT_TRUE(readOnly->IsImposeable());
    EXPECT_FALSE(readOnly->IsChosenForImpose());
    EXPECT_EQ(readOnly->GetMaxValueWidth(), 1u);
    // Alignment is 2 for this yes-or-no value and 1 for the text of the file name below.
    EXPECT_EQ(readOnly->GetAlignment(), 2u);
    EXPECT_EQ(readOnly->GetPixelWidth(), 130);
    EXPECT_EQ(readOnly->GetControlId(), 21097);
    const auto* name = catalogue.FindDefinition(FILE_NAME);
    EXPECT_FALSE(name->IsImposeable());
    EXPECT_EQ(name->GetAlignment(), 1u);
    EXPECT_EQ(name->GetColumnWidth(), 35);
    EXPECT_EQ(name->GetSavedColumnWidth(), 35);
    EXPECT_EQ(name->GetMaxValueWidth(), 0u);
    EXPECT_EQ(name->GetTypeName(), "");
    EXPECT_FALSE(catalogue.IsSelected(FILE_TYPE));
    EXPECT_TRUE(catalogue.IsSelected(FILE_NAME));
}

TEST(AttributeTemplate, LooksUpDisplayNamesInAnyCase)
{
    AttributeTemplate catalogue(DefaultTemplateName);
    for (const char* text : {"file name", "FILE NAME", "File Name", "fIlE nAmE"}) {
        auto* node = catalogue.FindByDisplayName(text);
        ASSERT_NE(node, nullptr) << text;
        EXPECT_EQ(node->GetDefinition().GetId(), FILE_NAME);
    }
    // The look-up reaches the custom rows as well as the fixed ones, and it needs the whole name:
    // a shortened or empty text finds nothing.
    EXPECT_EQ(catalogue.FindByDisplayName("typist")->GetDefinition().GetId(), 226);
    EXPECT_EQ(catalogue.FindByDisplayName("WM/ALBUMTITLE")->GetDefinition().GetId(), 66);
    EXPECT_EQ(catalogue.FindByDisplayName("File Nam"), nullptr);
    EXPECT_EQ(catalogue.FindByDisplayName(""), nullptr);
}

TEST(AttributeTemplate, CustomIdsContinueFrom227AndShareBucketsAbove255)
{
    AttributeTemplate catalogue(DefaultTemplateName);
    // Adds 29 definitions, ids 227 to 255, which fills the last free buckets. The next id, 256,
    // wraps to bucket 256 % 256 = 0 and is chained behind id 0, so a search by id must follow the
    // chain.
    for (int i = 227; i < 256; ++i)
        AddCustom(catalogue, "Custom " + std::to_string(i));
    EXPECT_EQ(catalogue.GetCount(), 256);
    AddCustom(catalogue, "Late Comer");
    EXPECT_EQ(catalogue.GetCount(), 257);
    const auto& bucket0 = catalogue.GetBuckets()[0];
    EXPECT_EQ(bucket0->GetDefinition().GetId(), 0);
    ASSERT_NE(bucket0->GetNextInBucket(), nullptr);
    EXPECT_EQ(bucket0->GetNextInBucket()->GetDefinition().GetId(), 256);
    EXPECT_EQ(catalogue.Find(256)->GetDefinition().GetDisplayName(), "Late Comer");
    EXPECT_EQ(catalogue.FindByDisplayName("late comer")->GetDefinition().GetId(), 256);
    // An empty pointer is refused with -1 and uses up no id.
    EXPECT_EQ(catalogue.Add(OwnedPtr<AttributeDefinition>()), -1);
    EXPECT_EQ(catalogue.GetCount(), 257);
}

TEST(AttributeTemplate, SelectedListIsRebuiltInOrderWithoutDuplicates)
{
    AttributeTemplate catalogue(DefaultTemplateName);
    // Puts the cursor on a node first, so the check below shows that clearing the list also drops
    // the cursor.
    catalogue.FirstSelected();
    catalogue.ClearSelected();
    EXPECT_EQ(catalogue.GetCursor(), nullptr);
    EXPECT_EQ(catalogue.NextSelected(), nullptr);
    EXPECT_EQ(catalogue.FirstSelected(), nullptr);
    EXPECT_TRUE(catalogue.AppendSelected(FILE_NAME));
    EXPECT_TRUE(catalogue.AppendSelected(FILE_SIZE));
    EXPECT_TRUE(catalogue.AppendSelected(210));
    // A second append of the same id and an id with no definition both return false and leave the
    // list as it was.
    EXPECT_FALSE(catalogue.AppendSelected(FILE_SIZE));
    EXPECT_FALSE(catalogue.AppendSelected(5000));
    EXPECT_EQ(SelectedIds(catalogue), (std::vector<int32_t>{FILE_NAME, FILE_SIZE, 210}));
    EXPECT_EQ(catalogue.GetSelectedTail()->GetDefinition().GetId(), 210);
}

TEST(AttributeTemplateIterator, WalksBucketsInOrderAndStopsAtTheFirstEmptyBucket)
{
    AttributeTemplate catalogue(DefaultTemplateName);
    int32_t expected = 0;
    // Bucket 227 is the first empty one, which ends the walk after ids 0 to 226. The final count
    // guards against a loop that stops early.
    for (AttributeTemplateIterator walk(catalogue); walk.GetNode(); walk.Next())
        EXPECT_EQ(walk.GetNode()->GetDefinition().GetId(), expected++);
    EXPECT_EQ(expected, 227);
}

// One input pair of variant type and mode, followed by the value type, column width and type name
// expected from it.
struct CustomCase {
    uint16_t VarType;
    uint32_t Mode;
    uint32_t ValueType;
    int32_t Width;
    const char* TypeName;
};

TEST(CreateCustomAttributeDefinition, TypeAndWidthByModeAndVarType)
{
    // With mode 1 the variant type decides the value type. The other modes listed force it, while
    // the type name still follows the variant type: type 8 with mode 64 is a number named "Text".
    // The width depends on the route too, as a number is 22 wide by its variant type and 10 when
    // forced.
    const CustomCase cases[] = {
        {11, 1, PropertyType::YesNo, 1, "Yes or No"}, {3, 1, PropertyType::Number, 22, "Number"},
        {20, 1, PropertyType::Number, 22, "Number"},  {64, 1, PropertyType::Date, 10, "Date"},
        {31, 1, PropertyType::Text, 25, "Text"},      {0x1003, 1, PropertyType::Text, 25, "Vector"},
        {65, 1, PropertyType::Text, 25, "Binary"},    {13, 1, PropertyType::Text, 25, "Unknown Type"},
        {8, 64, PropertyType::Number, 10, "Text"},    {3, 128, PropertyType::Text, 25, "Number"},
        {8, 256, PropertyType::YesNo, 1, "Text"},     {8, 512, PropertyType::Date, 10, "Text"},
    };
    for (const auto& c : cases) {
        auto d = CreateCustomAttributeDefinition("Prop", c.VarType, c.Mode, 240);
        // An assertion rather than an expectation, because the pointer is dereferenced right
        // after.
        ASSERT_TRUE(d) << c.VarType << "/" << c.Mode;
        EXPECT_EQ(d->GetValueType(), c.ValueType) << c.VarType << "/" << c.Mode;
        EXPECT_EQ(d->GetColumnWidth(), c.Width);
        EXPECT_EQ(d->GetSavedColumnWidth(), c.Width);
        EXPECT_EQ(d->GetVariantType(), c.VarType);
        EXPECT_EQ(d->GetTypeName(), c.TypeName);
        EXPECT_EQ(d->GetId(), 240);
        EXPECT_EQ(d->GetKey(), "Prop");
        EXPECT_EQ(d->GetDisplayName(), "Prop");
        EXPECT_EQ(d->GetCategory(), AttributeCategory::Custom);
        EXPECT_EQ(d->GetState(), AttributeState::Available);
        EXPECT_EQ(d->GetControlId(), 0);
        EXPECT_EQ(d->GetFlags(), AttributeFlags::Imposeable);
        EXPECT_EQ(d->GetAlignment(), c.ValueType == PropertyType::Text ? 1u : 2u);
    }
}

TEST(CreateCustomAttributeDefinition, RefusesTypelessPropertiesAndUnknownModes)
{
    // Variant types 0 and 1 and the mode 2 yield an empty pointer, so callers must test the result
    // before using it.
    EXPECT_FALSE(CreateCustomAttributeDefinition("A", 0, 1, 230));
    EXPECT_FALSE(CreateCustomAttributeDefinition("A", 1, 1, 230));
    EXPECT_FALSE(CreateCustomAttributeDefinition("A", 8, 2, 230));
    EXPECT_EQ(VarTypeName(1), "No Type");
}

TEST(AttributeDefinition, CloneCopiesEveryFieldAndTheVarType)
{
    auto custom = CreateCustomAttributeDefinition("Client", 8, 1, 201);
    custom->SetPixelWidth(77);
    custom->SetChosenForImpose(true);
    // Widening only ever raises the width: 13 is kept when 5 follows.
    custom->WidenMaxValueWidth(13);
    custom->WidenMaxValueWidth(5);
    EXPECT_EQ(custom->GetMaxValueWidth(), 13u);
    // The three values changed after creation must appear in the clone, which shows that it copies
    // the current state and not just the creation arguments.
    auto copy = custom->Clone();
    EXPECT_EQ(copy->GetPixelWidth(), 77);
    EXPECT_TRUE(copy->IsChosenForImpose());
    EXPECT_EQ(copy->GetMaxValueWidth(), 13u);
    EXPECT_EQ(copy->GetVariantType(), 8);
    EXPECT_EQ(copy->GetTypeName(), "Text");
    EXPECT_EQ(copy->GetDisplayName(), "Client");

    AttributeDefinitionFields fields;
    fields.Id = 7;
    fields.Key = "K";
    fields.DisplayName = "D";
    fields.ValueType = PropertyType::Date;
    // An alignment of 3 is neither of the values seen for custom definitions, so finding it again
    // shows that the given one is kept.
    fields.Alignment = 3;
    auto plain = CreateAttributeDefinition(fields);
    EXPECT_EQ(plain->GetAlignment(), 3u);
    auto plainCopy = plain->Clone();
    EXPECT_EQ(plainCopy->GetKey(), "K");
    // A definition made from plain fields has variant type 0, and so has its clone.
    EXPECT_EQ(plainCopy->GetVariantType(), 0);
}

} // namespace
