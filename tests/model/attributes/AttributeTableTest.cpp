/*
 * Holds the static attribute tables to rules written out again in the tests. The loops derive the
 * expected flags, widths, states and categories from a row's id and compare them with the row, so
 * that an edited or misplaced row fails with its id or name in the message. The first test ties
 * the id to the index, which the direct look-ups by number in the later tests depend on. Names are
 * folded to lower case before they enter a set, which makes two names differing only in case count
 * as duplicates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "model/attributes/AttributeTable.h"

namespace {

std::string Folded(std::string_view text)
{
    std::string folded(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

bool InRange(int id, int low, int high)
{
    return id >= low && id <= high;
}

TEST(AttributeTable, IdsAreDenseAndEqualTheRowIndex)
{
    for (std::size_t i = 0; i < AttributeTable.size(); ++i)
        EXPECT_EQ(AttributeTable[i].Id, static_cast<int32_t>(i));
    EXPECT_EQ(AttributeTable[FILE_NAME].Key, "FILE_NAME");
    EXPECT_EQ(AttributeTable[DO_IMPOSE].Key, "DO_IMPOSE");
    EXPECT_EQ(AttributeTable[INSPECTION_ID].Key, "INSPECTION_ID");
}

TEST(AttributeTable, KeysAndDisplayNamesAreUniqueIgnoringCaseAndFitTheirFields)
{
    std::set<std::string> names, keys;
    for (const auto& row : AttributeTable) {
        // The second member of insert's result is false when the folded name is already in the
        // set, so a duplicate fails at its later row.
        EXPECT_TRUE(names.insert(Folded(row.DisplayName)).second) << row.DisplayName;
        EXPECT_TRUE(keys.insert(Folded(row.Key)).second) << row.Key;
        EXPECT_FALSE(row.DisplayName.empty());
        EXPECT_LE(row.Key.size(), 51u);
        EXPECT_LE(row.DisplayName.size(), 51u);
    }
}

TEST(AttributeTable, ControlIdsAreUniqueAndZeroOnlyForMediaAndInternalRows)
{
    std::set<int32_t> controls;
    for (const auto& row : AttributeTable) {
        // These rows must have control id 0. The others need a non-zero one, and only those enter
        // the set, so the repeated zeros don't count as duplicates.
        const bool none = InRange(row.Id, FirstMediaId, LastMediaId) || row.Id >= DATE_BUCKET_LOW;
        if (none) {
            EXPECT_EQ(row.ControlId, 0) << row.Id;
        } else {
            EXPECT_NE(row.ControlId, 0) << row.Id;
            EXPECT_TRUE(controls.insert(row.ControlId).second) << row.ControlId;
        }
    }
}

TEST(AttributeTable, StateWidthAndExportFlagsFollowTheirRules)
{
    // Ids whose initial value width is 1; for the rest it must be 0.
    const std::set<int> widthOne = {12, 13, 14, 15, 16, 17, 49, 52, 196};
    for (const auto& row : AttributeTable) {
        // FILE_NAME is tested first because it alone starts out shown. Ids from DO_IMPOSE on are
        // internal, and what remains is available.
        const uint32_t state = row.Id == FILE_NAME ? AttributeState::Shown
            : row.Id >= DO_IMPOSE                  ? AttributeState::Internal
                                                   : AttributeState::Available;
        EXPECT_EQ(row.State, state) << row.Id;
        EXPECT_EQ(row.InitialValueWidth, widthOne.count(row.Id) ? 1u : 0u) << row.Id;
        EXPECT_EQ(row.IsAttribute, row.Id <= MAIL_ENTRY_ID ? 1 : 0) << row.Id;
        // The second flag covers the same id range as IsAttribute, less the four ids named here.
        const bool second = row.Id <= MAIL_ENTRY_ID && row.Id != FILE_LOCATION && row.Id != IS_DIRECTORY
            && row.Id != MAIL_FOLDER_COUNT && row.Id != MAIL_COUNT;
        EXPECT_EQ(row.SecondFlag, second ? 1 : 0) << row.Id;
    }
}

TEST(AttributeTable, ImposeableSetIsExactlyTheWritableAttributes)
{
    std::set<int> expected = {7,  8,  9,  10, 11, 13, 16, 20, 21, 22, 23, 24, 27, 33, 34, 38, 40, 50, 51,
                              52, 53, 54, 55, 56, 57, 58, 65, 66, 67, 68, 69, 70, 78, 83, 84, 86, 87, 100};
    // Adds the run 105 to 153 without 122, which is 48 ids. Comparing whole sets catches a row
    // that wrongly gained the flag as well as one that lost it.
    for (int id = 105; id <= 153; ++id)
        if (id != 122)
            expected.insert(id);
    expected.insert(161);
    std::set<int> actual;
    for (const auto& row : AttributeTable)
        if (row.Imposeable)
            actual.insert(row.Id);
    EXPECT_EQ(actual, expected);
}

TEST(AttributeTable, MediaRowsShareCategoryWidthAndKeyAsName)
{
    for (int id = FirstMediaId; id <= LastMediaId; ++id) {
        const auto& row = AttributeTable[static_cast<std::size_t>(id)];
        EXPECT_EQ(row.Category, AttributeCategory::Media) << id;
        EXPECT_EQ(row.ColumnWidth, 20) << id;
        // Rows 65 and 69 have a display name of their own, checked after the loop.
        if (id != 65 && id != 69) {
            EXPECT_EQ(row.Key, row.DisplayName) << id;
        }
    }
    EXPECT_EQ(AttributeTable[65].DisplayName, "Media_Author");
    EXPECT_EQ(AttributeTable[69].DisplayName, "Media_Title");
    EXPECT_EQ(AttributeTable[72].ValueType, 16u);   // Duration: Int64
    EXPECT_EQ(AttributeTable[87].ValueType, 2u);    // FileSize: Int
    EXPECT_EQ(AttributeTable[122].ValueType, 16u);  // WM/EncodingTime, a FILETIME: Int64
    EXPECT_EQ(AttributeTable[103].ValueType, 256u); // Stridable: YesNo
    EXPECT_EQ(AttributeTable[102].ValueType, 128u); // Signature_Name: Text
}

TEST(AttributeTable, CategoriesOfTheGroups)
{
    for (const auto& row : AttributeTable) {
        // Starting from the row's own category lets rows outside the three groups pass; only a row
        // inside a group can fail here.
        uint32_t expected = row.Category;
        if (row.Id >= DATE_BUCKET_LOW)
            expected = AttributeCategory::Internal;
        if (InRange(row.Id, MAIL_FOLDER_COUNT, MAIL_ENTRY_ID))
            expected = AttributeCategory::Outlook;
        if (InRange(row.Id, PDF_TITLE, PDF_PAGE_SIZE))
            expected = AttributeCategory::PDF;
        EXPECT_EQ(row.Category, expected) << row.Id;
    }
    EXPECT_EQ(AttributeTable[CATEGORY].Category, AttributeCategory::DocumentSummary);
    EXPECT_EQ(AttributeTable[BYTES].ValueType, 4u);
    EXPECT_EQ(AttributeCategoryWord(AttributeCategory::DocumentSummary), "Summary");
    EXPECT_EQ(AttributeCategoryWord(AttributeCategory::Internal), "Default");
}

TEST(CustomAttributeTable, TwentySevenTextRowsAndTwoDates)
{
    std::set<std::string> names;
    for (const auto& row : CustomAttributeTable) {
        EXPECT_EQ(row.Reserved, 0);
        EXPECT_LE(row.Name.size(), 47u);
        EXPECT_TRUE(names.insert(Folded(row.Name)).second);
        // Only these two names expect variant type 7; the other rows expect 8.
        const bool date = row.Name == "Date completed" || row.Name == "Recorded date";
        EXPECT_EQ(row.VarType, date ? 7 : 8) << row.Name;
    }
    // Order matters here, since a template numbers the custom rows from 200 by position: the first
    // is 200 and the last of 27 is 226.
    EXPECT_EQ(CustomAttributeTable.front().Name, "Checked by");
    EXPECT_EQ(CustomAttributeTable.back().Name, "Typist");
}

} // namespace
