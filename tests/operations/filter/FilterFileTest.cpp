/*
 * Checks that a Filter survives the trip through its text file and that a bad file or a cancelled
 * dialog leaves everything as it was. Conditions are built by field name against a catalogue,
 * added to a level, written with SaveTo or Save, and read back with LoadFrom or Load. SaveTo and
 * LoadFrom take a path and report a refusal as text, while Save and Load also use the path and the
 * mirrored settings held by the anchor. Filters are compared through one text description, so a
 * difference in mode, apply-to, operator or value shows up in a single string.
 */
#include "operations/OperationsFixture.h"

#include "operations/filter/ConditionOperator.h"
#include "operations/filter/Filter.h"
#include "operations/filter/FilterDialogLogic.h"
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

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // can be read at once. Binary mode keeps carriage returns and NUL bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

class FilterFileTest : public testsupport::TemporaryAnchorTest {
protected:
    FilterFileTest() : TemporaryAnchorTest("FilterFileLog-") {}

    // Looks the field up first because the operator row depends on its value type as well as on
    // the operator: Between on Size gives 25, Containing on File Name gives 2. The assertions only
    // leave this helper, so a failed add is reported while the calling test runs on.
    void AddTo(Filter& filter, int32_t level, const char* field, int32_t code, const char* low, const char* high = "")
    {
        const AttributeTemplateNode* node = catalogue->FindByDisplayName(field);
        ASSERT_NE(node, nullptr);
        const int32_t row = OperatorRowIndex(node->GetDefinition().GetValueType(), code);
        // CreateConditionExpr takes the high value before the low one, the reverse of this
        // helper's own parameters.
        OwnedPtr<ConditionExpr> condition = CreateConditionExpr(field, *catalogue, code, high, low, row);
        ASSERT_TRUE(filter.AddCondition(level, condition));
    }

    // A filter of the shape the Filter dialog makes: level 0 All with a size and a name, level 1
    // Any with a date, combined with And.
    Filter TwoLevels()
    {
        Filter filter;
        AddTo(filter, 0, "Size", Op::Between, "1 KB", "2 MB");
        AddTo(filter, 0, "File Name", Op::Containing, "rep");
        // A level exists only once it holds a condition, so its mode and apply-to can be set only
        // after the first AddTo for it.
        filter.GetLevel(0)->SetMode(MatchMode::All);
        AddTo(filter, 1, "Last Modified", Op::GreaterThan, "2005/01/01");
        filter.GetLevel(1)->SetApplyTo(ApplyTo::Both);
        filter.SetSecondLevel(true);
        filter.SetCombination(LevelCombination::And);
        return filter;
    }

    // Returns the exact bytes written. It uses EXPECT, since a fatal gtest assertion cannot be
    // used in a function that returns a value, and each call overwrites the same saved.txt.
    std::string Saved(const Filter& filter)
    {
        const std::string path = temp.File("saved.txt");
        std::string refusal;
        EXPECT_TRUE(filter.SaveTo(path, refusal)) << refusal;
        return testsupport::ReadFile(path);
    }

    // What a filter holds, as the dialog would list it, with its settings.
    static std::string Describe(const Filter& filter)
    {
        std::string text = filter.GetCombination() == LevelCombination::Or ? "or" : "and";
        text += filter.GetSecondLevel() ? " second" : "";
        for (int level = 0; level < 2; ++level) {
            const ConditionList* list = filter.GetLevel(level);
            // A level that was never given a condition is a null list and adds nothing to the
            // text.
            if (list == nullptr)
                continue;
            text += " | L" + std::to_string(level) + (list->GetMode() == MatchMode::Any ? " any" : " all") + " apply "
                + std::to_string(static_cast<int>(list->GetApplyTo()));
            for (const ConditionRow& row : RowsOfLevel(list))
                text += "; " + row.FieldName + " " + std::to_string(row.Code) + " [" + row.LowValue + "]["
                    + row.HighValue + "]";
        }
        return text;
    }

    testsupport::ScriptedUserInterface ui;
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
};

TEST_F(FilterFileTest, WritesTheHeaderAndOneLinePerCondition)
{
    Filter one;
    AddTo(one, 0, "Size", Op::Between, "1 KB", "2 MB");
    AddTo(one, 0, "File Name", Op::Containing, "rep");
    one.GetLevel(0)->SetMode(MatchMode::All);
    // The header holds the combination, the first level's mode and apply-to, the second-level
    // flag, then the second level's mode and apply-to. A condition line holds level, field,
    // operator row, high value and low value, and an absent high value is written as one space.
    EXPECT_EQ(Saved(one), "0,1,0,0,0,0,\n0,Size,25,2 MB,1 KB,\n0,File Name,2, ,rep,\n");
    // Here the leading 1 is And, the fourth value 1 is the second-level flag, 0 is Any for level
    // 1, and 2 is ApplyTo::Both.
    EXPECT_EQ(Saved(TwoLevels()),
              "1,1,0,1,0,2\n,0,Size,25,2 MB,1 KB,\n0,File Name,2, ,rep,\n1,Last Modified,37, ,2005/01/01,\n");
}

