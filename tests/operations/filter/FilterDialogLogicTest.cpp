/*
 * Exercises the filter and search dialogs' rules without any widgets: rows built from the test
 * catalogue are checked, matched to edits or pickers, and applied to a Filter. The fixture
 * supplies the catalogue, and its row helper builds on its field helper, so ids in the rows agree
 * with the catalogue passed to the apply functions. Rows reach those functions directly, without
 * passing through the row check first. The apply tests reuse one Filter over several calls to show
 * that each call rebuilds the levels instead of adding to them.
 */
#include "operations/OperationsFixture.h"

#include "operations/filter/FilterDialogLogic.h"

#include <gtest/gtest.h>

using namespace optest;
namespace Op = ConditionOperator;
namespace PT = PropertyType;

namespace {

class FilterDialogLogicTest : public testing::Test {
protected:
    // The name must exist in the catalogue, because the lookup result is dereferenced at once.
    FieldEntry Field(const char* name) const
    {
        const AttributeDefinition& definition = catalogue->FindByDisplayName(name)->GetDefinition();
        return {definition.GetDisplayName(), definition.GetId(), definition.GetValueType()};
    }

    // Carries the operator's code, not its row index. The third value stays empty, and high is
    // left out for operators that take one value.
    ConditionRow Row(const char* name, int32_t code, const char* low, const char* high = "") const
    {
        return {name, Field(name).Id, "", low, high, code};
    }

