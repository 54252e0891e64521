/*
 * Exports a real inspected folder tree to Excel and reads the saved workbook back through
 * openpyxl. The fixture builds and inspects the tree, points an ExportDocument at the result and
 * registers the Excel class. A test then changes settings, calls RunExcelExport and judges the
 * message boxes, cells or bytes. File path, write mode and link style are shared through the
 * Anchor, so they must be set before the call. A return of 1 means the export was not started; 0
 * is also returned by runs that fail, so success is read from the last box.
 */
#include "export/excel/RunExcelExport.h"
#include "export/frame/ExportCommandFrame.h"
#include "ExcelOptionsAnswer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "inspection/FolderInspection.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/kinds/FATVirtualFolder.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "platform/com/Apartment.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"
#include "support/AnchorKindSettings.h"

namespace stdfs = std::filesystem;

namespace {

const std::string Eval = std::string(QDX_FIXTURES_DIR) + "/../platform/office/excel/xlsx_eval.py";

// Quoting matters for the expressions as much as for the paths, since they contain quotes
// themselves: c(2,'A1') is passed as 'c(2,'\''A1'\'')'.
std::string Quoted(std::string_view text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// openpyxl's view of the workbook: one printed line per expression.
std::vector<std::string> Openpyxl(const std::string& path, const std::vector<std::string>& expressions)
{
    // The output goes to a file next to the workbook and is removed once read. On a small test
    // disk it therefore needs free room there.
    const std::string output = path + ".openpyxl.txt";
    std::string command = "/usr/bin/python3 " + Quoted(Eval) + " " + Quoted(path);
    for (const auto& e : expressions)
        command += " " + Quoted(e);
    // Error output goes to the same file, so a Python failure shows its message in the test's own
    // report.
    EXPECT_EQ(std::system((command + " > " + Quoted(output) + " 2>&1").c_str()), 0) << testsupport::ReadFile(output);
    const std::string printed = testsupport::ReadFile(output);
    std::filesystem::remove(output);
    std::vector<std::string> lines;
    std::string line;
    for (char c : printed) {
        // exchange hands over the finished line and leaves an empty one to fill. Text after the
        // last newline would be dropped, but print ends its output with one.
        if (c == '\n')
            lines.push_back(std::exchange(line, {}));
        else
            line += c;
    }
    return lines;
}

// A folder tree nine levels deep: every level holds a folder and a file "007" of its depth's size.
void MakeDeepTree(const stdfs::path& root)
{
    stdfs::path folder = root;
    for (int depth = 1; depth <= 8; ++depth) {
        folder /= "level" + std::to_string(depth);
        stdfs::create_directories(folder);
        // The sizes are 10, 20 and so on up to 80, together 360 bytes. With the 3 bytes of top.txt
        // that makes the 363 looked for in the root's row. The name consists of digits so that a
        // text cell turned into a number would show.
        std::ofstream(folder / "007") << std::string(static_cast<size_t>(depth) * 10, 'x');
    }
    std::ofstream(root / "top.txt") << "top";
}

// A grouping's folder, which stands for no file and gets no link.
void AddVirtualFolder(TreeNode& root)
{
    // The folder shares the root's template, so it has the same columns as the real nodes. The
    // attributes move into the new node, and Release hands the node itself to AddChild.
    OwnedPtr<FATFile> attributes(
        new FATVirtualFolder(root.GetAttributes()->GetTemplate(), testsupport::AnchorKindSettings()));
    root.AddChild(CreateTreeNode(NodeKind::Folder, std::move(attributes)).Release());
}

// The document holds plain pointers into the result, so result must stay alive as long as document
// is used, and both must be changed together when a test inspects again.
class ExcelExport : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        // The process id in the log's name keeps test programs running side by side from sharing
        // one log.
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "ExcelLog-" + std::to_string(::getpid()) + ".txt");
        tree = temp.File("Tree");
        MakeDeepTree(tree);
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.TraversalMode = 2;
        {
            // The object is used just for its effect: the finished result waits in the Anchor's
            // PendingResult once the block is left.
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        ASSERT_TRUE(anchor->PendingResult);
        // Release passes the ownership from the Anchor to the fixture.
        result.reset(anchor->PendingResult.Release());
        document.Result = result.get();
        document.Template = result->GetRoot()->GetAttributes()->GetTemplate();
        document.InspectionKind = 1;
        anchor->InspectionKind = 1;
        // Beside the inspected folder, so that relative links can point into it.
        anchor->ExcelExport.ExcelFile = temp.File("export.xlsx");
        document.Template->AppendSelected(FILE_SIZE);
        AddVirtualFolder(*result->GetRoot());
        // The Excel export takes its write mode from the Access settings: 0 writes the workbook
        // anew and 1 appends to it. For the links below, 1 means relative and 2 absolute.
        anchor->AccessExport.AccessRight = 0;
        anchor->ExcelExport.ExcelHyperlink = 1;
        anchor->AccessExport.ViewAfterExport = false;
        ASSERT_TRUE(platform::com::Succeeded(platform::com::CoInitialize(nullptr)));
        // Drops whatever was shown during the setup, so that a test sees the boxes of its own
        // runs.
        ui.Clear();
    }
    void TearDown() override
    {
        platform::com::CoUninitialize();
        // The result goes before the Anchor, and the log's path is copied first because it is
        // stored in the Anchor.
        result.reset();
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        stdfs::remove(log);
    }

