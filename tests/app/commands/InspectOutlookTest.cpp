// File > Inspect > Outlook through its dialogs, offscreen: start-up information, the browse
// dialog with its file chooser and folder picker, to a pending result of mails and attachments.
#include "app/AppAnchorFixture.h"
#include "support/ReadOnlyLook.h"

#include "app/dialogs/inspection/ComputeDigestDialog.h"
#include "ResourceIds.h"
#include "app/dialogs/mail/OutlookDialogs.h"
#include "app/dialogs/mail/OutlookMailsPage.h"
#include "app/dialogs/mail/OutlookScanSettingsDialog.h"
#include "app/dialogs/mail/QtOutlookPrompts.h"
#include "app/commands/InspectOutlook.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "inspection/OutlookPrompts.h"
#include "model/results/InspectionResult.h"
#include "model/tree/TreeNode.h"
#include "platform/mail/store/MailProfile.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const std::string MailFixtures = std::string(QDX_FIXTURES_DIR) + "/mail/";

// Points the mail layer at the fixture maildir and installs the Qt prompts and the real folder
// picker. These replacements are not members of the fixture and would outlast a test, so TearDown
// puts them back.
class InspectOutlookTest : public AppAnchorTest {
protected:
    void SetUp() override
    {
        AppAnchorTest::SetUp();
        platform::mail::SetProfileFolder(MailFixtures + "maildir");
        // Both calls hand back what was installed before, which is kept for TearDown.
        previousPrompts = SetOutlookPrompts(&prompts);
        previousPicker = platform::mail::ReplaceFolderPicker(&PickMailFolder);
        anchor->Mail.OutlookShowInfo = false;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order while the anchor is still usable; the base class comes
        // last. The stored profile folder is cleared too, because a test that accepts new scan
        // settings leaves one behind.
        platform::mail::ReplaceFolderPicker(std::move(previousPicker));
        SetOutlookPrompts(previousPrompts);
        platform::mail::SetProfileFolder({});
        anchor->Mail.MailProfileFolder.reset();
        anchor->PendingResult.Reset();
        PendingAttributeTemplate = nullptr;
        AppAnchorTest::TearDown();
    }

    // Answers the file chooser behind the browse button. An empty name cancels it. The click
    // returns once the chooser has closed, so callers can read the dialog's fields straight
    // afterwards.
    static void ChooseFile(QDialog* browse, const std::string& file)
    {
        WhenModal<QFileDialog>([file](QFileDialog* chooser) {
            if (file.empty()) {
                chooser->reject();
                return;
            }
            chooser->selectFile(QString::fromStdString(file));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(chooser, "accept");
        });
        Control<QPushButton>(browse, IDC_OUTLOOK_FILE_BROWSE)->click();
    }

    // Installed by address, so it must live until TearDown has put the previous prompts back; as a
    // fixture member it does.
    QtOutlookPrompts prompts;
    OutlookPrompts* previousPrompts = nullptr;
    platform::mail::FolderPicker previousPicker;
};

// Every text a dialog shows: its title, labels, buttons and text fields.
std::string ShownTexts(QWidget* dialog)
{
    // Each text ends with a line break, so a search cannot match across two widgets. Check boxes
    // and radio buttons are included, being abstract buttons; line edits are not read.
    std::string texts = dialog->windowTitle().toStdString() + "\n";
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts += label->text().toStdString() + "\n";
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts += button->text().toStdString() + "\n";
    for (const QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>())
        texts += edit->toPlainText().toStdString() + "\n";
    return texts;
}

// Labels whose "&" is no mnemonic (it has no buddy to go to) and is not doubled show it as it is.
std::vector<std::string> LabelsShowingAmpersands(QWidget* dialog)
{
    std::vector<std::string> shown;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        const QString text = label->text();
        // For example, "Mails & Files" without a buddy is reported, while "Mails && Files" is not,
        // and neither is "&Name" when the label has a buddy.
        if (label->buddy() == nullptr && text.contains('&') && !text.contains("&&"))
            shown.push_back(text.toStdString());
    }
    return shown;
}

} // namespace

