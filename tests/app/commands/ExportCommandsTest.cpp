// File > Export > Excel and XML run from the document menu over an inspected folder, offscreen:
// the options dialog answered as a user would, and the written file judged by openpyxl and
// xmllint.
#include "MenuExportFixture.h"

#include "export/xml/dialogs/CXmlExportSettingsDialog.h"

#include <QCheckBox>

#include <sys/stat.h>

namespace {

using testsupport::ShellQuote;

// Runs the Excel and XML exports from the menu to a written file and checks that file with outside
// tools. SetUp starts the application and inspects the sample folder, so each test begins with a
// document window that the export commands can act on. A test hands ExportThrough the menu item,
// the target path and a step that sets the options dialog. It then reads the last text in boxes
// for the outcome and asks the installed RecordingOpener which files were opened.
class ExportCommandsTest : public MenuExportTest {
protected:
    void SetUp() override
    {
        MenuExportTest::SetUp();
        ASSERT_TRUE(app->InitInstance(0));
        InspectTree();
    }
};

} // namespace

TEST_F(ExportCommandsTest, ExcelWritesTheInspectedFolderIntoAWorkbook)
{
    // The space in the name means the path has to pass through ShellQuote below, or the shell
    // would split it into two arguments.
    const std::string book = temp.File("Tree export.xlsx");
    ExportThrough("File/Export/Excel...", book,
                  [](QWidget* dialog) { Control<QAbstractButton>(dialog, IDC_EXPORT_LINK_ABSOLUTE)->click(); });
    EXPECT_EQ(Frame().FindAction("File/Export/Excel...")->objectName(), "9003");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("has been successfully completed."), std::string::npos) << boxes.back();
    const std::string eval = std::string(QDX_FIXTURES_DIR) + "/../platform/office/excel/xlsx_eval.py";
    // Each quoted argument after the workbook is one expression and yields one printed line. Rows
    // are read from the second on to skip the headings, and the names are sorted so that the order
    // of the tree does not matter.
    const std::string printed = Output(
        "/usr/bin/python3 " + ShellQuote(eval) + " " + ShellQuote(book)
        + " 'wb.sheetnames'"
          " 'sorted(r[0].value for r in ws(2).iter_rows(min_row=2))'"
          " '[r[0].hyperlink.target.startswith(\"file:///\") and r[0].hyperlink.target.endswith(\"/Tree/big.bin\") for "
          "r in ws(2).iter_rows(min_row=2) if r[0].value == \"big.bin\"]'"
          " '[x.value for x in ws(2)[1]][0], ws(2).freeze_panes'"
          " 'ws(1)[\"A1\"].value'");
    // Eight names are expected: the root Tree, the folders alpha, beta and inner, and four files.
    // The single True means that exactly one row is named big.bin and that its link is an absolute
    // file address.
    EXPECT_EQ(printed,
              "['Quiddex Summary', 'Quiddex Nested View', 'Sheet3']\n"
              "['Tree', 'alpha', 'beta', 'big.bin', 'inner', 'middle.doc', 'small.txt', 'x.txt']\n"
              "[True]\n"
              "('File Name', 'A2')\n"
              "Inspection Summary\n");
    // View After Export was on: the workbook goes to the desktop.
    EXPECT_EQ(static_cast<platform::shell::RecordingOpener&>(platform::shell::CurrentOpener()).Opened(),
              std::vector<std::string>{book});
}

TEST_F(ExportCommandsTest, XmlWritesTheInspectedFolderThroughTheExportLibrary)
{
    RegisterLibrary();
    CopyExportMasters({"ExportFieldMaster_XML.txt"});
    const std::string xml = temp.File("Work/Tree export.xml");
    // Set only inside the nested step, so it stays false if the settings dialog never appears.
    bool settingsShown = false;
    // With this mask a file created with mode 0666 ends up as 0600, which the last loop checks.
    // The mask belongs to the whole process, so the old one is kept and put back once the export
    // has been read.
    const mode_t oldMask = ::umask(077);
    ExportThrough("File/Export/XML...", xml, [&settingsShown](QWidget* dialog) {
        // Not asked to open it: the page is written all the same, and nothing is opened.
        if (auto* view = Control<QCheckBox>(dialog, IDC_EXPORT_VIEW); view->isChecked())
            view->click();
        // The answer has to be registered before the More button is clicked, because that click
        // opens the modal dialog and does not return until it closes.
        WhenModal<CXmlExportSettingsDialog>([&settingsShown](CXmlExportSettingsDialog* settings) {
            settingsShown = settings->objectName() == QString::number(IDD_XML_EXPORT_SETTINGS);
            QCheckBox* files = Control<QCheckBox>(settings, IDC_XML_SHOW_FILES);
            // Clicked only when off, since a click on a checked box would turn the files off and
            // the names looked for below include files.
            if (!files->isChecked())
                files->click();
            Control<QPushButton>(settings, IDC_XML_OK)->click();
        });
        Control<QPushButton>(dialog, IDC_EXPORT_MORE)->click();
    });
    EXPECT_TRUE(settingsShown);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("has been successfully completed."), std::string::npos) << boxes.back();
    Output("xmllint --noout --nonet --schema " + ShellQuote(std::string(QDX_FIXTURES_DIR) + "/xml/QuiddexFolders.xsd")
           + " " + ShellQuote(xml));
    const std::string names = Output("xmllint --nonet --xpath '//*/@Name' " + ShellQuote(xml));
    // The closing quote is part of the text searched for, so a longer name that merely starts with
    // one of these does not count.
    for (const char* name : {"alpha", "inner", "x.txt", "beta", "big.bin", "middle.doc", "small.txt"})
        EXPECT_NE(names.find("Name=\"" + std::string(name) + "\""), std::string::npos) << name << "\n" << names;
    ::umask(oldMask);
    const std::string page = temp.File("Work/Tree export.html");
    const std::string rows = Output(
        "/usr/bin/python3 -c "
        + ShellQuote("import sys, lxml.html; d = lxml.html.parse(sys.argv[1]); print(len(d.xpath('//table')) > 0)")
        + " " + ShellQuote(page));
    EXPECT_EQ(rows, "True\n");
    EXPECT_TRUE(static_cast<platform::shell::RecordingOpener&>(platform::shell::CurrentOpener()).Opened().empty());
    // The mask 07777 drops the file type bits from st_mode and leaves the permissions. Both the
    // XML and the page beside it must be readable and writable by the owner alone.
    for (const std::string& file : {xml, page}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << file;
    }
}
