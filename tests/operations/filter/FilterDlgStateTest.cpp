// Dialog 214's logic without its widgets: the checks and list lines of a condition, the level
// rules, Save and Load with the save-changes question, and what Ok hands over.
#include "operations/OperationsFixture.h"

#include "operations/filter/ConditionOperator.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/filter/FilterDlgState.h"
#include "operations/filter/FilterFileChooser.h"
#include "settings/Anchor.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryAnchorTest.h"
#include "operations/ScriptedChooser.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace optest;
namespace Op = ConditionOperator;

namespace {

// A holder over a filter of its own and the test catalogue.
class TestHolder : public FilterHolder {
public:
    // The members are public so that tests can inspect or replace the filter without going through
    // the interface.
    TestHolder() : filter(new Filter), catalogue(TestCatalogue()) {}
    // Lends the filter without giving up ownership. The result is null once an empty pointer has
    // been handed to SetFilter, and it dangles after the filter is replaced.
    Filter* GetFilter() override { return filter.Get(); }
    void SetFilter(OwnedPtr<Filter> next) override { filter = std::move(next); }
    AttributeTemplate& GetCatalogue() override { return *catalogue; }
    OwnedPtr<Filter> filter;
    CountedRef<AttributeTemplate> catalogue;
};

// Only a distinct, non-null handle is needed. The variable is static so that its address stays
// valid after the return.
WindowHandle Owner()
{
    static int dialog = 0;
    return &dialog;
}

// Each test builds its own FilterDlgState over these members. The state works on the holder and
// the slot for pre-inspection filters, and as a local variable it is destroyed before them.
class FilterDlgStateTest : public testsupport::TemporaryAnchorTest {
protected:
    FilterDlgStateTest() : TemporaryAnchorTest("FilterDlgLog-") {}

    // The field must be in the catalogue, because its type is read from there.
    ConditionEntry Entry(const char* field, int32_t code, std::string low = {}, std::string high = {})
    {
        ConditionEntry entry;
        entry.FieldName = field;
        entry.Type = holder.catalogue->FindByDisplayName(field)->GetDefinition().GetValueType();
        // An operator that the type does not offer leaves Row at its default, which counts as no
        // operator selected. The "#Files" with Containing case relies on this.
        if (const auto row = ReducedOperatorRowIndex(entry.Type, code))
            entry.Row = *row;
        entry.Low = std::move(low);
        entry.High = std::move(high);
        return entry;
    }

    // Takes the entry by value, so temporaries can be passed and any clearing done by the state
    // hits only this copy. A test that wants to see the clearing calls state.Add itself.
    bool Add(FilterDlgState& state, int32_t level, ConditionEntry entry) { return state.Add(level, entry); }

    std::vector<std::string> Boxes() const { return ui.TextsOf("box"); }

