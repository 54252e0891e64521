// Each export takes the inspection kind of the window it exports, not that of the last inspection:
// a folder is inspected, then a mail folder, and both windows are exported to XML and to a database
// through the menus, the documents judged by xmllint and sqlite3.
#include "MenuExportFixture.h"

#include "app/dialogs/mail/OutlookDialogs.h"
#include "app/documents/CQuiddexDoc.h"
#include "model/attributes/InspectionKinds.h"
#include "platform/mail/store/MailProfile.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using testsupport::ShellQuote;

class ExportWindowKindTest : public MenuExportTest {
protected:
    void SetUp() override
    {
        MenuExportTest::SetUp();
        CopyExportMasters({"ExportMaster.txt", "ExportFieldMaster_XML.txt"});
        RegisterLibrary();
        platform::mail::SetProfileFolder(std::string(QDX_FIXTURES_DIR) + "/mail/maildir");
        ASSERT_TRUE(app->InitInstance(0));
        TheAnchor->Mail.OutlookShowTip = false;
        TheAnchor->Mail.OutlookShowInfo = false;
    }
    void TearDown() override
    {
        MenuExportTest::TearDown();
        platform::mail::SetProfileFolder({});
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
    std::string ExportWithAbsoluteLinks(const char* item, const std::string& file)
    {
        boxes.clear();
        ExportThrough(item, file, [](QWidget* dialog) {
            Control<QAbstractButton>(dialog, IDC_EXPORT_LINK_ABSOLUTE)->click();
            if (auto* view = Control<QAbstractButton>(dialog, IDC_EXPORT_VIEW); view->isChecked())
                view->click();
        });
        return boxes.empty() ? std::string() : boxes.back();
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
    EXPECT_NE(ExportWithAbsoluteLinks("File/Export/XML...", folderXml).find("successfully"), std::string::npos);
    EXPECT_NE(ExportWithAbsoluteLinks("File/Export/Access...", folderDb).find("successfully"), std::string::npos);
    EXPECT_EQ(XmlLinkFlag(folderXml), "0\n");
    EXPECT_EQ(LinkedRows(folderDb), "8\n"); // the root, three folders, four files

    Activate(mailWindow);
    const std::string mailXml = temp.File("Work/Mail.xml"), mailDb = temp.File("Work/Mail.db");
    EXPECT_NE(ExportWithAbsoluteLinks("File/Export/XML...", mailXml).find("successfully"), std::string::npos);
    EXPECT_NE(ExportWithAbsoluteLinks("File/Export/Access...", mailDb).find("successfully"), std::string::npos);
    EXPECT_EQ(XmlLinkFlag(mailXml), "1\n");
    EXPECT_EQ(LinkedRows(mailDb), "0\n");
}
