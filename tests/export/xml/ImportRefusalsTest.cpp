// Damaged and hostile files for both imports: workbooks written by a script (openpyxl, zipfile)
// and XML documents of a real export spoilt in the ways an attacker or a careless edit would.
// Each gives its clear box and changes nothing: no pending result, the kind as it was.
#include "ImportSupport.h"
#include "support/AnchorImportContext.h"

#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"
#include "model/values/PropertyType.h"
#include "support/TestEnvironment.h"

#include <fstream>

namespace {

// Puts both imports through files that must be refused, and a few that must succeed, and checks
// the boxes shown as well as the state left behind. Workbooks come from a script; XML documents
// are a fresh export whose text is edited in memory and written under Work. Refused is the shared
// path for the failing cases: it puts the anchor in a known state, runs one import, checks that
// nothing moved, and returns the boxes as one string with their count in `boxes`. Kind 7 differs
// from the 1 a successful folder import leaves, so a stray write to the kind shows.
constexpr int32_t UntouchedKind = 7;

class ImportRefusals : public ImportTest {
protected:
    // The script runs anew on each call, into the test's own temporary folder, and the trailing
    // slash lets callers append a file name. A method that returns a value cannot use ASSERT, so a
    // failing script is recorded and the path is returned all the same.
    std::string MakeWorkbooks() const
    {
        const std::string folder = temp.File("Workbooks");
        // The single quotes keep a path with blanks as one shell argument, so neither path may
        // hold a single quote itself.
        const std::string command = "/usr/bin/python3 '" + std::string(QDX_IMPORT_WORKBOOKS) + "' '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return folder + "/";
    }

    // The import of `path` fails; the boxes it showed, joined.
    std::string Refused(const std::string& path, bool xml)
    {
        // One test calls this for many files in a row; boxes left from the previous file could
        // otherwise satisfy the search for the next one's text.
        ui.Clear();
        anchor->PendingResult.Reset();
        anchor->InspectionKind = UntouchedKind;
        CountedRef<AttributeTemplate> catalogue;
        // Keeps the import's console output out of the test log. googletest allows one capture at
        // a time, so it must be ended before the next starts.
        testing::internal::CaptureStdout();
        const int status = xml ? RunXmlImport(path, catalogue, testsupport::ImportContextOf(*anchor))
                               : RunExcelImport(path, catalogue, testsupport::ImportContextOf(*anchor));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 1) << path;
        EXPECT_FALSE(anchor->PendingResult) << path;
        EXPECT_EQ(anchor->InspectionKind, UntouchedKind) << path;
        // The caller's catalogue is an output of the import, so a refusal must leave it as empty
        // as it was passed in.
        EXPECT_EQ(catalogue.Get(), nullptr) << path;
        std::string shown;
        boxes = 0;
        for (const auto& box : ui.Shown())
            if (box.kind == "box") {
                // Caption and text are joined so that a case can match on both: caption "Excel"
                // with text "Failed" reads "[Excel] Failed". Entries of another kind, such as
                // progress texts, are neither joined nor counted.
                shown += "[" + box.caption + "] " + box.text + "\n";
                ++boxes;
            }
        return shown;
    }

    int boxes = 0; // the boxes the last refusal showed

    // A small tree exported to XML: the base of the spoilt documents.
    std::string ExportedXml()
    {
        const std::string tree = temp.File("Tree");
        std::filesystem::create_directories(tree + "/sub");
        // The temporary stream is closed at the end of its statement, so the file is complete
        // before the inspection reads it.
        std::ofstream(tree + "/sub/a.txt") << "a";
        std::ofstream(tree + "/b.txt") << "b";
        // Inspect fills `source`, which ExportXml reads, so the two cannot change places.
        Inspect(tree);
        return testsupport::ReadFile(ExportXml());
    }