    CountedRef<AttributeTemplate> catalogue = TestCatalogue();
};

TEST_F(FilterDialogLogicTest, ChecksTypedRowsAsTheFilterDialogDoes)
{
    struct CheckCase {
        const char* field; // null: none selected
        // Empty: no operator selected.
        std::optional<int32_t> code;
        const char* low;
        const char* high;
        bool valid;
        const char* message;
    };
    const char* lowAboveHigh = "Low value can not be greater than high value. Please enter correct Low and High "
                               "value in the respective fields.";
    // The cases follow the order of the checks: field, operator, missing values, number format,
    // then range. Between 20 and 10 is refused for "#Files", yet "10 KB" to "1 Byte" passes for
    // "Size", so the range check does not cover sizes here. "Test ULong" is refused with an empty
    // message.
    const CheckCase cases[] = {
        {nullptr, Op::EqualTo, "1", "", false, "Please Select A Field Before Adding A Condition"},
        {"#Files", std::nullopt, "1", "", false, "Please Select A Condition Operator Before Adding A Condition"},
        {"#Files", Op::IsEmpty, "", "", true, ""},
        {"Is Read-only", Op::Yes, "", "", true, ""},
        {"#Files", Op::EqualTo, "   ", "", false, "Please Enter A Proper Low Value"},
        {"#Files", Op::Between, "1", "", false, "Please Enter A Proper High Value"},
        {"#Files", Op::EqualTo, "0", "", false, "Low Value not a numeric type.Please enter a proper low-Value"},
        {"#Files", Op::Between, "5", "x", false, "High Value not a numeric type.Please enter a proper low-Value"},
        {"#Files", Op::Between, "20", "10", false, lowAboveHigh},
        {"Test Double", Op::Between, "2.5", "2.25", false, lowAboveHigh},
        {"#Files", Op::Between, " 10 ", " 20", true, ""},
        {"Size", Op::Between, "10 KB", "1 Byte", true, ""},
        {"Last Modified", Op::Between, "2005/06/30", "2005/01/01", false, lowAboveHigh},
        {"File Name", Op::Containing, "rep", "", true, ""},
        {"Test ULong", Op::EqualTo, "1", "", false, ""},
    };
    for (const CheckCase& c : cases) {
        // All cases share the same two expectations, so the trace is what tells a failing one
        // apart. The null test is needed because a std::string cannot be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.field ? c.field : "no field") + " " + c.low);
        // The check takes both values as strings it may change, so each case gets its own copies.
        std::string low = c.low;
        std::string high = c.high;
        // A null name must not reach Field, which would look it up; it becomes an empty optional
        // instead.
        const std::optional<FieldEntry> field = c.field ? std::optional<FieldEntry>(Field(c.field)) : std::nullopt;
        const RowCheck check = CheckFilterRow(field, c.code, low, high);
        EXPECT_EQ(check.Valid, c.valid);
        EXPECT_EQ(check.Message, c.message);
    }
    // Trimming is written back to the caller's strings, so "  10 " comes back as "10".
    std::string low = "  10 ";
    std::string high = " 20 ";
    CheckFilterRow(Field("#Files"), Op::Between, low, high);
    EXPECT_EQ(low, "10");
    EXPECT_EQ(high, "20");
}

TEST_F(FilterDialogLogicTest, OperatorsOpenTheirEditsAndPickers)
{
    // Packs the four flags as low edit, high edit, low picker, high picker. The value() call
    // throws when there is no rule, so a missing rule fails the test instead of reading as four
    // false flags.
    const auto rule = [this](const char* name, int32_t code, ConditionDialog dialog) {
        const ValueControls c = OperatorRule(Field(name), code, dialog).value();
        return std::array<bool, 4>{c.LowEdit, c.HighEdit, c.LowPicker, c.HighPicker};
    };
    const auto filter = ConditionDialog::Filter;
    const auto search = ConditionDialog::Search;
    // Between opens both sides and EqualTo only the low one. For "Size" and "Last Modified" the
    // pickers take the place of the edits, and IsEmpty opens nothing.
    EXPECT_EQ(rule("#Files", Op::Between, filter), (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(rule("#Files", Op::EqualTo, filter), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(rule("Size", Op::Between, filter), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(rule("Last Modified", Op::GreaterThan, filter), (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(rule("File Name", Op::IsEmpty, filter), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(rule("File Name", Op::Containing, search), (std::array<bool, 4>{true, false, false, false}));
    // A type without a rule gives an empty optional, which differs from a rule with everything
    // closed.
    EXPECT_FALSE(OperatorRule(Field("Test ULong"), Op::EqualTo, filter).has_value());
    // Built by hand to fix the type at Int64. The same entry gets no picker in the filter dialog
    // but a size picker in the search dialog, and the Int64 edits below are enabled the opposite
    // way round.
    const FieldEntry duration{"Duration", 300, PT::Int64};
    EXPECT_EQ(PickerFor(duration, filter), PickerKind::None);
    EXPECT_EQ(PickerFor(duration, search), PickerKind::Size);
    EXPECT_EQ(PickerFor(Field("Size"), filter), PickerKind::Size);
    EXPECT_EQ(PickerFor(Field("Modify Time"), filter), PickerKind::Time);
    EXPECT_FALSE(ValueEditsEnabledFor(PT::Date, filter));
    EXPECT_FALSE(ValueEditsEnabledFor(PT::Int64, search));
    EXPECT_TRUE(ValueEditsEnabledFor(PT::Int64, filter));
}

TEST_F(FilterDialogLogicTest, FieldListShowsTheSelectedAttributesFirstAndNoInternalOnes)
{
    const std::vector<FieldEntry> fields = FieldListOf(*catalogue);
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front().DisplayName, "File Name");
    EXPECT_TRUE(catalogue->IsSelected(fields.front().Id));
    for (const FieldEntry& field : fields)
        EXPECT_NE(catalogue->FindDefinition(field.Id)->GetCategory(), 1u) << field.DisplayName;
    // From the first unselected field on, ids must rise. The order within the selected fields
    // ahead of it is not checked, and if every field is selected the range is empty and passes.
    const auto firstOther = std::find_if(fields.begin(), fields.end(),
                                         [this](const FieldEntry& f) { return !catalogue->IsSelected(f.Id); });
    EXPECT_TRUE(
        std::is_sorted(firstOther, fields.end(), [](const FieldEntry& a, const FieldEntry& b) { return a.Id < b.Id; }));
}

TEST_F(FilterDialogLogicTest, FilterRowsBecomeLevelsAndASeventhRowIsDropped)
{
    Filter filter;
    FilterDialogRows rows;
    // Seven equal rows against a limit of six: the first six are kept and the seventh adds one
    // message. Level1 of the rows becomes level 0 of the filter.
    rows.Level1.assign(7, Row("Size", Op::Between, "1 KB", "2 MB"));
    rows.Level1Any = false;
    EXPECT_EQ(ApplyFilterRows(rows, *catalogue, filter), std::vector<std::string>{"Failed To Add Condition."});
    ASSERT_NE(filter.GetLevel(0), nullptr);
    EXPECT_EQ(filter.GetLevel(0)->GetCount(), 6);
    EXPECT_EQ(filter.GetLevel(0)->GetMode(), MatchMode::All);
    // Row gives only an operator code, so this index has been derived from it on the way into the
    // condition.
    EXPECT_EQ(filter.GetLevel(0)->GetCondition(0)->GetOperatorRowIndex(), 28);

    FilterDialogRows second;
    // Only the second level has rows. Applying them to the same filter also removes the level 0
    // left by the first call.
    second.Level2 = {Row("File Name", Op::EndsWith, ".txt")};
    second.AddNextLevel = true;
    second.CombinationOr = false;
    second.RemoveEmptyFolders = false;
    EXPECT_TRUE(ApplyFilterRows(second, *catalogue, filter).empty());
    EXPECT_EQ(filter.GetLevel(0), nullptr);
    ASSERT_NE(filter.GetLevel(1), nullptr);
    EXPECT_TRUE(filter.GetSecondLevel());
    EXPECT_EQ(filter.GetCombination(), LevelCombination::And);
    EXPECT_FALSE(filter.GetRemoveEmptyFolders());
    TestAttributes file(catalogue.Get(), {FILE_NAME});
    StoreText(file, FILE_NAME, "a.txt");
    // "a.txt" ends with ".txt", so level 1 accepts it. The absent level 0 does not block it, even
    // with the levels combined by And.
    EXPECT_TRUE(filter.Accept(&file));

    // Level2 still holds its row, but without the next level it is not applied, and the filter
    // ends up empty.
    second.AddNextLevel = false;
    EXPECT_TRUE(ApplyFilterRows(second, *catalogue, filter).empty());
    EXPECT_FALSE(filter.GetSecondLevel());
    EXPECT_TRUE(filter.IsEmpty());
}

TEST_F(FilterDialogLogicTest, SearchRowsRebuildLevelZeroOnEveryOk)
{
    Filter filter;
    std::vector<ConditionRow> rows(7, Row("File Name", Op::Containing, "a"));
    EXPECT_EQ(ApplySearchRows(rows, *catalogue, filter), std::optional<std::string>("Failed To Add Condition."));
    // Six rows now fit. Had the failed call's conditions been kept, adding these to them would
    // have gone over the limit again.
    rows.pop_back();
    EXPECT_EQ(ApplySearchRows(rows, *catalogue, filter), std::nullopt) << "the list can be mended and OK pressed again";
    EXPECT_EQ(filter.GetLevel(0)->GetCount(), 6);
    EXPECT_EQ(filter.GetLevel(0)->GetMode(), MatchMode::All);
    EXPECT_EQ(filter.GetLevel(0)->GetCondition(5)->GetOperatorRowIndex(), 5);
    // The type for which CheckFilterRow gives no message does get one here.
    const std::vector<ConditionRow> unhandled = {Row("Test ULong", Op::EqualTo, "1")};
    EXPECT_EQ(ApplySearchRows(unhandled, *catalogue, filter), std::optional<std::string>("Unhandled Property Type"));
}

} // namespace
