// The exports run from the document menu, offscreen: a registry file of the test's own, a
// recording opener in place of the desktop, and the options dialog answered as a user would, every
// box of the run recorded and closed. A test starts the program itself (InitInstance).
#pragma once

#include "app/ApplicationFixture.h"

#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"
#include "platform/widgets/QtText.h"
#include "support/RunTool.h"

#include <QAbstractButton>
#include <QFileDialog>

#include <initializer_list>

class MenuExportTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        previousOpener = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>());
    }
    void TearDown() override
    {
        platform::shell::InstallOpener(std::move(previousOpener));
        ApplicationTest::TearDown();
        platform::registry::SetRegistryFilePath("");
    }

    // What the command prints; its exit status must be 0.
    static std::string Output(const std::string& command)
    {
        const testsupport::ToolResult result = testsupport::RunTool(command);
        EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
        return result.output;
    }

    // The export library registered in the test's registry file.
    void RegisterLibrary() const
    {
        using testsupport::ShellQuote;
        Output(ShellQuote(QDX_REGSVR) + " --registry " + ShellQuote(temp.File("Registry.txt")) + " "
               + ShellQuote(QDX_MERROWBIND));
    }

    // The program's field masters of these names put into Home/Export.
    void CopyExportMasters(std::initializer_list<const char*> masters) const
    {
        for (const char* master : masters)
            std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/" + master,
                                       temp.File(std::string("Home/Export/") + master));
    }

    // Runs the menu item, choosing `file` in the options dialog; `more` then works in the dialog
    // before Export is clicked. The boxes of the run are added to `boxes`.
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

private:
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

    std::unique_ptr<platform::shell::Opener> previousOpener;
};