    // Writes the bytes as given. Work must exist already, since an ofstream creates no folders.
    std::string WriteXml(const std::string& name, const std::string& text) const
    {
        const std::string path = temp.File("Work/" + name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// Changes the first occurrence alone, in a copy: "a b a" with "a" to "c" gives "c b a". If `from`
// is absent the test is marked as failed and the text comes back unchanged, so a case cannot
// quietly run on an unspoilt document.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Where a DTD may stand: after the XML declaration, or at the start without one.
size_t DeclarationEnd(const std::string& text)
{
    // Searching backwards from position 0 can match only at the very start, which makes it a
    // prefix test. For <?xml version="1.0"?> the "?>" stands at 19, so the result is 21. An opened
    // declaration must also be closed.
    return text.rfind("<?xml", 0) == 0 ? text.find("?>") + 2 : 0;
}

} // namespace

TEST_F(ImportRefusals, AWorkbookWrittenByOpenpyxlAloneImportsWithItsCustomDateAndNumericName)
{
    const std::string path = MakeWorkbooks() + "good.xlsx";
    CountedRef<AttributeTemplate> catalogue;
    testing::internal::CaptureStdout();
    const int status = RunExcelImport(path, catalogue, testsupport::ImportContextOf(*anchor));
    testing::internal::GetCapturedStdout();
    // Stops here on failure, since the lines below dereference the catalogue and the pending
    // result; the last box goes into the message as the reason.
    ASSERT_EQ(status, 0) << (Boxes().empty() ? "" : Boxes().back());
    EXPECT_EQ(anchor->InspectionKind, 1);
    // The custom attribute is found by its display name and its id read from the definition, so
    // the test depends on no id number.
    const AttributeTemplateNode* reviewed = catalogue->FindByDisplayName("Reviewed On");
    ASSERT_NE(reviewed, nullptr);
    EXPECT_EQ(reviewed->GetDefinition().GetValueType(), PropertyType::Date);
    const TreeNode* root = anchor->PendingResult->GetRoot();
    ASSERT_EQ(root->GetName(), "data");
    const TreeNode* sub = root->GetFirstChild();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetName(), "sub");
    const FATFile& a = *sub->GetFirstChild()->GetAttributes();
    ASSERT_NE(a.GetValue(reviewed->GetDefinition().GetId()), nullptr) << "a compound document holds custom values";
    EXPECT_EQ(a.GetValue(reviewed->GetDefinition().GetId())->GetText(), "2005/01/31");
    EXPECT_EQ(a.GetValue(FILE_SIZE)->GetText(), "12");
    EXPECT_EQ(a.GetValue(DO_IMPOSE)->GetText(), "1");
    EXPECT_EQ(root->GetLastChild()->GetName(), "2005") << "a number in a text column is its text";
}

TEST_F(ImportRefusals, DamagedAndHostileWorkbooks)
{
    const std::string dir = MakeWorkbooks();
    // Each expected text is a fragment searched for in the joined boxes. Different damage may
    // share one: size-text and size-huge both end at cell B4, because the box names the cell and
    // not what is wrong with its number.
    const std::pair<const char*, const char*> cases[] = {
        {"appended.xlsx", "[Import] \t Invalid Workbook. The selected workbook contains appended data."},
        {"no-rows.xlsx", "[Import] \t Invalid Workbook. The selected workbook does not contain group data."},
        {"two-sheets.xlsx", "[Excel] Failed to activate a work sheet, may be an invalid Excel sheet"},
        {"kind-2.xlsx", "Invalid Data Type \r\n\tSheet 2, cell H4: no attribute kind"},
        {"kind-10.xlsx", "Invalid Data Type \r\n\tSheet 2, cell H4: no attribute kind"},
        {"size-text.xlsx", "Invalid Data Type \r\n\tSheet 2, cell B4"},
        {"size-huge.xlsx", "Invalid Data Type \r\n\tSheet 2, cell B4"},
        {"date-text.xlsx", "Invalid Data Type \r\n\tSheet 2, cell C4"},
        {"location-relative.xlsx", "no absolute path: data/2005"},
        {"location-dotdot.xlsx", "component: /data/../etc/passwd"},
        {"location-control.xlsx", "control character"},
        {"formula.xlsx", "[Import] Root Not Found"},
        {"dtd.xlsx", "not well-formed XML"},
        {"not-a-zip.xlsx", "[Excel] Failed to activate a work sheet, may be an invalid Excel sheet"},
        {"bomb.xlsx", "zip bomb"},
    };
    for (const auto& [file, expected] : cases) {
        const std::string shown = Refused(dir + file, false);
        EXPECT_NE(shown.find(expected), std::string::npos) << file << ":\n" << shown;
    }
}

TEST_F(ImportRefusals, DamagedAndHostileXmlDocuments)
{
    const std::string exported = ExportedXml();
    const std::string secret = temp.File("secret.txt");
    // A marker that could reach the output only if the parser read this file through the external
    // entity below; it is searched for after each case.
    std::ofstream(secret) << "SECRET-CONTENT-42";
    // A DOCTYPE must stand after the declaration and before the root element, so the export is
    // split there and the cases insert theirs between the halves.
    const size_t declarationEnd = DeclarationEnd(exported);
    const std::string head = exported.substr(0, declarationEnd);
    const std::string body = exported.substr(declarationEnd);
    std::string laughs = "<!DOCTYPE QuiddexFolders [<!ENTITY l0 \"lol\">";
    // Each entity is ten references to the one before: l1 stands for 10 times "lol", or 30
    // characters, and l9 for 1,000,000,000 times, or 3,000,000,000 characters. The refusal has to
    // come before any expansion.
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string tens;
            for (int k = 0; k < 10; ++k)
                tens += "&l" + std::to_string(i - 1) + ";";
            return tens;
        }() + "\">";
    laughs += "]>";
    const size_t inspection = body.find("<Inspection");
    const size_t inspectionEnd = body.find("</Inspection>") + std::string("</Inspection>").size();
    ASSERT_NE(inspection, std::string::npos);
    // Repeats the first Inspection element straight after itself: the text up to its end, the
    // element again, then the rest. The result is still well-formed, so what is refused is the
    // second element and not the syntax.
    const std::string twice = body.substr(0, inspectionEnd) + body.substr(inspection, inspectionEnd - inspection)
        + body.substr(inspectionEnd);
    // The three DOCTYPE cases expect the same text although the last of them refers to no entity:
    // the declaration alone is enough. Its DTD address is on the loopback host, so the case needs
    // no network. The final case cuts the export in half, which leaves elements open.
    const std::pair<std::string, const char*> cases[] = {
        {head + laughs + Replaced(body, "Name=\"b.txt\"", "Name=\"&l9;\""), "A DOCTYPE is not allowed"},
        {head + "<!DOCTYPE QuiddexFolders [<!ENTITY e SYSTEM \"file://" + secret + "\">]>"
             + Replaced(body, "Name=\"b.txt\"", "Name=\"&e;\""),
         "A DOCTYPE is not allowed"},
        {head + "<!DOCTYPE QuiddexFolders SYSTEM \"http://127.0.0.1:9/none.dtd\">" + body, "A DOCTYPE is not allowed"},
        {head + twice, "There are appended data in this XML file."},
        {exported.substr(0, exported.size() / 2), "You have error"},
    };
    // Raised before use, so the file name and the failure message carry the same number, starting
    // at 1.
    int number = 0;
    for (const auto& [text, expected] : cases) {
        const std::string path = WriteXml("spoilt-" + std::to_string(++number) + ".xml", text);
        const std::string shown = Refused(path, true);
        EXPECT_NE(shown.find(expected), std::string::npos) << number << ":\n" << shown;
        // One box names the file and the cause.
        EXPECT_EQ(boxes, 1) << shown;
        // Found at position 0 means the joined text begins with this: the file's path, an empty
        // line, then the cause.
        EXPECT_EQ(shown.rfind("[Import XML] Failed To Import Data From " + path + "\n\n", 0), 0u) << shown;
        EXPECT_EQ(shown.find("SECRET-CONTENT"), std::string::npos);
        const std::string written = testsupport::ReadFile(temp.File("Work/Import.txt"));
        EXPECT_EQ(written.find("SECRET-CONTENT"), std::string::npos);
    }
}