    // ExcelFile must hold a value; SetUp gives it one.
    std::string Path() const { return *anchor->ExcelExport.ExcelFile; }
    // Without any box the text is empty, so a search in it fails the check instead of reading past
    // the list.
    std::string LastBox() const
    {
        const auto boxes = ui.TextsOf("box");
        return boxes.empty() ? "" : boxes.back();
    }

    testsupport::ScopedTimeZone zone{"UTC"};
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    std::unique_ptr<InspectionResult> result;
    ExportDocument document;
    ExcelExportOptionsState options;
    // Not passed to RunExcelExport; tests set the answer it gives and read how often it was asked.
    ExcelOptionsAnswer dialog;
    std::string tree;
    // Keeps the Excel class registered for the length of a test. Assigning an empty value takes it
    // away again.
    platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
};

} // namespace

TEST_F(ExcelExport, WritesTheThreeSheetsOfANewWorkbook)
{
    // The third sheet, the raw data, depends on this setting.
    anchor->ExcelExport.ShowRawSheet = true;
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    EXPECT_NE(LastBox().find("has been successfully completed."), std::string::npos) << LastBox();
    // In the expressions ws(n) is a sheet and c(n, address) a cell, counted from 1: summary,
    // nested view, raw data. Each expression prints one line, so lines[i] belongs to the
    // expression at place i and a new one in the middle shifts all that follow.
    const auto lines = Openpyxl(
        Path(),
        {
            "wb.sheetnames",
            "c(2,'A1').font.b, c(2,'A1').font.sz, c(2,'A1').fill.fgColor.indexed",
            "c(1,'Z1').value, c(1,'Y1').value, [d.hidden for d in ws(1).column_dimensions.values() if d.min <= 26 and "
            "d.max >= 25]",
            "[c(2,'DD%d' % r).value for r in range(1, 5)], ws(2).column_dimensions['DD'].hidden",
            "[c(3,'DD%d' % r).value for r in range(1, 5)]",
            "ws(2).max_row, ws(3).max_row",
            "ws(2).freeze_panes, ws(2).sheet_properties.outlinePr.summaryBelow",
            "max(ws(2).row_dimensions[r].outline_level for r in range(2, ws(2).max_row + 1))",
            "c(1,'A1').value, c(1,'A1').font.b, c(1,'A1').font.u, c(1,'A13').value",
            "c(1,'B6').value, c(1,'B10').value, c(1,'A11').value, c(1,'B11').value, c(1,'B12').value",
            // The root's row: text cells, a size as a number, the fixed columns.
            "[(x.value, x.data_type) for x in ws(2)[2]][1:3]",
            "sorted(set((r[0].data_type, r[1].data_type) for r in ws(2).iter_rows(min_row=3) if r[0].value == '007'))",
            // The virtual folder: no name, no link, the fixed columns text even when empty.
            "[(x.value, x.data_type) for x in ws(2)[3][:7]], ws(2)['A3'].hyperlink",
            "[(r[0].value, r[0].hyperlink.target) for r in ws(2).iter_rows(min_row=4, max_row=5)]",
            "[(r[0].fill.fgColor.indexed if r[0].fill.fill_type else None, r[1].border.left.style) for r in "
            "ws(2).iter_rows(min_row=2, max_row=12)]",
            "set(x.number_format for x in ws(2)['A'][1:]), c(1,'A17').value, c(1,'B17').value, c(1,'B18').value",
        });
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "['Quiddex Summary', 'Quiddex Nested View', 'Quiddex Raw Data']");
    EXPECT_EQ(lines[1], "(True, 8.0, 10)");
    EXPECT_EQ(lines[2], "(16, 1, [True])");
    // The root, a virtual folder, 8 folders and 9 files: 19 rows after the header.
    EXPECT_EQ(lines[3], "([21, 1, 1, 1], True)");
    EXPECT_EQ(lines[4], "[21, 1, 1, 1]");
    // 19 rows and the header fill rows 1 to 20. The 21 stored in DD1 is thus the next free row,
    // where an append begins.
    EXPECT_EQ(lines[5], "(20, 20)");
    EXPECT_EQ(lines[6], "('A2', False)");
    // Excel allows outline levels up to 7, so the deeper folders of the tree share the last one.
    EXPECT_EQ(lines[7], "7");
    EXPECT_EQ(lines[8], "('Inspection Summary', True, 'single', 'Performance Summary')");
    EXPECT_EQ(lines[9], "('File System', ' ', 'Exclude File Extension', ' ', 'RELATIVE')");
    // The size is stored as a number, type n, and the text beside it as a string, type s.
    EXPECT_EQ(lines[10], "[(363, 'n'), ('FLD', 's')]");
    // The name 007 must stay text and keep its zeros, while its size is a number.
    EXPECT_EQ(lines[11], "[('s', 'n')]");
    // openpyxl reports a cell without content as None of type n. An empty text of type s was
    // really written, which tells the fixed columns from the untouched ones.
    EXPECT_EQ(lines[12], "([(None, 'n'), (None, 'n'), ('', 's'), ('', 's'), ('', 's'), ('0', 's'), ('3', 's')], None)");
    // Targets are relative to the workbook's folder, which also holds Tree, so they begin with
    // Tree.
    EXPECT_EQ(lines[13], "[('level1', 'Tree/level1'), ('level2', 'Tree/level1/level2')]");
    EXPECT_EQ(lines[14],
              "[(34, 'mediumDashDot'), (43, 'dotted'), (43, 'dotted'), (47, 'dotted'), (42, 'dotted'), "
              "(46, 'dotted'), (55, 'dotted'), (44, 'dotted'), (45, 'dotted'), (None, None), (None, None)]");
    EXPECT_EQ(lines[15], "({'@'}, 'File Name', 9, 3)");
}

