// Saving a workbook whose parts are made a piece at a time as the archive compresses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ExcelTestSupport.h"
#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/Workbook.h"
#include "platform/office/package/ZipPackage.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

using namespace platform::excel;
using namespace platform::office::package;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// A sheet, its links and its strings far larger than one piece: every row comes back once, in
// its place, with its own text and link, and the archive holds the very bytes of the parts.
TEST(WorkbookSave, APartWrittenInPiecesReadsBackWhole)
{
    constexpr uint32_t Rows = 9000;
    testsupport::TempFolder folder;
    const std::string path = folder.File("large.xlsx");
    auto book = Workbook::CreateNew(2);
    Worksheet& sheet = *book->Sheets()[0];
    for (uint32_t r = 1; r <= Rows; ++r) {
        sheet.SetText(sheet.At({r, 1}), "name " + std::to_string(r));
        sheet.SetText(sheet.At({r, 2}), "kind " + std::to_string(r % 7));
        Cell& size = sheet.At({r, 3});
        size.type = CellType::Number;
        size.number = r;
        sheet.SetHyperlink({r, 1}, "/data/folder/file " + std::to_string(r), "", "");
    }
    Worksheet& other = *book->Sheets()[1];
    other.SetText(other.At({1, 1}), "kind 3");
    book->SaveAs(path);

    EXPECT_EQ(RunTool("/usr/bin/python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).testzip())' "
                      + ShellQuote(path))
                  .output,
              "None\n");
    const auto lines = exceltest::Openpyxl(
        path,
        {"ws(1).max_row, ws(1).max_column",
         "[r for r in range(1, 9001) if (ws(1).cell(r, 1).value, ws(1).cell(r, 2).value, ws(1).cell(r, 3).value,"
         " ws(1).cell(r, 1).hyperlink.target) != ('name %d' % r, 'kind %d' % (r % 7), r,"
         " 'file:///data/folder/file%%20%d' % r)]",
         "c(2, 'A1').value"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "(9000, 3)");
    EXPECT_EQ(lines[1], "[]");
    EXPECT_EQ(lines[2], "kind 3");

    const PackageParts saved = ReadPackageFile(path);
    const auto parts = book->Serialize(folder.Path());
    ASSERT_EQ(saved.size(), parts.size());
    for (const auto& [name, bytes] : parts) {
        ASSERT_TRUE(saved.count(name)) << name;
        EXPECT_TRUE(saved.at(name) == bytes) << name;
    }
    EXPECT_GT(saved.at("xl/worksheets/sheet1.xml").size(), 1u << 19);
}

// A part that fails while the archive reads it fails the save with its own error, and the
// file it was to replace stays as it was.
TEST(WorkbookSave, APartThatFailsLeavesTheOldFile)
{
    testsupport::TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    std::ofstream(path) << "old";
    const PieceWriterMaker failing = [] {
        return [pieces = 0](std::string& out, size_t piece) mutable -> bool {
            if (++pieces == 3)
                throw ExcelError("The sheet ran out of rows.");
            out.append(piece, 'x');
            return true;
        };
    };
    try {
        WritePackageFile(path, {{"first.xml", "<a/>", {}}, {"failing.xml", {}, failing}});
        FAIL() << "the save succeeded";
    } catch (const ExcelError& error) {
        EXPECT_STREQ(error.what(), "The sheet ran out of rows.");
    }
    EXPECT_EQ(FileText(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}
