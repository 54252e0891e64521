// Whole Word exports through the Word layer, judged by python-docx, xmllint and LibreOffice.
#include "WordExportSupport.h"
#include "export/frame/ExportResultTexts.h"
#include "export/word/WordExport.h"

using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

// Returns the lines of a report that begin with the prefix, in order and each ended by a line
// feed, so a whole group can be compared with one string.
std::string Lines(const std::string& report, const std::string& prefix)
{
    std::string out;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        // A last line without a line feed still counts; `start` then moves past the end and stops
        // the loop.
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(start, end - start);
        // Searching backwards from position 0 can match only at the start of the line.
        if (line.rfind(prefix, 0) == 0)
            out += line + "\n";
        start = end + 1;
    }
    return out;
}

// Moves on by one character after a hit, so overlapping hits count: "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(WordExportTest, DefaultPageHeaderFooterAndParameterBlock)
{
    MakeResult();
    anchor->XmlExport.LocationOption = 0;
    // Export returns 1 on success and 0 on failure; the collected Invoke errors explain a failure.
    ASSERT_EQ(Export(), 1) << invokeErrors;
    const std::string report = Report(*anchor->WordExport.WordFile);
    // Sizes are in points: 576 x 792 is 8 by 11 inches, with margins of one inch.
    EXPECT_EQ(report.substr(0, report.find('\n')), "page 576 x 792 margins 72 72 72 72 orientation 0");
    // The report writes a tab as a backslash and a t, hence the doubled backslashes in the
    // expected texts.
    EXPECT_EQ(Lines(report, "header"), "header 'Veltrane Inc., USA \\t\\t Quiddex Data Export'\n");
    EXPECT_NE(report.find("run 'Veltrane Inc., USA \\t\\t Quiddex Data Export' name=Times New Roman size=12 "
                          "bold=True italic=True underline=None color=666699"),
              std::string::npos)
        << report;
    const std::string date = result->GetParameters()->GetDate();
    std::string monthDate = date;
    // Rewrites its argument in place, so it works on a copy of the date.
    FormatDateWithMonthName(monthDate);
    EXPECT_EQ(Lines(report, "footer"),
              "footer 'Copyright \xC2\xA9 the Quiddex developers. All rights reserved. \\t\\t Classified Document'\n"
              "footer '"
                  + monthDate + "\\t" + result->GetParameters()->GetTime()
                  + "\\tPage  of  '\n"); // python-docx skips the fields
    const std::string body = Lines(report, "body");
    // Cutting at the first data row leaves the parameter block alone, so an extra, missing or
    // reordered line fails the comparison, as does losing the blank line at its end.
    EXPECT_EQ(body.substr(0, body.find("body 'File Name")),
              "body 'Inspection ID \\t\\t\\t7'\n"
              "body 'Inspection Date \\t\\t"
                  + monthDate
                  + "'\n"
                    "body 'Inspection Time \\t\\t"
                  + result->GetParameters()->GetTime()
                  + "'\n"
                    "body 'Inspection Type \\t\\tFile System'\n"
                    "body 'Inspection Folder\\t\\t/data'\n"
                    "body 'Inspection Mode \\t\\tRecursive'\n"
                    "body 'Folders \\t\\t\\t"
                  + std::to_string(result->GetParameters()->GetFolderTotal())
                  + "'\n"
                    "body 'Files \\t\\t\\t\\t"
                  + std::to_string(result->GetParameters()->GetFileTotal())
                  + "'\n"
                    "body 'Location Choice \\t\\tNull'\n"
                    "body 'Type Choice \\t\\tTrue'\n"
                    "body ''\n");
    // The data part in the default data font: Arial 10, not bold, red.
    EXPECT_NE(report.find("run 'File Name\\t: data' name=Arial size=10 bold=False italic=False underline=False "
                          "color=FF0000"),
              std::string::npos)
        << report;
    // Reads a part straight from the package, which is needed for what the report leaves out, such
    // as the page fields. Matching by local-name() spares declaring the XML namespaces, and the
    // joined error stream puts a tool's complaint into the failure text.
    const auto query = [&](const char* part, const char* path) {
        return testsupport::ToolLine("unzip -p " + ShellQuote(*anchor->WordExport.WordFile) + " word/" + part
                                     + " | xmllint --xpath " + ShellQuote(path) + " - 2>&1");
    };
    EXPECT_EQ(query("footer1.xml", "count(//*[local-name()='fldSimple'][@*[local-name()='instr']=' PAGE '])"), "1");
    EXPECT_EQ(query("footer1.xml", "count(//*[local-name()='fldSimple'][@*[local-name()='instr']=' NUMPAGES '])"), "1");
    // Two in total and one of each name below, so no other bookmark is left in the document.
    EXPECT_EQ(query("document.xml", "count(//*[local-name()='bookmarkStart'])"), "2");
    EXPECT_EQ(query("document.xml", "count(//*[local-name()='bookmarkStart'][@*[local-name()='name']='Param'])"), "1");
    EXPECT_EQ(query("document.xml", "count(//*[local-name()='bookmarkStart'][@*[local-name()='name']='ExportMark'])"),
              "1");
}