TEST_F(ExcelExport, AppendsBelowTheLastExportAndRefusesAMismatch)
{
    // The first run creates the workbook; the second, in append mode, has to continue it.
    ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    anchor->AccessExport.AccessRight = 1;
    ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    EXPECT_NE(LastBox().find("has been successfully completed."), std::string::npos) << LastBox();
    const auto lines = Openpyxl(Path(),
                                {
                                    "c(2,'A21').value, c(2,'A21').font.b, [c(2,'DD%d' % r).value for r in range(1, 5)]",
                                    "c(1,'A16').value, c(1,'Z1').value",
                                });
    ASSERT_EQ(lines.size(), 2u);
    // The text before True, the value of A21, is cut off. The second export begins at row 21 and
    // adds 20 rows, which moves the next free row to 41.
    EXPECT_EQ(lines[0].substr(lines[0].find("True")), "True, [41, 1, 1, 2])");
    // The second summary starts at row 16, the value the first run left in Z1. It takes 15 rows,
    // so Z1 is now 31.
    EXPECT_EQ(lines[1], "('Inspection Summary', 31)");

    // An absolute export onto relative links is refused and leaves the file as it was.
    const std::string before = testsupport::ReadFile(Path());
    // Append mode is still on, so the absolute links would have to join a workbook made with
    // relative ones.
    anchor->ExcelExport.ExcelHyperlink = 2;
    ui.Clear();
    ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    const auto boxes = ui.TextsOf("box");
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const std::string& box) {
        return box.find("It is not a valid Excel work book") != std::string::npos;
    }));
    EXPECT_NE(LastBox().find("has experienced some problem."), std::string::npos) << LastBox();
    EXPECT_EQ(testsupport::ReadFile(Path()), before);
}

