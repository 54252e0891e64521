// The XML import's reading of the two text files the export library writes, on hand-written
// files: the field list with a custom field, the data lines with their damaged forms.
#include "operations/import/ImportLine.h"
#include "support/AnchorImportContext.h"
#include "operations/import/ImportXML.h"

#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Writes the field list and the data lines an XML import reads into a temporary Work folder, runs
// ImportXML on them and checks the columns, the tree and the failure texts. ReadFieldList comes
// before ReadImportText in each test: it sets up the template and the column order that the data
// lines follow. A successful read leaves its result in the anchor's PendingResult; a failed one
// leaves that empty and the reason in GetFailure. The way a line is cut into values is tested
// apart, through SplitImportLine.
class ImportXmlText : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        anchor =
            testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "ImportLog-" + std::to_string(::getpid()) + ".txt");
        // Each line is a display name, a TAB and the number of its value type. "Reviewed On" is
        // the one the catalogue does not know, with the same type number as "Last Modified".
        Write("ImportFieldList.txt",
              "File Name\t9\r\nSize\t3\r\nLast Modified\t7\r\nModify Time\t8\r\nReviewed On\t7\r\n");
    }
    void TearDown() override
    {
        // Copied before the anchor that holds the path is destroyed.
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        std::filesystem::remove(log);
    }
    void Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps CR LF as written. The stream is a temporary, so the file is closed at
        // the end of the statement, and a second call replaces the former text.
        std::ofstream(temp.File("Work/" + name), std::ios::binary) << text;
    }
    // A data line: kind, inspection id, INDEX_TAG, the five fields, FILE_TYPE, FILE_LOCATION,
    // TREE_PATH, the edited mark.
    static std::string Line(const std::vector<std::string>& values)
    {
        std::string line;
        // An empty line marks the first value, which gets no TAB before it. Quotes inside a value
        // are not doubled here, so values must not contain any.
        for (const std::string& value : values)
            line += (line.empty() ? "\"" : "\t\"") + value + "\"";
        return line + "\r\n";
    }

    testsupport::ScopedTimeZone zone{"America/Los_Angeles"};
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
};

} // namespace

TEST_F(ImportXmlText, AFieldTheCatalogueLacksBecomesACustomAttributeOfItsCode)
{
    ImportXML import("/data/x.xml", testsupport::ImportContextOf(*anchor));
    ASSERT_TRUE(import.ReadFieldList());
    AttributeTemplate& catalogue = *import.GetTemplate();
    const AttributeTemplateNode* custom = catalogue.FindByDisplayName("Reviewed On");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetDefinition().GetValueType(), PropertyType::Date);
    // The five listed fields stand between two fixed columns before and four after, eleven in all.
    // A data line has twelve values because its leading kind is not a column.
    EXPECT_EQ(import.GetColumns(),
              (std::vector<int32_t>{INSPECTION_ID, INDEX_TAG, FILE_NAME, FILE_SIZE, FILE_MODIFY_DATE, FILE_MODIFY_TIME,
                                    custom->GetDefinition().GetId(), FILE_TYPE, FILE_LOCATION, TREE_PATH, DO_IMPOSE}));
    std::vector<int32_t> selected;
    // The selection holds just the fields of the list, in its order; the fixed columns around them
    // are not selected.
    for (auto* node = catalogue.GetSelectedHead(); node; node = node->GetNextSelected())
        selected.push_back(node->GetDefinition().GetId());
    EXPECT_EQ(selected,
              (std::vector<int32_t>{FILE_NAME, FILE_SIZE, FILE_MODIFY_DATE, FILE_MODIFY_TIME,
                                    custom->GetDefinition().GetId()}));
}