    testsupport::ScriptedUserInterface ui;
    TestHolder holder;
    InspectionFilters filters;
};

TEST_F(FilterDlgStateTest, ValuesAreCheckedByTypeWithTheMessagesOfEach)
{
    // A reversed range has two wordings, chosen by type: this one for "#Files", dates and times,
    // the other for "Test Long", "Duration", "Test Double" and "Size".
    const std::string intRange = "Low value can not be greater than high value. Please enter correct Low and High "
                                 "value in the respective fields.";
    const std::string wideRange = "Low-Value greater than high Value.Please enter proper high-Value and low-value";
    struct Case {
        const char* field;
        int32_t code;
        const char* low;
        const char* high;
        // Empty: the values pass.
        std::optional<std::string> message;
    };
    // Sizes are compared with their units: "500 KB" to "1 MB" passes although 500 is above 1,
    // while "2 MB" to "1 MB" is refused. A value of blanks counts as missing, and IsEmpty and Yes
    // need no value.
    const Case cases[] = {
        {"#Files", Op::Between, "10", "5", intRange},
        {"#Files", Op::Between, "5", "10", std::nullopt},
        {"#Files", Op::EqualTo, "1x", "", "Low Value not a numeric type.Please enter a proper low-Value"},
        {"#Files", Op::Between, "1", "x", "High Value not a numeric type.Please enter a proper high-Value"},
        {"#Files", Op::EqualTo, "  ", "", "Please Give A Proper Low Value"},
        {"#Files", Op::Between, "1", "", "Please Give A Proper High Value"},
        {"#Files", Op::IsEmpty, "", "", std::nullopt},
        {"Test Long", Op::Between, "10", "5", wideRange},
        {"Duration", Op::Between, "10", "5", wideRange},
        {"Test Double", Op::Between, "2.5", "1.5", wideRange},
        {"Size", Op::EqualTo, "10 KB", "", std::nullopt},
        {"Size", Op::Between, "500 KB", "1 MB", std::nullopt},
        {"Size", Op::Between, "2 MB", "1 MB", wideRange},
        {"File Name", Op::Containing, "rep", "", std::nullopt},
        {"Is Read-only", Op::Yes, "", "", std::nullopt},
        {"Last Modified", Op::Between, "2005/06/30", "2005/01/01", intRange},
        {"Modify Time", Op::Between, "10:00:00", "09:00:00", intRange},
    };
    for (const Case& c : cases) {
        ConditionEntry entry = Entry(c.field, c.code, c.low, c.high);
        EXPECT_EQ(CheckConditionValues(entry), c.message) << c.field << " " << c.low << " " << c.high;
    }
    // No field name is set, so the first check answers before type or operator matter.
    ConditionEntry none;
    EXPECT_EQ(CheckConditionValues(none), "Please Select A Fileld Name");
    ConditionEntry noOperator = Entry("#Files", Op::Containing);
    EXPECT_EQ(CheckConditionValues(noOperator), "Please Select A Condition Term");
}

TEST_F(FilterDlgStateTest, ListLinesPadNameOperatorAndLowValue)
{
    // The blanks around " 1 KB " must be gone before the line is built, or the column widths below
    // would not fit.
    ConditionEntry between = Entry("Size", Op::Between, " 1 KB ", "2 MB");
    ASSERT_FALSE(CheckConditionValues(between));
    // Name, operator and a low value followed by a high one are padded to 27, 20 and 27
    // characters: "Size" 4 + 23, "Between" 7 + 13, "1 KB" 4 + 23. The last value gets no padding.
    EXPECT_EQ(BuildListLine(between).Line,
              std::string("Size") + std::string(23, ' ') + "Between" + std::string(13, ' ') + "1 KB"
                  + std::string(23, ' ') + "2 MB");
    // StartsWith takes one value, so the high one is left out of the line and also cleared in the
    // entry itself.
    ConditionEntry single = Entry("File Name", Op::StartsWith, "rep", "ignored");
    EXPECT_EQ(BuildListLine(single).Line,
              "File Name" + std::string(18, ' ') + "Starts With" + std::string(9, ' ') + "rep");
    EXPECT_TRUE(single.High.empty());
    // IsEmpty takes no value: "x" is dropped, and the line ends with the operator's padding, 8 +
    // 12 = 20.
    ConditionEntry empty = Entry("File Name", Op::IsEmpty, "x");
    EXPECT_EQ(BuildListLine(empty).Line, "File Name" + std::string(18, ' ') + "Is Empty" + std::string(12, ' '));
    EXPECT_TRUE(empty.Low.empty());

    // Fresh entries are added here, so the lines come from the state's own filter and must match
    // the ones built directly, in the order of adding.
    FilterDlgState state(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner());
    ASSERT_TRUE(Add(state, 0, Entry("Size", Op::Between, "1 KB", "2 MB")));
    ASSERT_TRUE(Add(state, 0, Entry("File Name", Op::StartsWith, "rep")));
    EXPECT_EQ(state.Lines(0), (std::vector<std::string>{*BuildListLine(between).Line, *BuildListLine(single).Line}));
}

TEST_F(FilterDlgStateTest, LevelRulesRefuseWithTheirBoxesAndChangeNothing)
{
    FilterDlgState state(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner());
    // Level 1 needs a condition in level 0 first. The messages count levels from one, so index 0
    // is "Level 1" in them.
    EXPECT_FALSE(Add(state, 1, Entry("File Name", Op::Containing, "a")));
    EXPECT_EQ(ui.Shown().back().caption, "Filter Error");
    EXPECT_EQ(ui.Shown().back().text, "Level 1 is Empty.\nPlease add condition in Level 1.");
    // A refused condition must not mark the copy as changed, since that would bring up the save
    // question on a later Load.
    EXPECT_FALSE(state.Working().IsModified());

    for (int i = 0; i < MaxConditionsPerLevel; ++i)
        ASSERT_TRUE(Add(state, 0, Entry("File Name", Op::Containing, std::to_string(i))));
    // Kept in a variable and passed to state.Add directly, because the Add helper would hide the
    // clearing that is checked below.
    ConditionEntry seventh = Entry("File Name", Op::Containing, "7");
    EXPECT_FALSE(state.Add(0, seventh));
    EXPECT_EQ(Boxes().back(), "Failed To Add Condition.");
    EXPECT_FALSE(seventh.FieldName) << "every held text is cleared";
    EXPECT_EQ(state.Lines(0).size(), 6U);

    // Once level 1 holds a condition, level 0 may shrink but must not become empty.
    ASSERT_TRUE(Add(state, 1, Entry("#Files", Op::GreaterThan, "2")));
    EXPECT_FALSE(state.ClearAll(0));
    EXPECT_EQ(Boxes().back(), "Failed to clear conditions of Level 1. First clear conditions of Level 2");
    // Five of the six conditions may go, always from the front as the rest move up. The sixth
    // delete would empty level 0 and is refused until level 1 is cleared.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(state.Delete(0, 0));
    EXPECT_FALSE(state.Delete(0, 0));
    EXPECT_EQ(Boxes().back(), "Failed to delete condition of Level 1. First clear conditions of Level 2");
    ASSERT_TRUE(state.ClearAll(1));
    EXPECT_TRUE(state.Delete(0, 0));
    EXPECT_TRUE(state.Working().IsEmpty());

    // A value the filter file could not store back.
    EXPECT_FALSE(Add(state, 0, Entry("File Name", Op::Containing, "a,b")));
    // The file separates its values with commas, so such a value is refused when it is added, not
    // when it is saved.
    EXPECT_EQ(Boxes().back(), "A condition value cannot hold a comma or a line end: the filter file cannot store it.");
    EXPECT_TRUE(state.Working().IsEmpty());
}

TEST_F(FilterDlgStateTest, OkHandsTheCopyToTheHolderOrThePreInspectionSlotAndAnEmptyOneResetsTheMirror)
{
    {
        FilterDlgState state(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner());
        ASSERT_TRUE(Add(state, 0, Entry("File Name", Op::EndsWith, ".txt")));
        ASSERT_TRUE(Add(state, 1, Entry("File Name", Op::StartsWith, "a")));
        FilterDlgChoices choices;
        // Any and ApplyTo are indexed by level: false for level 0 gives MatchMode::All, and 1 for
        // level 1 gives Folders.
        choices.Any = {false, true};
        choices.ApplyTo = {0, 1};
        choices.NextLevel = true;
        choices.Or = false;
        state.Ok(choices);
    }
    // Valid only until the next Ok replaces the holder's filter.
    const Filter& held = *holder.filter;
    EXPECT_EQ(held.GetLevel(0)->GetMode(), MatchMode::All);
    EXPECT_EQ(held.GetLevel(1)->GetApplyTo(), ApplyTo::Folders);
    EXPECT_TRUE(held.GetSecondLevel());
    EXPECT_EQ(held.GetCombination(), LevelCombination::And);

    // Each mirror value is set to the opposite of what the reset writes, so the checks below
    // cannot pass by chance.
    anchor->PreFilter.FilterMirrorCombinationOr = 0;
    anchor->PreFilter.FilterMirrorLevel0Any = 0;
    anchor->PreFilter.FilterMirrorSecondLevel = true;
    {
        // This state starts from the filter handed over above, so both levels are filled. Level 1
        // has to be cleared first, or clearing level 0 would be refused.
        FilterDlgState state(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner());
        ASSERT_TRUE(state.ClearAll(1));
        ASSERT_TRUE(state.ClearAll(0));
        state.Ok(state.Choices());
    }
    // An empty working copy is handed over as no filter at all. That is why building another state
    // throws next, and why the holder is given a new filter before the test goes on.
    EXPECT_EQ(holder.filter.Get(), nullptr);
    EXPECT_EQ(anchor->PreFilter.FilterMirrorCombinationOr, 1);
    EXPECT_EQ(anchor->PreFilter.FilterMirrorLevel0Any, 1);
    EXPECT_FALSE(anchor->PreFilter.FilterMirrorSecondLevel);
    EXPECT_THROW(FilterDlgState(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner()),
                 Exception)
        << "Filter Object Not Found";

    holder.filter.Reset(new Filter);
    // Set before the state is built, so that its first choices already follow this mode, in which
    // "Both" is not offered.
    anchor->PreFilter.PreInspectionMode = true;
    EXPECT_EQ(ApplyToChoices(true), (std::vector<std::string>{"Files", "Folders"}));
    EXPECT_EQ(ApplyToChoices(false).back(), "Both");
    FilterDlgState state(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner());
    EXPECT_EQ(state.Choices().ApplyTo[0], 0) << "Files in pre-inspection mode";
    ASSERT_TRUE(Add(state, 0, Entry("File Name", Op::EndsWith, ".txt")));
    // Compares addresses, so even an equal replacement filter would be noticed.
    const Filter* before = holder.filter.Get();
    state.Ok(state.Choices());
    EXPECT_EQ(holder.filter.Get(), before) << "the holder keeps its filter in pre-inspection mode";
    // Stops the test if the slot is empty, since the next line dereferences it.
    ASSERT_TRUE(filters.Pre);
    EXPECT_EQ(filters.Pre->GetLevel(0)->GetApplyTo(), ApplyTo::Files);
}

TEST_F(FilterDlgStateTest, LoadAfterAnEditAsksFirstAndADamagedFileChangesNothing)
{
    ScriptedChooser chooser;
    const std::string saved = temp.File("Work/two.txt");
    {
        // Written through SaveTo, so the later Load reads a real filter file. Its condition is on
        // "#Files" while the edit below is on "File Name", so the start of the list line tells
        // which one is in place.
        Filter two;
        OwnedPtr<ConditionExpr> condition =
            CreateConditionExpr("#Files", *holder.catalogue, Op::GreaterThan, "", "3", *ReducedOperatorRowIndex(2, 3));
        two.AddCondition(0, condition);
        std::string refusal;
        ASSERT_TRUE(two.SaveTo(saved, refusal)) << refusal;
    }
    FilterDlgState state(holder, FilterFileSettings{anchor->Folders, anchor->PreFilter}, filters, Owner());
    ASSERT_TRUE(Add(state, 0, Entry("File Name", Op::Containing, "rep")));
    const std::string edited = temp.File("Work/edited.txt");

    // Save: the edit is written and nothing is loaded.
    chooser.answer = edited;
    int asked = 0;
    // The callback counts the question and then gives the answer: 1 saves, 0 ignores the changes.
    // The chooser's path is used for the save here and for loading in the later calls.
    state.Load(state.Choices(), [&] { return ++asked, 1; });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(std::filesystem::exists(edited));
    EXPECT_EQ(state.Lines(0).size(), 1U);
    EXPECT_NE(state.Lines(0)[0].find("File Name"), std::string::npos);
    EXPECT_FALSE(state.Working().IsModified());

    // Ignore: the chosen file is loaded.
    state.MarkModified();
    chooser.answer = saved;
    // The save above cleared the modified mark, so it had to be set again for the question to
    // appear.
    state.Load(state.Choices(), [&] { return ++asked, 0; });
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(state.Lines(0).size(), 1U);
    EXPECT_EQ(state.Lines(0)[0].substr(0, 6), "#Files");

    // A damaged file: the working copy stays and the reason is shown.
    const std::string damaged = temp.File("Work/damaged.txt");
    // The second line names a field that the catalogue does not know. The temporary stream closes
    // at the end of this statement, so the text is on disk before Load reads it.
    std::ofstream(damaged) << "0,0,0,0,0,0,\n0,No Such Field,3, ,1,\n";
    chooser.answer = damaged;
    // The successful load left the copy unmodified, so the count must stay at 2 although a
    // callback is passed.
    state.Load(state.Choices(), [&] { return ++asked, 0; });
    EXPECT_EQ(asked, 2) << "an unmodified copy loads without asking";
    ASSERT_EQ(state.Lines(0).size(), 1U);
    EXPECT_EQ(state.Lines(0)[0].substr(0, 6), "#Files");
    const std::string box = Boxes().back();
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    // The size check after it then shows that text follows.
    EXPECT_EQ(box.rfind("Failed to load filter.\n Please try again\n", 0), 0U) << box;
    EXPECT_GT(box.size(), std::string("Failed to load filter.\n Please try again\n").size()) << "the reason follows";
}

} // namespace
