// Each export takes the inspection kind of the window it exports, not that of the last inspection:
// a folder is inspected, then a mail folder, and both windows are exported to XML and to a database
// through the menus, the documents judged by xmllint and sqlite3.
#include "app/ApplicationFixture.h"

#include "app/dialogs/mail/OutlookDialogs.h"
#include "app/shell/CChildFrame.h"
#include "app/documents/CQuiddexDoc.h"
#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "model/attributes/InspectionKinds.h"
#include "platform/mail/store/MailProfile.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"
#include "platform/widgets/QtText.h"
#include "support/RunTool.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using testsupport::ShellQuote;

std::string Output(const std::string& command)
{
    const testsupport::ToolResult result = testsupport::RunTool(command);
    EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
    return result.output;
}

class ExportWindowKindTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        for (const char* master : {"ExportMaster.txt", "ExportFieldMaster_XML.txt"})
            std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/" + master,
                                       temp.File(std::string("Home/Export/") + master));
        const std::string registry = temp.File("Registry.txt");
        platform::registry::SetRegistryFilePath(registry);
        Output(ShellQuote(QDX_REGSVR) + " --registry " + ShellQuote(registry) + " " + ShellQuote(QDX_MERROWBIND));
        platform::mail::SetProfileFolder(std::string(QDX_FIXTURES_DIR) + "/mail/maildir");
        previousOpener = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>());
        ASSERT_TRUE(app->InitInstance(0));
        TheAnchor->Mail.OutlookShowTip = false;
        TheAnchor->Mail.OutlookShowInfo = false;
    }
    void TearDown() override
    {
        platform::shell::InstallOpener(std::move(previousOpener));
        ApplicationTest::TearDown();
        platform::mail::SetProfileFolder({});
        platform::registry::SetRegistryFilePath("");
    }

    void InspectMailFolder()
    {
        WhenModal<COutlookBrowseDialog>([](COutlookBrowseDialog* browse) {
            WhenModal<QMessageBox>([](QMessageBox* summary) { summary->button(QMessageBox::Ok)->click(); });
            Control<QPushButton>(browse, IDOK)->click();
        });
        Frame().FindAction("File/Inspect/Outlook...")->trigger();
    }

    void Activate(QMdiSubWindow* window) const { Frame().MdiArea()->setActiveSubWindow(window); }

    // Runs the export item into `file` with absolute links chosen (where the dialog offers them),
    // nothing opened after it; gives the text of the last box.
    std::string ExportThrough(const char* item, const std::string& file)
    {
        WhenModal<CExportOptionsDialog>([file](CExportOptionsDialog* dialog) {
            WhenModal<QFileDialog>([file](QFileDialog* files) {
                files->selectFile(ToQString(file));
                static_cast<QDialog*>(files)->accept();
            });
            Control<QPushButton>(dialog, IDC_EXPORT_BROWSE)->click();
            Control<QAbstractButton>(dialog, IDC_EXPORT_LINK_ABSOLUTE)->click();
            if (auto* view = Control<QAbstractButton>(dialog, IDC_EXPORT_VIEW); view->isChecked())
                view->click();
            Control<QPushButton>(dialog, IDC_EXPORT_EXPORT)->click();
        });
        std::string last;
        WhenModal<QMessageBox>([&last](QMessageBox* box) {
            last = box->text().toStdString();
            box->buttons().front()->click();
        });
        Frame().FindAction(item)->trigger();
        return last;
    }

    // The XML document's ShowHyperlink flag, which its views follow: "0" shows the links.
    std::string XmlLinkFlag(const std::string& xml)
    {
        return Output("xmllint --nonet --xpath 'string(//Inspection/@ShowHyperlink)' " + ShellQuote(xml));
    }

    // How many rows of the database's data table hold a link ("name#address#") in FILE_NAME.
    std::string LinkedRows(const std::string& db)
    {
        return Output("sqlite3 -batch -readonly " + ShellQuote(db) + " "
                      + ShellQuote("SELECT count(*) FROM Quiddex WHERE FILE_NAME LIKE '%#%#'"));
    }

    std::unique_ptr<platform::shell::Opener> previousOpener;
};

} // namespace

TEST_F(ExportWindowKindTest, TheFolderWindowKeepsItsLinksAfterAMailInspectionAndTheMailWindowGetsNone)
{
    InspectTree();
    QMdiSubWindow* folderWindow = Frame().MdiArea()->activeSubWindow();
    InspectMailFolder();
    QMdiSubWindow* mailWindow = Frame().MdiArea()->activeSubWindow();
    ASSERT_NE(folderWindow, nullptr);
    ASSERT_NE(mailWindow, nullptr);
    ASSERT_NE(folderWindow, mailWindow);
    ASSERT_EQ(Frame().ActiveChild()->GetDocument().InspectionKind, InspectionKinds::Outlook);

    Activate(folderWindow);
    ASSERT_EQ(Frame().ActiveChild()->GetDocument().InspectionKind, InspectionKinds::FileSystem);
    const std::string folderXml = temp.File("Work/Folder.xml"), folderDb = temp.File("Work/Folder.db");
    EXPECT_NE(ExportThrough("File/Export/XML...", folderXml).find("successfully"), std::string::npos);
    EXPECT_NE(ExportThrough("File/Export/Access...", folderDb).find("successfully"), std::string::npos);
    EXPECT_EQ(XmlLinkFlag(folderXml), "0\n");
    EXPECT_EQ(LinkedRows(folderDb), "8\n"); // the root, three folders, four files

    Activate(mailWindow);
    const std::string mailXml = temp.File("Work/Mail.xml"), mailDb = temp.File("Work/Mail.db");
    EXPECT_NE(ExportThrough("File/Export/XML...", mailXml).find("successfully"), std::string::npos);
    EXPECT_NE(ExportThrough("File/Export/Access...", mailDb).find("successfully"), std::string::npos);
    EXPECT_EQ(XmlLinkFlag(mailXml), "1\n");
    EXPECT_EQ(LinkedRows(mailDb), "0\n");
}