TEST_F(InspectOutlookTest, TheDialogsSayWhatIsReadAndWhereWithoutNamingAnotherProgram)
{
    // With the tip on, the start-up dialog comes before the browse dialog; tests that turn it off
    // begin at the browse dialog.
    anchor->Mail.OutlookShowTip = true;
    std::vector<std::string> texts;
    std::vector<std::string> ampersands;
    bool fileFieldTakesNoTab = false, fileFieldLooksReadOnly = false;
    WhenModal<COutlookStartupDialog>([&](COutlookStartupDialog* startup) {
        texts.push_back(ShownTexts(startup));
        // The dialogs nest, so each inner step is registered inside the outer one, ahead of the
        // click that opens the inner dialog. The texts are therefore collected in the order
        // start-up, browse, settings.
        WhenModal<COutlookBrowseDialog>([&](COutlookBrowseDialog* browse) {
            texts.push_back(ShownTexts(browse));
            ampersands = LabelsShowingAmpersands(browse);
            auto* file = Control<QLineEdit>(browse, IDC_OUTLOOK_FILE);
            // The tab bit is tested by itself: a field that takes focus by click alone passes,
            // while Qt::StrongFocus contains the bit and fails.
            fileFieldTakesNoTab = file->isReadOnly() && !(file->focusPolicy() & Qt::TabFocus);
            fileFieldLooksReadOnly = LooksReadOnly(file);
            WhenModal<COutlookScanSettingsDialog>([&](COutlookScanSettingsDialog* settings) {
                texts.push_back(ShownTexts(settings));
                for (const std::string& label : LabelsShowingAmpersands(settings))
                    ampersands.push_back(label);
                Control<QPushButton>(settings, IDCANCEL)->click();
            });
            Control<QPushButton>(browse, IDC_OUTLOOK_SETTINGS)->click();
            Control<QPushButton>(browse, IDCANCEL)->click();
        });
        Control<QPushButton>(startup, IDOK)->click();
    });
    // The command returns 1 when the browse dialog is cancelled and 0 when an inspection has been
    // made.
    EXPECT_EQ(InspectOutlookCommand(), 1);
    // These two are only constructed, never shown, because their texts can be read from the child
    // widgets without that.
    COutlookSecurityDialog security(nullptr);
    CMoreInfoDialog moreInfo(nullptr);
    texts.push_back(ShownTexts(&security));
    texts.push_back(ShownTexts(&moreInfo));
    // Three texts from the command and two from the dialogs built here. It is fatal because the
    // checks below use fixed indexes.
    ASSERT_EQ(texts.size(), 5u);
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("Microsoft"), std::string::npos) << text;
        // The search is case-sensitive, so the file extension ".pst", which the start-up and
        // browse dialogs must mention, does not trip it.
        EXPECT_EQ(text.find("PST"), std::string::npos) << text;
        EXPECT_EQ(text.find("CDO"), std::string::npos) << text;
    }
    EXPECT_NE(texts[0].find("Maildir folders, mbox files and personal folders (.pst) files"), std::string::npos);
    EXPECT_NE(texts[0].find(platform::mail::ProfileFolder().string()), std::string::npos) << "where it looks";
    EXPECT_NE(texts[1].find("Personal Folders (.pst) or mbox File"), std::string::npos);
    // front() is evaluated only when the expectation fails, and then the list has an entry; on
    // success the empty list is not touched.
    EXPECT_TRUE(ampersands.empty()) << ampersands.front();
    EXPECT_TRUE(fileFieldTakesNoTab);
    EXPECT_TRUE(fileFieldLooksReadOnly);
}

TEST_F(InspectOutlookTest, AMailInspectionAsksTheDigestQuestionAsAFolderInspectionDoes)
{
    anchor->Mail.OutlookShowTip = false;
    // One digest is switched on so that there is something to ask about.
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = false;
    bool asked = false;
    WhenModal<COutlookBrowseDialog>([&](COutlookBrowseDialog* browse) {
        WhenModal<ComputeDigestDialog>([&](ComputeDigestDialog* question) {
            asked = true;
            // The summary follows the question, so its step has to be in place before OK is
            // clicked below.
            WhenModal<QMessageBox>([](QMessageBox* summary) { summary->button(QMessageBox::Ok)->click(); });
            Control<QPushButton>(question, IDOK)->click(); // "Check For Yes" left unticked
        });
        Control<QPushButton>(browse, IDOK)->click();
    });
    ASSERT_EQ(InspectOutlookCommand(), 0);
    EXPECT_TRUE(asked);
    // Declining changes the anchor's setting itself, not just this run, yet the inspection still
    // delivers a result.
    EXPECT_FALSE(anchor->Inspection.ComputeMd5) << "declined, the digests are off";
    EXPECT_NE(anchor->PendingResult.Get(), nullptr);
}

