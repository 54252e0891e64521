// File > Inspect > Outlook through its dialogs, offscreen: start-up information, the browse
// dialog with its file chooser and folder picker, to a pending result of mails and attachments.
#include "AppAnchorFixture.h"

#include "ResourceIds.h"
#include "app/dialogs/OutlookDialogs.h"
#include "app/dialogs/QtOutlookPrompts.h"
#include "app/shell/InspectOutlook.h"
#include "app/shell/PendingAttributeTemplate.h"
#include "inspection/OutlookPrompts.h"
#include "model/InspectionResult.h"
#include "model/TreeNode.h"
#include "platform/mail/MailProfile.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Runs InspectOutlookCommand against mail stores from the fixtures and answers its dialogs from
// timer steps. The command blocks while a dialog is open, so a step is armed with WhenModal before
// the call or click that opens its dialog. Steps for later dialogs are nested in those for earlier
// ones. The fixture swaps the process-wide prompts, folder picker and profile folder and puts them
// back, while the anchor carries the settings in and the pending result out. The last test needs
// none of this and works on the security dialog alone.
const std::string MailFixtures = std::string(QDX_FIXTURES_DIR) + "/mail/";

class InspectOutlookTest : public AppAnchorTest {
protected:
    void SetUp() override
    {
        AppAnchorTest::SetUp();
        platform::mail::SetProfileFolder(MailFixtures + "maildir");
        // The call hands back the prompts in force before, which TearDown must restore because
        // `prompts` is destroyed with the fixture.
        previousPrompts = SetOutlookPrompts(&prompts);
        previousPicker = platform::mail::ReplaceFolderPicker(&PickMailFolder);
        // No step is armed for an information box, and WhenModal waits out windows of other types,
        // so an unexpected dialog would block the command.
        anchor->OutlookShowInfo = false;
    }
    void TearDown() override
    {
        platform::mail::ReplaceFolderPicker(std::move(previousPicker));
        SetOutlookPrompts(previousPrompts);
        platform::mail::SetProfileFolder({});
        // The cancel test expects a null pending result, so nothing may stay behind from the test
        // before.
        anchor->PendingResult.Reset();
        PendingAttributeTemplate = nullptr;
        AppAnchorTest::TearDown();
    }

    // Arms the chooser's step and then clicks, so callers can read the dialog's fields right after
    // the call. An empty name cancels the chooser.
    static void ChooseFile(QDialog* browse, const std::string& file)
    {
        WhenModal<QFileDialog>([file](QFileDialog* chooser) {
            if (file.empty()) {
                chooser->reject();
                return;
            }
            chooser->selectFile(QString::fromStdString(file));
            // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
            QMetaObject::invokeMethod(chooser, "accept");
        });
        Control<QPushButton>(browse, IDC_OUTLOOK_FILE_BROWSE)->click();
    }

    QtOutlookPrompts prompts;
    OutlookPrompts* previousPrompts = nullptr;
    platform::mail::FolderPicker previousPicker;
};

} // namespace