TEST_F(ExcelExport, FailsWithTheRightBoxes)
{
    // Cancel starts nothing; an import result is refused before the dialog.
    dialog.answer = false;
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 1);
    EXPECT_FALSE(stdfs::exists(Path()));
    dialog.answer = true;
    document.InspectionKind = InspectionKinds::ExcelImport;
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 1);
    // The count is still 1 after two calls: the import result was refused before the dialog could
    // be asked.
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_TRUE(dialog.askedForExcel);
    // Put back so that the runs below fail for their own reasons and not for the kind.
    document.InspectionKind = InspectionKinds::FileSystem;

    // A read-only target gives only the command's failure box.
    std::ofstream(Path()) << "kept";
    ::chmod(Path().c_str(), 0444);
    ui.Clear();
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    EXPECT_NE(LastBox().find("has experienced some problem."), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(Path()), "kept");
    ::chmod(Path().c_str(), 0644);

    // So does a target another program holds open.
    {
        // The file is writable again here, so the open handle is the one thing left to stop the
        // run. The stream must stay in scope until the run returns.
        std::ifstream holder(Path());
        ui.Clear();
        EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    }
    EXPECT_NE(LastBox().find("has experienced some problem."), std::string::npos);
    EXPECT_EQ(ui.TextsOf("box").size(), 1u);
    EXPECT_EQ(testsupport::ReadFile(Path()), "kept");

    // Without the class, Excel is not found.
    excel = {};
    ui.Clear();
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    const auto all = ui.Shown();
    // More than one message may be shown, so all of them are searched rather than relying on the
    // position of one.
    ASSERT_GE(all.size(), 2u);
    bool notFound = false;
    for (const auto& shown : all)
        notFound = notFound || shown.text.find("cannot locate the Excel application") != std::string::npos;
    EXPECT_TRUE(notFound);
}

TEST_F(ExcelExport, AChosenLocationIsNamedOnceAndTheIdIsTheResultsOwn)
{
    // The location is chosen here as a column of its own; the header row must still name it just
    // once.
    document.Template->AppendSelected(FILE_LOCATION);
    anchor->Inspection.InspectionId = 41; // the Anchor's count has moved on since the inspection
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0) << LastBox();
    const auto lines = Openpyxl(Path(),
                                {
                                    "[x.value for x in ws(2)[1]].count('Location')",
                                    "c(1,'B2').value",
                                });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], std::to_string(result->GetParameters()->GetInspectionId()));
}

// A link is FILE_LOCATION's bytes as a file URI: a quote, a TAB and a byte that is no UTF-8 kept.
TEST_F(ExcelExport, LinksResolveToFilesWithHostileNames)
{
    // The byte 0xff cannot occur in UTF-8, so the name survives only if it is handled as bytes.
    // The escape ends at the dot, which is no hex digit.
    const std::string odd = tree + "/say \"hi\"\tO'Neil & <b> \xff.txt";
    std::ofstream(odd) << "x";
    {
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
    }
    ASSERT_TRUE(anchor->PendingResult);
    // The result from SetUp was made before this file existed. Replacing it destroys the old tree,
    // so both pointers in the document have to be set again.
    result.reset(anchor->PendingResult.Release());
    document.Result = result.get();
    document.Template = result->GetRoot()->GetAttributes()->GetTemplate();
    anchor->ExcelExport.ExcelHyperlink = 2;
    EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0) << LastBox();
    // Hex digits carry the raw name through the shell and Python as plain ASCII. The cast to
    // unsigned char is needed because 0xff as a negative char would give a negative index.
    std::string hex;
    for (const char ch : odd) {
        constexpr char digits[] = "0123456789abcdef";
        hex += digits[static_cast<unsigned char>(ch) >> 4];
        hex += digits[static_cast<unsigned char>(ch) & 0xF];
    }
    const auto lines = Openpyxl(
        Path(),
        {
            "[__import__('urllib.parse').parse.unquote_to_bytes(r[0].hyperlink.target[len('file://'):]) == "
            "bytes.fromhex('"
                + hex + "') for r in ws(2).iter_rows(min_row=2) if r[0].hyperlink and '%FF' in r[0].hyperlink.target]",
        });
    ASSERT_EQ(lines.size(), 1u);
    // The filter keeps links containing %FF, which is the one odd file. A missing link would print
    // an empty list and fail here too.
    EXPECT_EQ(lines[0], "[True]");
}