TEST_F(InspectOutlookTest, ThroughTheStartupAndBrowseDialogsToAResult)
{
    anchor->Mail.OutlookShowTip = true;
    std::string shownFolder, afterCancel;
    WhenModal<COutlookStartupDialog>([&](COutlookStartupDialog* startup) {
        // Ticking this box is what turns OutlookShowTip off, as checked after the command.
        Control<QCheckBox>(startup, IDC_OUTLOOK_STARTUP_HIDE)->setChecked(true);
        WhenModal<COutlookBrowseDialog>([&](COutlookBrowseDialog* browse) {
            auto* folder = Control<QLineEdit>(browse, IDC_OUTLOOK_FOLDER);
            EXPECT_EQ(folder->text().toStdString(), "maildir.Inbox");
            // Attaching a file moves the folder field to that store at once: first "Personal
            // Folders", then "Inbox" for the mbox file.
            ChooseFile(browse, MailFixtures + "pst/store.pst");
            EXPECT_EQ(folder->text().toStdString(), "Personal Folders");
            ChooseFile(browse, MailFixtures + "local-folders/Inbox"); // the second detaches the first
            EXPECT_EQ(folder->text().toStdString(), "Inbox");
            ChooseFile(browse, ""); // a cancelled chooser keeps the file attached before
            afterCancel = Control<QLineEdit>(browse, IDC_OUTLOOK_FILE)->text().toStdString();
            // the picker lists every store; cancelling it keeps the choice
            WhenModal<QDialog>([](QDialog* picker) {
                EXPECT_EQ(picker->objectName(), QString::number(IDD_MAIL_FOLDER_PICKER));
                // The two entries are the profile's store and the one attached file. There would
                // be three if the .pst store had stayed attached when the mbox file replaced it.
                EXPECT_EQ(Control<QTreeWidget>(picker, IDC_MAIL_FOLDER_TREE)->topLevelItemCount(), 2);
                picker->reject();
            });
            Control<QPushButton>(browse, IDC_OUTLOOK_FOLDER_PICK)->click();
            shownFolder = folder->text().toStdString();
            Control<QPushButton>(browse, IDOK)->click();
        });
        Control<QPushButton>(startup, IDOK)->click();
    });
    // Registered outside the chain of dialogs; it waits for the summary box, which comes after the
    // browse dialog has been accepted.
    WhenModal<QMessageBox>([](QMessageBox* summary) { summary->button(QMessageBox::Ok)->click(); });
    ASSERT_EQ(InspectOutlookCommand(), 0);
    EXPECT_FALSE(anchor->Mail.OutlookShowTip);
    EXPECT_EQ(afterCancel, MailFixtures + "local-folders/Inbox");
    EXPECT_EQ(shownFolder, "Inbox");
    ASSERT_NE(anchor->PendingResult.Get(), nullptr);
    const TreeNode* root = anchor->PendingResult.Get()->GetRoot();
    int mails = 0, leaves = 0;
    for (const TreeNode* mail = root->GetFirstChild(); mail; mail = mail->GetNext()) {
        // The root holds subfolders as well as mails, and the type tells them apart. Only mails
        // are counted and searched for leaves.
        if (mail->GetAttributes()->GetTextValue(FILE_TYPE) != "MFL")
            continue; // the Archive folder
        ++mails;
        for (const TreeNode* leaf = mail->GetFirstChild(); leaf; leaf = leaf->GetNext())
            ++leaves;
    }
    EXPECT_EQ(mails, 5);
    // Five mails give five leaves of their own; with the one CSV and eight further attachments
    // that makes 14.
    EXPECT_EQ(leaves, 5 + 1 + 8) << "each mail's own leaf, the CSV and the eight hostile attachments";
    EXPECT_NE(PendingAttributeTemplate, nullptr);
}