TEST_F(ImportXmlText, ReadsTheLinesIntoATreeWithTheirTypes)
{
    // The root comes first with tag 0, and its relative location is accepted. The tag 0.0 comes
    // after 0.1.0, so the last record has to climb back to the root.
    Write("Import.txt",
          Line({"4", "7", "0", "data", "", "", "", "", "FLD", "Tree/data", "data", "0"})
              + Line({"4", "7", "0.1", "sub", "", "2005/01/31", "23:15:00", "", "FLD", "/data/sub", "data/sub", "0"})
              // TABs outside the quotes are read the same as one.
              + "\"4\"\t\t\"7\"\t\"0.1.0\"\t\"a.txt\"\t\"12\"\t\" "
                "\"\t\"\"\t\"2006/02/01\"\t\"txt\"\t\"/data/sub/a.txt\"\t\"data/sub/a.txt\"\t\"1\"\r\n"
              // A field's line ends are its own, CR LF and LF alike.
              + Line({"4", "7", "0.0", "b\r\nc\n.txt", "0", "", "", "", "txt", "/data/b.txt", "data/b.txt", "0"}));
    ImportXML import("/data/x.xml", testsupport::ImportContextOf(*anchor));
    ASSERT_TRUE(import.ReadFieldList());
    testing::internal::CaptureStdout();
    // The outcome is kept and asserted after the capture has ended, since a failed ASSERT leaves
    // the test at once and would leave stdout captured.
    const bool read = import.ReadImportText();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read) << import.GetFailure();
    ASSERT_TRUE(anchor->PendingResult);
    EXPECT_EQ(anchor->PendingResult->GetOrigin(), ResultOrigin::XmlImport);
    EXPECT_EQ(anchor->InspectionKind, 1);
    const TreeNode* root = anchor->PendingResult->GetRoot();
    const TreeNode* sub = root->GetFirstChild();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetName(), "sub");
    const FATFile& folder = *sub->GetAttributes();
    EXPECT_EQ(folder.GetValue(FILE_MODIFY_DATE)->GetText(), "2005/01/31");
    EXPECT_EQ(folder.GetValue(FILE_MODIFY_TIME)->GetText(), "23:15:00");
    // The first child of sub is a.txt, the line with the doubled TABs; its values must still land
    // in their own columns.
    const FATFile& file = *sub->GetFirstChild()->GetAttributes();
    EXPECT_EQ(file.GetValue(FILE_SIZE)->GetText(), "12");
    EXPECT_EQ(file.GetValue(FILE_MODIFY_DATE), nullptr) << "a blank value is no value";
    EXPECT_EQ(file.GetValue(DO_IMPOSE)->GetText(), "1");
    // The id of a custom attribute is looked up by display name, as the tests have no constant for
    // it.
    const int32_t reviewed = import.GetTemplate()->FindByDisplayName("Reviewed On")->GetDefinition().GetId();
    EXPECT_EQ(file.GetTemplate()->FindDefinition(reviewed)->GetValueType(), PropertyType::Date);
    // The line ends inside the quotes belong to the name, so they neither end the record nor get
    // converted.
    EXPECT_EQ(root->GetLastChild()->GetName(), "b\r\nc\n.txt");
    // Released while import and the anchor are both still alive.
    anchor->PendingResult.Reset();
}

TEST_F(ImportXmlText, ADamagedLineFailsTheImportAndLeavesNothingPending)
{
    const std::string good = Line({"4", "7", "0", "data", "", "", "", "", "FLD", "Tree/data", "data", "0"});
    // Twelve values are expected: the first case has thirteen and the second eleven. Columns count
    // from 1 with the kind as the first, so the date is column 6 and the time column 7. The kinds
    // 10 and 0 are both refused.
    const std::pair<std::string, const char*> cases[] = {
        {Line({"4", "7", "0.0", "a.txt", "1", "", "", "", "txt", "/data/a.txt", "a", "0", "extra"}), "Line 2"},
        {Line({"4", "7", "0.0", "a.txt", "1", "", "", "txt", "/data/a.txt", "a", "0"}), "Line 2"},
        {Line({"10", "7", "0.0", "a.txt", "1", "", "", "", "txt", "/data/a.txt", "a", "0"}), "Line 2, column 1"},
        {Line({"0", "7", "0.0", "a.txt", "1", "", "", "", "txt", "/data/a.txt", "a", "0"}), "Line 2, column 1"},
        {Line({"4", "7", "0.0", "a.txt", "1", "31/01/2005", "", "", "txt", "/data/a.txt", "a", "0"}), "column 6"},
        {Line({"4", "7", "0.0", "a.txt", "1", "", "11pm", "", "txt", "/data/a.txt", "a", "0"}), "column 7"},
        {Line({"4", "7", "0.0", "a.txt", "1", "", "", "", "txt", "a.txt", "a", "0"}), "no absolute path"},
        {Line({"4", "7", "0.0", "a.txt", "1", "", "", "", "txt", "/data/../etc", "a", "0"}), "component"},
        {Line({"4", "7", "", "a.txt", "1", "", "", "", "txt", "/data/a.txt", "a", "0"}), "No Type is Found"},
    };
    for (const auto& [line, reason] : cases) {
        Write("Import.txt", good + line);
        // A new import for each case, so nothing read from the line before carries over.
        ImportXML import("/data/x.xml", testsupport::ImportContextOf(*anchor));
        ASSERT_TRUE(import.ReadFieldList());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(import.ReadImportText()) << line;
        testing::internal::GetCapturedStdout();
        // The expected text is a fragment, so the wording around it may change without breaking
        // the test.
        EXPECT_NE(import.GetFailure().find(reason), std::string::npos) << import.GetFailure();
        EXPECT_FALSE(anchor->PendingResult) << line;
    }
}

TEST(SplitImportLine, ReadsTheQuotingOfTheExportTextFiles)
{
    // A TAB inside quotes is part of the value, and a doubled quote stands for one, so four quotes
    // in a row are a single quote character. The byte \xff passes unchanged although it is not
    // valid UTF-8. A value whose closing quote is missing is dropped, while those before it are
    // kept.
    const struct {
        std::string line;
        std::vector<std::string> values;
    } cases[] = {
        {"\"a\"\t\"b\"", {"a", "b"}},
        {"\"say \"\"hi\"\"\"\t\"\"", {"say \"hi\"", ""}},
        {"\"a\tb\"\t\"O'Neil & <co>\"", {"a\tb", "O'Neil & <co>"}},
        {"\"\xff\"\t\"\"\"\"", {"\xff", "\""}},
        {"\"whole\"\t\"never closed", {"whole"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitImportLine(c.line), c.values) << c.line;
}