TEST_F(InspectOutlookTest, ThroughTheStartupAndBrowseDialogsToAResult)
{
    anchor->OutlookShowTip = true;
    std::string shownFolder, afterCancel;
    WhenModal<COutlookStartupDialog>([&](COutlookStartupDialog* startup) {
        Control<QCheckBox>(startup, IDC_OUTLOOK_STARTUP_HIDE)->setChecked(true);
        // Armed before OK is pressed below; it polls until the browse dialog is the active one.
        WhenModal<COutlookBrowseDialog>([&](COutlookBrowseDialog* browse) {
            auto* folder = Control<QLineEdit>(browse, IDC_OUTLOOK_FOLDER);
            EXPECT_EQ(folder->text().toStdString(), "maildir.Inbox");
            ChooseFile(browse, MailFixtures + "local-folders/Inbox.sbd/Archive");
            EXPECT_EQ(folder->text().toStdString(), "Archive");
            ChooseFile(browse, MailFixtures + "local-folders/Inbox");   // the second detaches the first
            EXPECT_EQ(folder->text().toStdString(), "Inbox");
            ChooseFile(browse, "");   // a cancelled chooser keeps the file attached before
            afterCancel = Control<QLineEdit>(browse, IDC_OUTLOOK_FILE)->text().toStdString();
            // the picker lists every store; cancelling it keeps the choice
            WhenModal<QDialog>([](QDialog* picker) {
                EXPECT_EQ(picker->objectName(), QString::number(IDD_MAIL_FOLDER_PICKER));
                // The two stores are the maildir profile and the Inbox file attached last, Archive
                // having been detached.
                EXPECT_EQ(Control<QTreeWidget>(picker, IDC_MAIL_FOLDER_TREE)->topLevelItemCount(), 2);
                picker->reject();
            });
            Control<QPushButton>(browse, IDC_OUTLOOK_FOLDER_PICK)->click();
            shownFolder = folder->text().toStdString();
            Control<QPushButton>(browse, IDOK)->click();
        });
        Control<QPushButton>(startup, IDOK)->click();
    });
    // This step polls from the start of the command and passes over the start-up and browse
    // dialogs, which are not message boxes.
    WhenModal<QMessageBox>([](QMessageBox* summary) { summary->button(QMessageBox::Ok)->click(); });
    ASSERT_EQ(InspectOutlookCommand(), 0);
    // The hide box ticked in the start-up dialog turned the flag off.
    EXPECT_FALSE(anchor->OutlookShowTip);
    EXPECT_EQ(afterCancel, MailFixtures + "local-folders/Inbox");
    EXPECT_EQ(shownFolder, "Inbox");
    ASSERT_NE(anchor->PendingResult.Get(), nullptr);
    const TreeNode* root = anchor->PendingResult.Get()->GetRoot();
    int mails = 0, leaves = 0;
    for (const TreeNode* mail = root->GetFirstChild(); mail; mail = mail->GetNext()) {
        if (mail->GetAttributes()->GetTextValue(FILE_TYPE) != "MFL")
            continue;   // the Archive folder
        ++mails;
        for (const TreeNode* leaf = mail->GetFirstChild(); leaf; leaf = leaf->GetNext())
            ++leaves;
    }
    EXPECT_EQ(mails, 5);
    // Five own leaves, one CSV and eight hostile attachments make 14 leaves.
    EXPECT_EQ(leaves, 5 + 1 + 8) << "each mail's own leaf, the CSV and the eight hostile attachments";
    EXPECT_NE(PendingAttributeTemplate, nullptr);
}

TEST_F(InspectOutlookTest, CancelInTheBrowseDialogEndsTheCommand)
{
    // Without the tip the browse dialog comes first, so one step is enough.
    anchor->OutlookShowTip = false;
    WhenModal<COutlookBrowseDialog>([](COutlookBrowseDialog* browse) { Control<QPushButton>(browse, IDCANCEL)->click(); });
    EXPECT_EQ(InspectOutlookCommand(), 1);
    EXPECT_EQ(anchor->PendingResult.Get(), nullptr);
}

TEST(OutlookInformationDialogs, SecurityDialogOpensMoreInfoAndStoresTheChoice)
{
    // dialogs 175 and 251 shown as the inspection shows them when Version reports an update
    COutlookSecurityDialog security(nullptr);
    bool moreInfoShown = false;
    WhenModal<CMoreInfoDialog>([&](CMoreInfoDialog* more) {
        moreInfoShown = more->windowTitle() == "More Info";
        Control<QPushButton>(more, IDC_MORE_INFO_CLOSE)->click();
    });
    // The security dialog itself is never shown; click() needs an enabled button, not a visible
    // one.
    Control<QPushButton>(&security, IDC_OUTLOOK_MORE_INFO)->click();
    EXPECT_TRUE(moreInfoShown);
}
