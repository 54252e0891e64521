// File > Export > Access from the program: the options dialog, the library's database class and
// the result box, with the database read back by sqlite3.
#include "app/ApplicationFixture.h"

#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "platform/registry/RegistryFile.h"
#include "support/RunTool.h"

#include <QAbstractButton>
#include <QFileDialog>

namespace {

// Exports an inspected tree to a database through the menu and compares the contents that the
// sqlite3 tool reads back. SetUp supplies the export master file and registers the library in a
// registry file of the test's own before the application starts. ExportTo then nests the steps for
// the options dialog, file chooser and result box, and returns the box's text once the menu action
// is done. The test queries the file in a separate process, so the check doesn't depend on the
// exporting code.
class AccessExportTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // copy_file creates no folders, so Home/Export must exist once the base set-up has run.
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt",
                                   temp.File("Home/Export/ExportMaster.txt"));
        registry_ = temp.File("Registry.txt");
        platform::registry::SetRegistryFilePath(registry_);
        // The registration runs in a process of its own, which learns the registry file from its
        // command line; it must be the path set above.
        const std::string command = testsupport::ShellQuote(QDX_REGSVR) + " --registry "
            + testsupport::ShellQuote(registry_) + " " + testsupport::ShellQuote(QDX_MERROWBIND) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void TearDown() override
    {
        ApplicationTest::TearDown();
        platform::registry::SetRegistryFilePath("");
    }

    template <class T>
    static T* Control(QWidget* dialog, int id)
    {
        return dialog->findChild<T*>(QString::number(id));
    }

    // File > Export > Access into `db` with absolute links and no viewing; gives the result box's text.
    QString ExportTo(const std::string& db)
    {
        QString text;
        WhenModal<CExportOptionsDialog>([db, &text](CExportOptionsDialog* dialog) {
            WhenModal<QFileDialog>([db](QFileDialog* files) {
                files->selectFile(QString::fromStdString(db));
                // accept is protected in QFileDialog but public in QDialog, hence the cast.
                static_cast<QDialog*>(files)->accept();
            });
            Control<QPushButton>(dialog, IDC_EXPORT_BROWSE)->click();
            Control<QAbstractButton>(dialog, IDC_EXPORT_LINK_ABSOLUTE)->click();
            // A click toggles the box, so it is clicked only when it is ticked.
            if (Control<QAbstractButton>(dialog, IDC_EXPORT_VIEW)->isChecked())
                Control<QAbstractButton>(dialog, IDC_EXPORT_VIEW)->click();
            WhenModal<QMessageBox>([&text](QMessageBox* box) {
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            Control<QAbstractButton>(dialog, IDC_EXPORT_EXPORT)->click();
        });
        Frame().FindAction("File/Export/Access...")->trigger();
        return text;
    }

    std::string registry_;
};

TEST_F(AccessExportTest, TheMenuWritesADatabaseThatSqliteReads)
{
    ASSERT_TRUE(app->InitInstance(0));
    EXPECT_EQ(Frame().FindAction("File/Export/Access..."), nullptr); // no document yet
    InspectTree();
    QAction* access = Frame().FindAction("File/Export/Access...");
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->objectName(), "9002");

    const std::string db = temp.File("Work/Result.db");
    const QString text = ExportTo(db);
    EXPECT_EQ(text.toStdString(), "Export to Access file \n\n\"" + db + "\"\n\nhas been successfully completed.");
    const auto sql = [&](const std::string& query) {
        // Error output is merged in, so a failing query shows its message in the comparison.
        return testsupport::RunTool("sqlite3 -batch -readonly " + testsupport::ShellQuote(db) + " "
                                    + testsupport::ShellQuote(query) + " 2>&1")
            .output;
    };
    EXPECT_EQ(sql("SELECT count(*) FROM Quiddex"), "8\n"); // the root, three folders, four files
    // The link is stored as shown text, then the address between # signs; the absolute choice puts
    // the full tree path there.
    EXPECT_EQ(sql("SELECT FILE_NAME FROM Quiddex WHERE FILE_NAME LIKE 'x.txt%'"), "x.txt#" + tree + "/alpha/x.txt#\n");
    // sqlite3 separates the columns of a row with | by default.
    EXPECT_EQ(sql("SELECT \"Inspection Folder\", \"Inspection Type\" FROM \"Quiddex Parameters\""),
              tree + "|FILE SYSTEM\n");
}

} // namespace