TEST_F(WordExportTest, LandscapeOutlookResultAndDataFontRules)
{
    // Result type 2 is an Outlook inspection; it reports mails and attachments where the file
    // system result reports files.
    MakeResult(2);
    result->GetParameters()->SetMailCount(4);
    result->GetParameters()->SetAttachmentCount(2);
    SetLandscape();
    anchor->XmlExport.LocationOption = 1;
    anchor->WordExport.ShowWordFileType = false;
    anchor->WordExport.WordFont.Font.FaceName = "DejaVu Sans";
    anchor->WordExport.WordFont.Font.Weight = 700;
    anchor->WordExport.WordFont.Font.Italic = 1;
    // Tenths of a point: 9.5 is cut to the size 9 expected below, not rounded to 10.
    anchor->WordExport.WordFont.PointSize = 95;
    // Colour 0 leaves the run without a colour of its own, which the report shows as None.
    anchor->WordExport.WordFont.Colour = 0;
    ASSERT_EQ(Export(), 1) << invokeErrors;
    const std::string report = Report(*anchor->WordExport.WordFile);
    // Landscape swaps width and height. The header and footer lines get extra tabs to reach the
    // right edge of the wider page.
    EXPECT_EQ(report.substr(0, report.find('\n')), "page 792 x 576 margins 72 72 72 72 orientation 1");
    EXPECT_EQ(Lines(report, "header"), "header 'Veltrane Inc., USA \\t\\t\\t\\t Quiddex Data Export'\n");
    EXPECT_NE(report.find(" \\t\\t\\t\\t\\t Classified Document'\n"), std::string::npos);
    EXPECT_NE(report.find("\\t\\t\\t\\tPage  of  '\n"), std::string::npos) << report;
    const std::string body = Lines(report, "body");
    EXPECT_NE(body.find("body 'Inspection Type \\t\\tOutlook Mail'\n"), std::string::npos);
    EXPECT_NE(body.find("body 'Folders \\t\\t\\t" + std::to_string(result->GetParameters()->GetFolderTotal())
                        + "'\nbody 'Mails \\t\\t\\t4'\nbody 'Attachments \\t\\t2'\n"
                          "body 'Location Choice \\t\\tRelative'\nbody 'Type Choice \\t\\tFalse'\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("body 'Attachment Mode \\t\\t"), std::string::npos);
    EXPECT_EQ(body.find("body 'Files"), std::string::npos);
    EXPECT_NE(report.find("run 'File Name\\t: data' name=DejaVu Sans size=9 bold=True italic=True underline=False "
                          "color=None"),
              std::string::npos)
        << report;

    // Weight 700 counts as bold and 600 does not, so semi-bold fonts come out regular.
    anchor->WordExport.WordFont.Font.Weight = 600;
    ASSERT_EQ(Export(), 1) << invokeErrors;
    EXPECT_NE(Report(*anchor->WordExport.WordFile).find("run 'File Name\\t: data' name=DejaVu Sans size=9 bold=False"),
              std::string::npos);
}

TEST_F(WordExportTest, LibreOfficeShowsEveryPageAndAppendsStartNewPages)
{
    // Forty is enough to spill onto a second page, without which the checks on repeated headers
    // and page numbers would prove little.
    MakeResult(1, 40);
    ASSERT_EQ(Export(), 1) << invokeErrors;
    const std::string first = PdfText(*anchor->WordExport.WordFile);
    // The PDF text ends each page with a form feed, so counting them counts the pages.
    const size_t pages = Count(first, "\f");
    ASSERT_GE(pages, 2u) << first;
    EXPECT_EQ(Count(first, "Quiddex Data Export"), pages);
    EXPECT_EQ(Count(first, "Classified Document"), pages);
    // The page fields are resolved only when the document is laid out, so their numbers can be
    // tested here but not in the document report.
    for (size_t page = 1; page <= pages; ++page)
        EXPECT_NE(first.find("Page " + std::to_string(page) + " of " + std::to_string(pages) + "\n"), std::string::npos)
            << first;
    EXPECT_LT(first.find("Type Choice"), first.find("File Name"));

    // Each appended block tells the id of its own result, as its rows do.
    anchor->WordExport.WordAccessRight = 1;
    anchor->Inspection.InspectionId = 8;
    MakeResult(1, 40);
    // The setting changes after the result is built. The block must still show 8, the id its rows
    // carry; showing 10 would mean it was read from the current settings. The next append does the
    // same with 9 and 11.
    anchor->Inspection.InspectionId = 10;
    ASSERT_EQ(Export(), 1) << invokeErrors;
    anchor->Inspection.InspectionId = 9;
    MakeResult(1, 40);
    anchor->Inspection.InspectionId = 11;
    ASSERT_EQ(Export(), 1) << invokeErrors;
    const std::string all = PdfText(*anchor->WordExport.WordFile);
    const size_t at7 = all.find("Inspection ID");
    const size_t at8 = all.find("Inspection ID", at7 + 1);
    const size_t at9 = all.find("Inspection ID", at8 + 1);
    ASSERT_NE(at9, std::string::npos) << all;
    // The first 40 characters from the label reach over the tabs to the id itself.
    EXPECT_NE(all.substr(at7, 40).find('7'), std::string::npos);
    EXPECT_NE(all.substr(at8, 40).find('8'), std::string::npos);
    EXPECT_NE(all.substr(at9, 40).find('9'), std::string::npos);
    // Each export starts a page of its own.
    for (size_t at : {at8, at9}) {
        // The nearest form feed before the block marks the start of its page. No data row may
        // stand between the two, or the append would have continued on the previous export's last
        // page.
        const size_t pageStart = all.rfind('\f', at);
        ASSERT_NE(pageStart, std::string::npos);
        EXPECT_EQ(all.substr(pageStart, at - pageStart).find("File Name"), std::string::npos);
    }
    // The three results are of equal size, so starting each on a new page gives exactly three
    // times the pages of the first export.
    EXPECT_EQ(Count(all, "\f"), 3 * pages);
    // One mark at the new end, where the next append puts its break.
    EXPECT_EQ(testsupport::ToolLine(
                  "unzip -p " + ShellQuote(*anchor->WordExport.WordFile) + " word/document.xml | xmllint --xpath "
                  + ShellQuote("count(//*[local-name()='bookmarkStart'][@*[local-name()='name']='ExportMark'])")
                  + " -"),
              "1");
}

TEST_F(WordExportTest, AnAppendTargetThatIsNoDocumentStaysAsItWas)
{
    MakeResult();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // export opens the file.
    std::ofstream(*anchor->WordExport.WordFile) << "plain notes";
    anchor->WordExport.WordAccessRight = 1;
    EXPECT_EQ(Export(), 0);
    EXPECT_NE(invokeErrors.find("Error in Invoke - \nThe file is not a readable Word document"), std::string::npos)
        << invokeErrors;
    // The failed append must leave the user's file untouched, down to the last byte.
    EXPECT_EQ(testsupport::ReadFile(*anchor->WordExport.WordFile), "plain notes");
}

TEST_F(WordExportTest, TheFailureBoxNamesWhyTheDocumentTakesNoAppend)
{
    MakeResult();
    std::ofstream(*anchor->WordExport.WordFile) << "plain notes";
    anchor->WordExport.WordAccessRight = 1;
    ExportOptionsState options;
    const ExportSettings settings = TheExportSettings();
    testing::internal::CaptureStdout();
    // Runs the export directly to get at its outcome, which the Export helper reduces to a number.
    // Standard output is captured and dropped around the call to keep it out of the test log.
    const ExportOutcome outcome = WordExport().Run({document, options, ui, settings});
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(outcome.Succeeded);
    const std::string cause = "The file is not a readable Word document (not a ZIP package).";
    // The outcome carries the bare cause; the text for the box puts the general failure sentence
    // in front of it.
    EXPECT_EQ(outcome.LibraryMessage, cause);
    EXPECT_EQ(WordResultText(outcome, *anchor->WordExport.WordFile, true), ExportFailureText("Word") + cause);
    EXPECT_EQ(testsupport::ReadFile(*anchor->WordExport.WordFile), "plain notes");
}

// A document.xml beyond what any part bound in memory would allow still takes an append: it is
// read as it inflates. The padding is deleted text, which the reader passes over, in pieces of
// random digits that deflate no better than a real document's rows.
TEST_F(WordExportTest, AnAppendReadsADocumentLargerThanAnyPartBoundInMemory)
{
    MakeResult();
    ASSERT_EQ(Export(), 1) << invokeErrors;
    const std::string& path = *anchor->WordExport.WordFile;
    const size_t rows = Count(Lines(Report(path), "body"), "body 'File Name");
    // Without rows the doubled count at the end would hold trivially.
    ASSERT_GT(rows, 0u);
    // Writes 36 MiB of random bytes as 75,497,472 hex digits, split into 1152 deletions of 65,536
    // digits each. They go in front of the last section properties, which have to stay at the end
    // of the body. All parts are read before the package is reopened for writing, because opening
    // it that way empties the file.
    const std::string pad = R"(
import os, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    parts = [(i, z.read(i.filename)) for i in z.infolist()]
text = os.urandom(36 << 20).hex()
step = 1 << 16
padding = "".join('<w:del w:id="%d" w:author="pad"><w:r><w:delText>%s</w:delText></w:r></w:del>'
                  % (n, text[at:at + step]) for n, at in enumerate(range(0, len(text), step))).encode()
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    for info, data in parts:
        if info.filename == "word/document.xml":
            at = data.rindex(b"<w:sectPr")
            data = data[:at] + padding + data[at:]
        z.writestr(info.filename, data)
)";
    ASSERT_EQ(RunTool("/usr/bin/python3 -c " + ShellQuote(pad) + " " + ShellQuote(path)).exitCode, 0);
    // Measures the part as inflated, not its compressed size in the package.
    const auto partSize = [&] {
        return std::stoull(testsupport::ToolLine("unzip -p " + ShellQuote(path) + " word/document.xml | wc -c"));
    };
    // Confirms that the padding arrived: the digits alone exceed 64 MiB, which is 67,108,864
    // bytes.
    ASSERT_GT(partSize(), uint64_t{64} << 20);

    anchor->WordExport.WordAccessRight = 1;
    ASSERT_EQ(Export(), 1) << invokeErrors;
    EXPECT_LT(partSize(), uint64_t{1} << 20); // the padding carried nothing to keep
    const std::string body = Lines(Report(path), "body");
    // The original rows survive and the appended ones follow, so the count doubles exactly.
    EXPECT_EQ(Count(body, "body 'File Name"), 2 * rows) << body;
}