TEST_F(FilterFileTest, LoadsWhatItSavedWithUnitsEmptyValuesAndCrLf)
{
    Filter saved = TwoLevels();
    // An operator without a value checks that the space written for an empty text comes back as
    // empty and not as a space.
    AddTo(saved, 1, "Type", Op::IsEmpty, "");
    const std::string bytes = Saved(saved);
    std::string crlf;
    for (const char c : bytes)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The second round reads the same text with CR LF line ends. It must give the same filter, and
    // saving that filter must give the plain LF bytes again.
    for (const std::string& file : {bytes, crlf}) {
        const std::string path = temp.File("filter.txt");
        WriteBytes(path, file);
        Filter loaded;
        std::string refusal;
        ASSERT_TRUE(loaded.LoadFrom(path, refusal)) << refusal;
        EXPECT_EQ(Describe(loaded), Describe(saved));
        EXPECT_EQ(loaded.GetLevel(0)->GetCondition(0)->GetLowValueText(), "1 KB");
        EXPECT_EQ(loaded.GetLevel(0)->GetCondition(0)->GetOperatorRowIndex(), 25);
        EXPECT_EQ(Saved(loaded), bytes);
    }
}

TEST_F(FilterFileTest, RefusesDamagedFilesAndChangesNothing)
{
    const std::string good = "0,1,0,0,0,0,\n0,Size,25,2 MB,1 KB,\n";
    const std::string six =
        "0,Size,23, ,10,\n0,Size,23, ,10,\n0,Size,23, ,10,\n0,Size,23, ,10,\n0,Size,23, ,10,\n0,Size,23, ,10,\n";
    const std::pair<std::string, std::string> damaged[] = {
        {"", "line 1: missing header"},
        {"0,1,0,\n", "line 1: missing second-level flag"},
        {"0,1,x,0,0,0,\n", "line 1: bad level 1 apply-to \"x\""},
        {"0,1,3,0,0,0,\n", "line 1: bad level 1 apply-to \"3\""},
        {"2,1,0,0,0,0,\n", "line 1: bad combination \"2\""},
        {"0,1,0,0,0,0,\n0,Size,25,2 MB,\n", "line 2: fewer than five values"},
        {"0,1,0,0,0,0,\n\n", "line 2: fewer than five values"},
        {"0,1,0,0,0,0,\n2,Size,25, ,1,\n", "line 2: bad level \"2\""},
        {"0,1,0,0,0,0,\n0,Size,49, ,1,\n", "line 2: bad operator row \"49\""},
        {"0,1,0,0,0,0,\n0,Size,0, ,1,\n", "line 2: operator row 0 does not fit the field \"Size\""},
        {"0,1,0,0,0,0,\n0,Sizee,25, ,1,\n", "line 2: unknown field \"Sizee\""},
        {"0,1,0,0,0,0,\n0,Size,25, ," + std::string(300, '7') + ",\n", "line 2: text longer than 299 characters"},
        {"0,1,0,0,0,0,\n0," + std::string(1100, 'S') + ",25, ,1,\n", "line 2: line longer than 1023 characters"},
        {"0,1,0,0,0,0,\n0,Size,25, ,1\r,\n", "line 2: carriage return inside the line"},
        {std::string("0,1,0,0,0,0,\n0,Si\0ze,25, ,1,\n", 28), "the file holds a NUL byte"},
        {"0,1,0,0,0,0,\n" + six + "0,Size,23, ,10,\n", "line 8: a seventh condition in level 1"},
    };
    const std::string loadedPath = temp.File("good.txt");
    WriteBytes(loadedPath, good);
    Filter filter;
    std::string refusal;
    ASSERT_TRUE(filter.LoadFrom(loadedPath, refusal));
    anchor->Folders.FilterFilePath = loadedPath;
    // The 7 is a marker: a load that touched the mirrored settings before failing would replace
    // it.
    anchor->PreFilter.FilterMirrorCombinationOr = 7;
    const std::string before = Describe(filter);
    for (const auto& [bytes, reason] : damaged) {
        SCOPED_TRACE(reason);
        const std::string path = temp.File("damaged.txt");
        WriteBytes(path, bytes);
        anchor->Folders.FilterFilePath = path;
        std::string said;
        // With no owner window, Load takes the path from the settings instead of asking for one.
        // The same filter goes through every damaged file, so a partial change by one of them
        // would also show in the later comparisons.
        EXPECT_FALSE(filter.Load(nullptr, FilterFileSettings{anchor->Folders, anchor->PreFilter}, &said));
        EXPECT_EQ(said, reason);
        EXPECT_EQ(Describe(filter), before);
        EXPECT_EQ(anchor->Folders.FilterFilePath, path);
        EXPECT_EQ(anchor->PreFilter.FilterMirrorCombinationOr, 7);
    }
    // The reason goes to the exception log as well as to the caller's string.
    EXPECT_NE(testsupport::ReadFile(anchor->Folders.ExceptionLogPath)
                  .find("Failed to load filter: line 2: unknown field \"Sizee\""),
              std::string::npos);
}

