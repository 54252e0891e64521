/*
 * Drives the small modal dialogs around an inspection and checks what they answer and what they
 * leave in the anchor. The usual path is to set the anchor, register a handler, open the dialog,
 * and then compare its return value and the anchor's settings. The handler must come first, since
 * the opening call blocks until the handler has closed the dialog. The About test watches the
 * opener in place of the settings.
 */
#include "app/AppAnchorFixture.h"

#include "ResourceIds.h"
#include "app/dialogs/inspection/ApplyFilterDlgProc.h"
#include "app/dialogs/about/CAboutDlg.h"
#include "app/dialogs/inspection/CInspectFolderDialog.h"
#include "app/dialogs/settings/CInspectionSettingsDialog.h"
#include "app/dialogs/inspection/ComputeDigestDialog.h"
#include "app/dialogs/inspection/ComputeMD5CRCDlgProc.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/shell/Opener.h"

TEST_F(AppAnchorTest, InspectFolderDialogRefusesAMissingFolderOrAFileWithABox)
{
    const std::string root = anchor->Folders.RootFolder;
    // One path that does not exist and one that exists but is a file: both must end in the same
    // box.
    for (const std::string& refused : {tree + "/missing", tree + "/a.txt"}) {
        anchor->Inspection.CurrentFolder = refused;
        QString text;
        CInspectFolderDialog dialog(nullptr);
        WhenModal<CInspectFolderDialog>([&](CInspectFolderDialog* d) {
            EXPECT_EQ(Control<QLineEdit>(d, IDC_INSPECT_FOLDER_EDIT)->text(), QString::fromStdString(refused));
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            // This click raises the box, so the handler for the box had to be registered above it.
            Control<QPushButton>(d, IDOK)->click();
        });
        // A refused OK does not keep this dialog open: it ends as a cancel, and the current folder
        // falls back to the root folder.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << refused;
        EXPECT_EQ(text, "\n\tInvalid path or folder name") << refused;
        EXPECT_EQ(anchor->Inspection.CurrentFolder, root) << refused;
        EXPECT_EQ(anchor->Folders.RootFolder, root) << refused;
    }
}

TEST_F(AppAnchorTest, VolumeFlagIsDecidedAfreshForEveryChoice)
{
    anchor->Inspection.CurrentFolder = "/";
    CInspectFolderDialog first(nullptr);
    WhenModal<CInspectFolderDialog>([](CInspectFolderDialog* d) { Control<QPushButton>(d, IDOK)->click(); });
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_TRUE(anchor->Inspection.InspectRootIsVolume);
    EXPECT_EQ(anchor->Inspection.CurrentFolder, "/");

    // An ordinary folder after the volume: the flag set by the first dialog must be cleared again.
    // The path is also stored in its short form, with "/sub/../sub" reduced to "/sub".
    anchor->Inspection.CurrentFolder = tree + "/sub/../sub";
    CInspectFolderDialog second(nullptr);
    WhenModal<CInspectFolderDialog>([](CInspectFolderDialog* d) { Control<QPushButton>(d, IDOK)->click(); });
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_FALSE(anchor->Inspection.InspectRootIsVolume);
    EXPECT_EQ(anchor->Inspection.CurrentFolder, tree + "/sub");
}

