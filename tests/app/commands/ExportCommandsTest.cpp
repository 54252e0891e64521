// File > Export > Excel and XML run from the document menu over an inspected folder, offscreen:
// the options dialog answered as a user would, and the written file judged by openpyxl and
// xmllint.
#include "app/ApplicationFixture.h"

#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "export/xml/dialogs/CXmlExportSettingsDialog.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"
#include "platform/widgets/QtText.h"
#include "support/RunTool.h"

#include <QCheckBox>
#include <QFileDialog>

#include <sys/stat.h>

namespace {

using testsupport::ShellQuote;

// What the command prints; its exit status must be 0.
std::string Output(const std::string& command)
{
    const testsupport::ToolResult result = testsupport::RunTool(command);
    EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
    return result.output;
}

class ExportCommandsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        previousOpener = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>());
        ASSERT_TRUE(app->InitInstance(0));
        InspectTree();
    }
    void TearDown() override
    {
        platform::shell::InstallOpener(std::move(previousOpener));
        ApplicationTest::TearDown();
        platform::registry::SetRegistryFilePath("");
    }

    // Every box of the run is recorded and closed with its first button, while `armed` holds.
    void CloseEveryBox(const std::shared_ptr<bool>& armed)
    {
        WhenModal<QMessageBox>([this, armed](QMessageBox* box) {
            if (!*armed)
                return;
            boxes.push_back(box->text().toStdString());
            box->buttons().front()->click();
            CloseEveryBox(armed);
        });
    }

    // Runs the menu item, choosing `file` in the options dialog; `more` then works in the dialog
    // before Export is clicked.
    void ExportThrough(const char* item, const std::string& file, const std::function<void(QWidget*)>& more)
    {
        QAction* action = Frame().FindAction(item);
        ASSERT_NE(action, nullptr) << item;
        WhenModal<CExportOptionsDialog>([file, more](CExportOptionsDialog* dialog) {
            WhenModal<QFileDialog>([file](QFileDialog* files) {
                files->selectFile(ToQString(file));
                static_cast<QDialog*>(files)->accept();
            });
            Control<QPushButton>(dialog, IDC_EXPORT_BROWSE)->click();
            more(dialog);
            Control<QPushButton>(dialog, IDC_EXPORT_EXPORT)->click();
        });
        const auto armed = std::make_shared<bool>(true);
        CloseEveryBox(armed);
        action->trigger();
        *armed = false;
    }

    std::vector<std::string> boxes;
    std::unique_ptr<platform::shell::Opener> previousOpener;
};

} // namespace

TEST_F(ExportCommandsTest, ExcelWritesTheInspectedFolderIntoAWorkbook)
{
    const std::string book = temp.File("Tree export.xlsx");
    ExportThrough("File/Export/Excel...", book,
                  [](QWidget* dialog) { Control<QAbstractButton>(dialog, IDC_EXPORT_LINK_ABSOLUTE)->click(); });
    EXPECT_EQ(Frame().FindAction("File/Export/Excel...")->objectName(), "9003");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("has been successfully completed."), std::string::npos) << boxes.back();
    const std::string eval = std::string(QDX_FIXTURES_DIR) + "/../platform/office/excel/xlsx_eval.py";
    const std::string printed = Output(
        "/usr/bin/python3 " + ShellQuote(eval) + " " + ShellQuote(book)
        + " 'wb.sheetnames'"
          " 'sorted(r[0].value for r in ws(2).iter_rows(min_row=2))'"
          " '[r[0].hyperlink.target.startswith(\"file:///\") and r[0].hyperlink.target.endswith(\"/Tree/big.bin\") for "
          "r in ws(2).iter_rows(min_row=2) if r[0].value == \"big.bin\"]'"
          " '[x.value for x in ws(2)[1]][0], ws(2).freeze_panes'"
          " 'ws(1)[\"A1\"].value'");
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
    Output(ShellQuote(QDX_REGSVR) + " --registry " + ShellQuote(temp.File("Registry.txt")) + " "
           + ShellQuote(QDX_MERROWBIND));
    std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                               temp.File("Home/Export/ExportFieldMaster_XML.txt"));
    const std::string xml = temp.File("Work/Tree export.xml");
    bool settingsShown = false;
    const mode_t oldMask = ::umask(077);
    ExportThrough("File/Export/XML...", xml, [&settingsShown](QWidget* dialog) {
        // Not asked to open it: the page is written all the same, and nothing is opened.
        if (auto* view = Control<QCheckBox>(dialog, IDC_EXPORT_VIEW); view->isChecked())
            view->click();
        WhenModal<CXmlExportSettingsDialog>([&settingsShown](CXmlExportSettingsDialog* settings) {
            settingsShown = settings->objectName() == QString::number(IDD_XML_EXPORT_SETTINGS);
            QCheckBox* files = Control<QCheckBox>(settings, IDC_XML_SHOW_FILES);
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
    for (const std::string& file : {xml, page}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << file;
    }
}