TEST_F(FilterFileTest, ALevelWithoutConditionsIsNotCreated)
{
    const std::string path = temp.File("header-only.txt");
    // The header alone describes two levels that are both All with apply-to 2. Combination and
    // second-level flag belong to the filter and are kept, but the level settings have no list to
    // live in.
    WriteBytes(path, "1,1,2,1,1,2\n");
    Filter filter;
    std::string refusal;
    ASSERT_TRUE(filter.LoadFrom(path, refusal)) << refusal;
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_EQ(filter.GetCombination(), LevelCombination::And);
    EXPECT_TRUE(filter.GetSecondLevel());
}

TEST_F(FilterFileTest, SaveRefusesWhatCannotBeReadBackAndKeepsTheOldFile)
{
    const std::string path = temp.File("kept.txt");
    WriteBytes(path, "old");
    // The comma separates values in the file, so a value containing one could not be split back
    // correctly.
    const std::pair<const char*, int32_t> unstorable[] = {{"a,b", Op::Containing}, {"", Op::IsNotEmpty}};
    for (const auto& [value, code] : unstorable) {
        Filter filter;
        AddTo(filter, 0, "File Name", code, value);
        std::string refusal;
        EXPECT_FALSE(filter.SaveTo(path, refusal)) << value;
        EXPECT_FALSE(refusal.empty());
        EXPECT_EQ(testsupport::ReadFile(path), "old");
    }
    // Looks for leftovers named after the target with a further suffix, since a refused save must
    // not litter the folder either.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_EQ(entry.path().filename().string().find("kept.txt."), std::string::npos) << "a temporary file was left";
}

TEST_F(FilterFileTest, DialogsChooseThePathAndACancelChangesNothing)
{
    ScriptedChooser chooser;
    Filter filter = TwoLevels();
    filter.SetModified(true);
    int owner = 0;
    // The chooser has no answer yet, which counts as a cancel. Save still returns true then, so
    // its result alone does not tell a caller that a file was written; the modified mark does.
    EXPECT_TRUE(filter.Save(&owner, FilterFileSettings{anchor->Folders, anchor->PreFilter}));
    EXPECT_TRUE(filter.IsModified()) << "a cancelled save keeps the unsaved edits marked";
    EXPECT_FALSE(anchor->Folders.FilterFilePath.has_value());

    chooser.answer = temp.File("chosen");
    ASSERT_TRUE(filter.Save(&owner, FilterFileSettings{anchor->Folders, anchor->PreFilter}));
    EXPECT_FALSE(filter.IsModified());
    // The chosen name had no extension, and the path remembered in the settings is the completed
    // one.
    EXPECT_EQ(anchor->Folders.FilterFilePath, temp.File("chosen.txt"));

    Filter loaded;
    chooser.answer = temp.File("chosen.txt");
    ASSERT_TRUE(loaded.Load(&owner, FilterFileSettings{anchor->Folders, anchor->PreFilter}));
    EXPECT_EQ(Describe(loaded), Describe(filter));
    // A successful load copies the filter's settings into the mirrors. And and All both give 0
    // here, because these two fields record Or and Any.
    EXPECT_EQ(anchor->PreFilter.FilterMirrorCombinationOr, 0);
    EXPECT_EQ(anchor->PreFilter.FilterMirrorLevel0Any, 0);
    EXPECT_TRUE(anchor->PreFilter.FilterMirrorSecondLevel);

    chooser.answer = temp.File("missing.txt");
    // A missing file is reported in a message box and Load still returns true. The remembered path
    // stays at the last file that was really loaded.
    EXPECT_TRUE(loaded.Load(&owner, FilterFileSettings{anchor->Folders, anchor->PreFilter}));
    EXPECT_EQ(ui.TextsOf("box").back(), "\r\n\tInvalid path or file name");
    EXPECT_EQ(anchor->Folders.FilterFilePath, temp.File("chosen.txt"));
}

} // namespace
