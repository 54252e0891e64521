// The impose round trip of the data export view: a folder holding a real document is inspected
// and exported with its title; in Chromium the title is edited on the impose page and the data
// saved; the library turns the saved document into the import text with the new title, marked
// for impose; File > Import's run takes the document back and Tools > Impose's run writes the
// title onto the file. The saved document is kept as a fixture for the import and impose leg.
#include "ImportSupport.h"
#include "support/AnchorImportContext.h"

#include "model/attributes/PropertyIds.h"
#include "operations/impose/Impose.h"
#include "operations/import/ImportXML.h"
#include "platform/xml/PageRenderer.h"
#include "support/RunTool.h"

#include <filesystem>
#include <fstream>

namespace stdfs = std::filesystem;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/";
const std::string NewTitle = "Quarterly report, revised";

std::string Canonical(const std::string& path)
{
    const auto c14n = RunTool("xmllint --nonet --c14n " + ShellQuote(path));
    EXPECT_EQ(c14n.exitCode, 0) << path;
    return c14n.output;
}

// The start tag of the File named `name` in canonical text (attributes in name order), and
// where it begins.
std::pair<size_t, std::string> StartTag(const std::string& text, const std::string& name)
{
    const size_t named = text.find(" Name=\"" + name + "\"");
    const size_t at = named == std::string::npos ? named : text.rfind("<File ", named);
    return at == std::string::npos ? std::pair<size_t, std::string>{at, ""}
                                   : std::pair<size_t, std::string>{at, text.substr(at, text.find('>', at) - at)};
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

std::string AttributeOf(const std::string& tag, const std::string& name)
{
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos
        ? "<none>"
        : tag.substr(at + name.size() + 3, tag.find('"', at + name.size() + 3) - at - name.size() - 3);
}

class DataViewRoundTrip : public ImportTest {
protected:
    std::string Browser(const std::string& arguments)
    {
        const auto result =
            RunTool("/usr/bin/python3 " + ShellQuote(std::string(QDX_VIEWS_TEST_DIR) + "/data_view_browser.py") + " "
                    + arguments + " 2>&1");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }
};

TEST_F(DataViewRoundTrip, ATitleEditedInTheBrowserIsImportedAndImposedOntoTheFile)
{
    const std::string tree = temp.File("Tree");
    stdfs::create_directories(tree);
    stdfs::copy_file(Fixtures + "storage/report.doc", tree + "/report.doc");
    Inspect(tree);
    AttributeTemplate& catalogue = *SourceCatalogue();
    catalogue.ClearSelected();
    catalogue.AppendSelected(FILE_NAME);
    catalogue.AppendSelected(TITLE);
    const std::string xml = ExportXml();
    const platform::xml::RenderOutcome page = platform::xml::RenderPage(xml);
    ASSERT_TRUE(page.rendered) << page.message;

    const std::string downloads = temp.File("Downloads");
    stdfs::create_directories(downloads);
    const std::string output = Browser("edit " + ShellQuote(page.htmlPath) + " " + ShellQuote(downloads)
                                       + " report.doc TTL " + ShellQuote(NewTitle));
    ASSERT_NE(output.find("ok"), std::string::npos) << output;
    const std::string saved = downloads + "/export.xml";
    ASSERT_TRUE(stdfs::exists(saved)) << output;

    // The saved document is the exported one but for the new title and ED on that File.
    const std::string before = Canonical(xml);
    const std::string after = Canonical(saved);
    const auto [at, tag] = StartTag(before, "report.doc");
    ASSERT_FALSE(tag.empty()) << before;
    std::string edited = Replaced(tag, " TTL=\"" + AttributeOf(tag, "TTL") + "\"", " TTL=\"" + NewTitle + "\"");
    edited = Replaced(edited, " ED=\"0\"", " ED=\"1\"");
    std::string expected = before;
    expected.replace(at, tag.size(), edited);
    EXPECT_EQ(after, expected);
    if (std::getenv("QDX_UPDATE_GOLDEN"))
        stdfs::copy_file(saved, Fixtures + "views/impose-edited.xml", stdfs::copy_options::overwrite_existing);

    // The last leg: the saved document imported, its edited file marked, and the impose run writes
    // the new title onto the document that exiftool then reads.
    CountedRef<AttributeTemplate> imported;
    testing::internal::CaptureStdout();
    const int status = RunXmlImport(saved, imported, testsupport::ImportContextOf(*anchor));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << (Boxes().empty() ? "" : Boxes().back());
    ASSERT_TRUE(anchor->PendingResult);
    TreeNode* report = anchor->PendingResult->GetRoot()->GetFirstChild();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->GetName(), "report.doc");
    const auto* mark = static_cast<const uint8_t*>(report->GetProperty(DO_IMPOSE));
    ASSERT_TRUE(mark != nullptr && *mark != 0);
    anchor->Impose.OpenLogAfterImpose = false;
    ImposeDocument document{anchor->InspectionKind, imported.Get(), anchor->PendingResult->GetRoot()};
    document.Settings = &anchor->Impose;
    ui.AnswerBox(BoxAnswer::Yes); // the import's files carry no fingerprints: write them anyway
    const auto chooseTitle = [](AttributeTemplate& chosen, WindowHandle) {
        chosen.FindDefinition(TITLE)->SetChosenForImpose(true);
        return 1;
    };
    EXPECT_EQ(RunImpose(&document, chooseTitle), 0);
    EXPECT_EQ(testsupport::ToolLine("exiftool -s3 -FlashPix:Title " + ShellQuote(tree + "/report.doc")), NewTitle);
}

TEST_F(DataViewRoundTrip, TheSavedDocumentGivesAnImportLineWithTheNewTitleAndImposeLast)
{
    RegisterLibrary();
    const std::string saved = temp.File("Work/impose-edited.xml");
    stdfs::copy_file(Fixtures + "views/impose-edited.xml", saved);
    ImportXML import(saved, testsupport::ImportContextOf(*anchor));
    testing::internal::CaptureStdout();
    const bool converted = import.ConvertXml();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(converted) << (Boxes().empty() ? "" : Boxes().back());
    std::ifstream in(temp.File("Work/Import.txt"), std::ios::binary);
    std::string line, edited;
    while (std::getline(in, line))
        if (line.find("report.doc") != std::string::npos)
            edited = line;
    ASSERT_FALSE(edited.empty());
    EXPECT_NE(edited.find("\"" + NewTitle + "\""), std::string::npos) << edited;
    EXPECT_TRUE(edited.ends_with("\t\"1\"") || edited.ends_with("\t\"1\"\r")) << edited;
}

} // namespace