// A disk that takes no more ends the run with one box that names it; a workbook the run began is
// not left behind, and a replaced one is never half a workbook.
TEST_F(ExcelExport, AFullDiskIsNamedOnceAndLeavesNoHalfWorkbook)
{
    QDX_SMALL_FILE_SYSTEM(disk, 256 * 1024);
    // The first pass has no workbook and 4096 bytes of room, the second has a finished workbook
    // and no room at all.
    for (const bool existed : {false, true}) {
        anchor->ExcelExport.ExcelFile = disk.File("export.xlsx");
        stdfs::remove(Path());
        if (existed) {
            ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
            ASSERT_NE(LastBox().find("has been successfully completed."), std::string::npos) << LastBox();
        }
        const std::string before = existed ? testsupport::ReadFile(Path()) : std::string();
        disk.LeaveRoom(existed ? 0 : 4096);
        ui.Clear();
        EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
        const auto boxes = ui.TextsOf("box");
        ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes.back());
        // rfind with position 0 can match just at the start, so a result of 0 means that the box
        // begins with this text.
        EXPECT_EQ(boxes[0].rfind("Export to Excel stopped: the disk is full at \"" + Path() + "\".", 0), 0u)
            << boxes[0];
        // A file that was not there before must not be there after the failed run, not even an
        // empty one.
        EXPECT_EQ(stdfs::exists(Path()), existed);
        std::vector<std::string> left;
        for (const auto& entry : stdfs::directory_iterator(disk.File("")))
            if (entry.path().filename() != ".filler" && entry.path() != Path())
                left.push_back(entry.path().filename().string());
        // The message is built just when the check fails, so front is not called on an empty list.
        EXPECT_TRUE(left.empty()) << left.front();
        // The space must be free again before Openpyxl runs, since it writes its output file on
        // this same disk.
        stdfs::remove(disk.File(".filler"));
        if (existed) {
            EXPECT_EQ(testsupport::ReadFile(Path()), before) << "a workbook is replaced whole or not at all";
            EXPECT_EQ(Openpyxl(Path(), {"wb.sheetnames"}).size(), 1u);
        }
    }
}

// Room for the first saves of a run and not for its last: in both modes the user's workbook is
// replaced once, by the whole export, or stays byte for byte as it was.
TEST_F(ExcelExport, AWorkbookIsReplacedOnlyByTheWholeExport)
{
    QDX_SMALL_FILE_SYSTEM(disk, 512 * 1024);
    anchor->ExcelExport.ExcelFile = disk.File("export.xlsx");
    ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    const std::string before = testsupport::ReadFile(Path());
    for (const int32_t mode : {0, 1}) {
        anchor->AccessExport.AccessRight = mode;
        int stopped = 0;
        // The room grows by 4096 bytes a round until an export fits. Each round before that may
        // stop at a different save, and in each the old workbook must be unchanged. Four times its
        // size bounds the search.
        for (std::size_t room = 4096; room <= 4 * before.size(); room += 4096) {
            disk.LeaveRoom(room);
            ui.Clear();
            EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
            // Removed before the outcome is examined, so that Openpyxl has room for its output.
            stdfs::remove(disk.File(".filler"));
            const std::string after = testsupport::ReadFile(Path());
            if (LastBox().find("has been successfully completed.") != std::string::npos) {
                EXPECT_EQ(Openpyxl(Path(), {"wb.sheetnames"}).size(), 1u);
                break;
            }
            ++stopped;
            EXPECT_EQ(LastBox().rfind("Export to Excel stopped: the disk is full", 0), 0u) << LastBox();
            EXPECT_EQ(after, before) << "mode " << mode << ", room " << room;
        }
        // A single stop could be a failure at the very first save. Several show that the later
        // ones were reached by the growing room.
        EXPECT_GT(stopped, 1) << "no room left for the first saves alone";
        // The next mode starts from the original workbook again.
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << before;
    }
}

// Saving over a workbook keeps its mode and extended attributes, as the house's other writers do,
// and leaves no temporary beside it.
TEST_F(ExcelExport, AReplacedWorkbookKeepsItsModeAndExtendedAttributes)
{
    // A folder of its own, so that the listing at the end contains nothing but what the export
    // left there.
    const std::string folder = temp.File("books");
    stdfs::create_directories(folder);
    anchor->ExcelExport.ExcelFile = folder + "/export.xlsx";
    ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    // 0640 is not what a new file usually gets, so a replacement that lost the mode would be
    // noticed.
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    // Not every file system takes user attributes. Where setting one fails, the attribute is not
    // checked and the mode still is.
    const bool xattrs = ::setxattr(Path().c_str(), "user.qdx.note", "kept", 4, 0) == 0;
    ui.Clear();
    ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    EXPECT_NE(LastBox().find("has been successfully completed."), std::string::npos) << LastBox();
    struct stat info {};
    ASSERT_EQ(::stat(Path().c_str(), &info), 0);
    // The mask removes the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (xattrs) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(Path().c_str(), "user.qdx.note", value, sizeof value), 4);
        // The length is given because the attribute was stored as four bytes without a closing
        // zero.
        EXPECT_EQ(std::string(value, 4), "kept");
    }
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"export.xlsx"});
}