TEST_F(AppAnchorTest, SettingsDialogOpensWithTheAnchorsSettingsAndStoresThemOnOk)
{
    anchor->Inspection.TraversalMode = 1;
    CInspectionSettingsDialog dialog(nullptr);
    WhenModal<CInspectionSettingsDialog>([](CInspectionSettingsDialog* d) {
        // Traversal mode 1 shows as an unticked subfolder box, and leaving the box alone must give
        // 1 back on OK.
        EXPECT_FALSE(Control<QCheckBox>(d, IDC_INCLUDE_SUBFOLDERS)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(d, IDC_INCLUDE_BLANK_FOLDERS)->isChecked());
        Control<QCheckBox>(d, IDC_INCLUDE_BLANK_FOLDERS)->setChecked(false);
        Control<QCheckBox>(d, IDC_COMPUTE_CRC)->setChecked(true);
        Control<QPushButton>(d, IDC_SETTINGS_OK)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(anchor->Inspection.TraversalMode, 1);
    EXPECT_FALSE(anchor->Inspection.IncludeBlankFolders);
    EXPECT_TRUE(anchor->Inspection.ComputeCrc);
}

TEST_F(AppAnchorTest, DigestQuestionsSwitchDigestsOffOnlyWhenDeclined)
{
    anchor->Inspection.ComputeMd5 = anchor->Inspection.ComputeCrc = true;
    {
        ComputeDigestDialog dialog(nullptr);
        WhenModal<ComputeDigestDialog>([](ComputeDigestDialog* d) {
            EXPECT_FALSE(Control<QCheckBox>(d, IDC_CHECK_FOR_YES)->isChecked());
            // Escape leaves the question unanswered, so the digests stay on even though the box is
            // unticked.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(anchor->Inspection.ComputeMd5);
    }
    {
        ComputeDigestDialog dialog(nullptr);
        // OK with the box still unticked is the real refusal, and it switches off both digests,
        // not just one.
        WhenModal<ComputeDigestDialog>([](ComputeDigestDialog* d) { Control<QPushButton>(d, IDOK)->click(); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(anchor->Inspection.ComputeMd5);
        EXPECT_FALSE(anchor->Inspection.ComputeCrc);
    }
    anchor->Inspection.ComputeMd5 = true;
    WhenModalShows([](QWidget* d) {
        // Unlike the dialog class above, this form of the question starts with the tick set, so
        // Continue alone keeps the digest.
        EXPECT_TRUE(Control<QCheckBox>(d, IDC_CHECK_FOR_YES)->isChecked());
        QTest::keyClick(d, Qt::Key_Escape); // the procedure handles no cancel
        Control<QPushButton>(d, IDC_CONTINUE)->click();
    });
    EXPECT_EQ(ComputeMD5CRCDlgProc(nullptr), IDOK);
    EXPECT_TRUE(anchor->Inspection.ComputeMd5);
}

TEST_F(AppAnchorTest, ApplyFilterAnswersWithTheTickAndNamesTheFilter)
{
    anchor->PreFilter.PreInspectionMode = true;
    QString title, text;
    WhenModalShows([&](QWidget* d) {
        title = d->windowTitle();
        text = Control<QLabel>(d, IDC_APPLY_FILTER_TEXT)->text();
        Control<QCheckBox>(d, IDC_CHECK_FOR_YES)->setChecked(false);
        Control<QPushButton>(d, IDC_CONTINUE)->click();
    });
    // The answer is the state of the tick: 0 when it was cleared, 1 when it was set. The mode in
    // the anchor only picks which filter is named.
    EXPECT_EQ(ApplyFilterDlgProc(nullptr), 0);
    EXPECT_EQ(title, "Apply Pre-Inspection Filter");
    EXPECT_EQ(text, "You have an active 'Pre Inspection Filter' set previously.");

    anchor->PreFilter.PreInspectionMode = false;
    WhenModalShows([&](QWidget* d) {
        title = d->windowTitle();
        // The box is left as it opened, so the answer of 1 below also shows that it starts ticked.
        Control<QPushButton>(d, IDC_CONTINUE)->click();
    });
    EXPECT_EQ(ApplyFilterDlgProc(nullptr), 1);
    EXPECT_EQ(title, "Apply Post-Inspection Filter");
}

TEST_F(AppAnchorTest, AboutBoxOpensTheCopyrightNoticeOfTheHomeFolder)
{
    auto recorder = std::make_unique<platform::shell::RecordingOpener>();
    // The plain pointer is taken before ownership moves to InstallOpener. It is needed to read
    // what was opened and is used only while the recorder is installed.
    platform::shell::RecordingOpener* opened = recorder.get();
    auto previous = platform::shell::InstallOpener(std::move(recorder));
    CAboutDlg about(nullptr);
    WhenModal<CAboutDlg>([](CAboutDlg* d) {
        // The button is found by its text, which must include the ampersand that marks its
        // shortcut key.
        for (QPushButton* button : d->findChildren<QPushButton*>())
            if (button->text() == "&View Copyright Notice")
                button->click();
        Control<QPushButton>(d, IDC_ABOUT_OK)->click();
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    ASSERT_EQ(opened->Opened().size(), 1u);
    EXPECT_EQ(opened->Opened()[0], anchor->Folders.HomeFolder + "Help/CopyRight.html");
    // Puts the former opener back, so that later tests do not open into this recorder. The checks
    // on the recorder have to come before this line.
    platform::shell::InstallOpener(std::move(previous));
}