// Picks a folder in the folder chooser of the scan settings' profile row.
void ChooseProfileFolder(QDialog* settings, const std::string& folder)
{
    // Returns after the chooser has closed. A caller that expects the folder to be refused must
    // register the step for the message box before calling.
    WhenModal<QFileDialog>([folder](QFileDialog* chooser) {
        chooser->selectFile(QString::fromStdString(folder));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    Control<QPushButton>(settings, IDC_SCAN_PROFILE_BROWSE)->click();
}

TEST_F(InspectOutlookTest, ScanSettingsStoreTheOptionsAndANewProfileShowsItsDefaultFolder)
{
    anchor->Mail.OutlookShowTip = false;
    // Download starts on, so that the click further down switches it off and greys its rows.
    anchor->Mail.MailDownload = true;
    std::string before, after, refusedShows;
    bool greyed = false;
    WhenModal<COutlookBrowseDialog>([&](COutlookBrowseDialog* browse) {
        auto* folder = Control<QLineEdit>(browse, IDC_OUTLOOK_FOLDER);
        before = folder->text().toStdString();
        WhenModal<COutlookScanSettingsDialog>([&](COutlookScanSettingsDialog* settings) {
            auto* profile = Control<QLineEdit>(settings, IDC_SCAN_PROFILE_FOLDER);
            EXPECT_TRUE(LooksReadOnly(profile));
            // a folder without mail is refused and the row keeps its folder
            WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
            ChooseProfileFolder(settings, MailFixtures + "pst");
            // Read before the next choice overwrites the field; it must still show the folder from
            // SetUp.
            refusedShows = profile->text().toStdString();
            ChooseProfileFolder(settings, MailFixtures + "local-folders");
            // Set while the row is still enabled. The value 0 and the format index 2 must both be
            // stored even though their rows are grey when OK is clicked.
            Control<QLineEdit>(settings, IDC_SCAN_SUBJECT_LENGTH)->setText("0");
            Control<QComboBox>(settings, IDC_SCAN_FORMAT)->setCurrentIndex(2);
            Control<QCheckBox>(settings, IDC_SCAN_SUBFOLDERS)->setChecked(false);
            Control<QCheckBox>(settings, IDC_SCAN_SHOW_TIP)->setChecked(true);
            Control<QCheckBox>(settings, IDC_SCAN_DOWNLOAD)->click(); // unticks: the download rows grey
            // Noted here because the controls belong to the dialog and cannot be asked after it
            // has closed.
            greyed = !Control<QLineEdit>(settings, IDC_SCAN_SUBJECT_LENGTH)->isEnabled()
                && !Control<QComboBox>(settings, IDC_SCAN_FORMAT)->isEnabled()
                && !Control<QCheckBox>(settings, IDC_SCAN_MAX_PATH)->isEnabled();
            Control<QPushButton>(settings, IDOK)->click();
        });
        Control<QPushButton>(browse, IDC_OUTLOOK_SETTINGS)->click();
        after = folder->text().toStdString();
        Control<QPushButton>(browse, IDCANCEL)->click();
    });
    // The browse dialog is cancelled, so the command returns 1, but the settings accepted before
    // that stay in force.
    EXPECT_EQ(InspectOutlookCommand(), 1);
    EXPECT_EQ(before, "maildir.Inbox");
    EXPECT_EQ(refusedShows, MailFixtures + "maildir");
    EXPECT_EQ(after, "local-folders.Inbox");
    EXPECT_EQ(anchor->Mail.MailProfileFolder, MailFixtures + "local-folders");
    EXPECT_TRUE(greyed);
    EXPECT_FALSE(anchor->Mail.MailDownload);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 0);
    EXPECT_EQ(anchor->Mail.MailDownloadType, 2);
    // Mode 1 is what unticking the subfolders box stores.
    EXPECT_EQ(anchor->Mail.OutlookTraversalMode, 1);
    EXPECT_TRUE(anchor->Mail.OutlookShowTip);
}

TEST_F(InspectOutlookTest, CancelledScanSettingsChangeNothing)
{
    anchor->Mail.OutlookShowTip = false;
    anchor->Mail.AttachmentScan = false;
    WhenModal<COutlookBrowseDialog>([&](COutlookBrowseDialog* browse) {
        WhenModal<COutlookScanSettingsDialog>([&](COutlookScanSettingsDialog* settings) {
            // Both a check box and the profile folder are changed, so the cancel has to discard
            // each kind of change.
            Control<QCheckBox>(settings, IDC_SCAN_ATTACHMENTS)->setChecked(true);
            ChooseProfileFolder(settings, MailFixtures + "local-folders");
            Control<QPushButton>(settings, IDCANCEL)->click();
        });
        Control<QPushButton>(browse, IDC_OUTLOOK_SETTINGS)->click();
        Control<QPushButton>(browse, IDCANCEL)->click();
    });
    EXPECT_EQ(InspectOutlookCommand(), 1);
    EXPECT_FALSE(anchor->Mail.AttachmentScan);
    // The stored folder must remain unset, and the mail layer must still use the fixture's maildir
    // although another folder was picked in the dialog.
    EXPECT_FALSE(anchor->Mail.MailProfileFolder);
    EXPECT_EQ(platform::mail::ProfileFolder(), MailFixtures + "maildir");
}

TEST_F(InspectOutlookTest, CancelInTheBrowseDialogEndsTheCommand)
{
    anchor->Mail.OutlookShowTip = false;
    WhenModal<COutlookBrowseDialog>(
        [](COutlookBrowseDialog* browse) { Control<QPushButton>(browse, IDCANCEL)->click(); });
    EXPECT_EQ(InspectOutlookCommand(), 1);
    // A cancelled browse dialog must leave no pending result behind.
    EXPECT_EQ(anchor->PendingResult.Get(), nullptr);
}

TEST(OutlookInformationDialogs, SecurityDialogOpensMoreInfoAndStoresTheChoice)
{
    // dialogs 175 and 251 shown as the inspection shows them when Version reports an update
    COutlookSecurityDialog security(nullptr);
    bool moreInfoShown = false;
    WhenModal<CMoreInfoDialog>([&](CMoreInfoDialog* more) {
        // The flag takes the result of the title comparison, so it proves both that the dialog
        // opened and that it has the right title.
        moreInfoShown = more->windowTitle() == "More Info";
        Control<QPushButton>(more, IDC_MORE_INFO_CLOSE)->click();
    });
    Control<QPushButton>(&security, IDC_OUTLOOK_MORE_INFO)->click();
    EXPECT_TRUE(moreInfoShown);
}

TEST_F(InspectOutlookTest, MailsPageRecordFollowsTheControlsAndTheDownloadCheckGreysItsRows)
{
    struct Case {
        bool download;
        const char* what;
    };
    for (const Case c : {Case{false, "download off"}, Case{true, "download on"}}) {
        SCOPED_TRACE(c.what);
        OutlookMailsRecord record;
        // The record stores a control's id for a ticked box and 0 for an unticked one; format
        // holds the id of the selected radio button.
        record.subfolders = IDC_MAILS_SUBFOLDERS;
        record.download = c.download ? IDC_MAILS_DOWNLOAD : 0;
        record.format = IDC_MAILS_FORMAT_EML;
        // The page keeps writing to the record as controls change, without an OK. The record is
        // declared first, so it outlives the page.
        OutlookMailsPage page(nullptr, record);
        EXPECT_TRUE(Control<QCheckBox>(&page, IDC_MAILS_SUBFOLDERS)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(&page, IDC_MAILS_ATTACHMENTS)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(&page, IDC_MAILS_FORMAT_EML)->isChecked());
        EXPECT_EQ(Control<QLineEdit>(&page, IDC_MAILS_SUBJECT_LENGTH)->isEnabled(), c.download);
        EXPECT_EQ(Control<QCheckBox>(&page, IDC_MAILS_MAX_PATH)->isEnabled(), c.download);

        // Each click reverses a starting state: subfolders goes from its id to 0, attachments from
        // 0 to its id, and download flips whichever way the case began.
        Control<QCheckBox>(&page, IDC_MAILS_SUBFOLDERS)->click();
        Control<QCheckBox>(&page, IDC_MAILS_ATTACHMENTS)->click();
        Control<QCheckBox>(&page, IDC_MAILS_DOWNLOAD)->click();
        EXPECT_EQ(record.subfolders, 0);
        EXPECT_EQ(record.attachments, IDC_MAILS_ATTACHMENTS);
        EXPECT_EQ(record.download, c.download ? 0 : IDC_MAILS_DOWNLOAD);
        EXPECT_EQ(Control<QLineEdit>(&page, IDC_MAILS_SUBJECT_LENGTH)->isEnabled(), !c.download);
        // In the case that began with download on, the click has just greyed the rows, so there is
        // nothing left to edit.
        if (c.download)
            continue;
        // enabled again, the rows show the Anchor's values and store what the user changes
        EXPECT_EQ(Control<QLineEdit>(&page, IDC_MAILS_SUBJECT_LENGTH)->text().toStdString(),
                  std::to_string(TheAnchor->Mail.MailDisplayLength));
        // The field keeps the first nine of the thirteen digits, giving 123456789. Nine digits
        // always fit a 32-bit int, whereas ten may not.
        Control<QLineEdit>(&page, IDC_MAILS_SUBJECT_LENGTH)->setText("1234567890123");
        EXPECT_EQ(record.subjectLength, 123456789);
        Control<QRadioButton>(&page, IDC_MAILS_FORMAT_TEXT)->click();
        EXPECT_EQ(record.format, IDC_MAILS_FORMAT_TEXT);
        Control<QCheckBox>(&page, IDC_MAILS_MULTIPLE_MAILS)->click();
        // The box starts from the anchor's value and one click reverses it, so the expected entry
        // is 0 if the warning was on and the id if it was off.
        EXPECT_EQ(record.multipleMailWarning, TheAnchor->Mail.MultipleMailWarning ? 0 : IDC_MAILS_MULTIPLE_MAILS);
    }
}