TEST_F(ImportRefusals, AQuoteInAValueShiftsNoColumn)
{
    const std::string exported = ExportedXml();
    // The parser turns each &quot; into a plain quote, so the name becomes b "q".txt. F_Nm is
    // changed while Name keeps its old value, and the imported name must follow F_Nm.
    const std::string text = Replaced(exported, "F_Nm=\"b.txt\"", "F_Nm=\"b &quot;q&quot;.txt\"");
    const std::string path = WriteXml("quoted.xml", text);
    CountedRef<AttributeTemplate> catalogue;
    testing::internal::CaptureStdout();
    const int status = RunXmlImport(path, catalogue, testsupport::ImportContextOf(*anchor));
    testing::internal::GetCapturedStdout();
    std::string boxes;
    for (const std::string& box : Boxes())
        boxes += box + "\n";
    ASSERT_EQ(status, 0) << boxes;
    const TreeNode* root = anchor->PendingResult->GetRoot();
    std::vector<std::string> names;
    for (const TreeNode* child = root->GetFirstChild(); child; child = child->GetNext())
        names.emplace_back(child->GetName());
    // The name comes back whole, its quotes kept.
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "b \"q\".txt"}));
    // The type is a separate column of the same record; had the quotes split the name into extra
    // fields, it would no longer match the source's last child.
    EXPECT_EQ(root->GetLastChild()->GetAttributes()->GetTextValue(FILE_TYPE),
              source->GetRoot()->GetLastChild()->GetAttributes()->GetTextValue(FILE_TYPE));
}

TEST_F(ImportRefusals, AnUnregisteredLibraryFailsAndASecondImportBindsItAgain)
{
    const std::string exported = ExportedXml();
    const std::string path = WriteXml("again.xml", exported);
    // The export above has already registered the library in Registry.txt. Pointing at another
    // file hides that entry without removing it.
    platform::registry::SetRegistryFilePath(temp.File("Empty registry.txt"));
    const std::string shown = Refused(path, true);
    EXPECT_EQ(boxes, 1) << shown;
    EXPECT_NE(shown.find("[Import XML] Failed To Import Data From " + path
                         + "\n\nCannot complete the operation as libmerrowbind.so is not registered"),
              std::string::npos)
        << shown;
    // Back to the file that still holds the registration. The import must look the library up
    // again and not remember the earlier failure.
    platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
    CountedRef<AttributeTemplate> catalogue;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunXmlImport(path, catalogue, testsupport::ImportContextOf(*anchor)), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(anchor->PendingResult);
}
