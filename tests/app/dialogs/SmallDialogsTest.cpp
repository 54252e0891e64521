/*
 * Drives two blocking dialogs from inside their own modal loops. A test registers its callback
 * with WhenModalShows before it makes the blocking call. The callback reads what is on screen and
 * then clicks or closes, which lets the call return its result for the checks.
 */
#include "app/QtTestApp.h"

#include "ResourceIds.h"
#include "platform/widgets/BrowseForFolder.h"
#include "app/boxes/WarningDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WarningDialog, EmptyCaptionsWithoutCancelShowOnlyOk)
{
    WarningDialog dialog("Target exists", "", "", true, false, nullptr);
    // Both flags start at the opposite of the expected value, so a callback that never ran would
    // fail the test.
    bool okShown = false, cancelShown = true;
    QString okText;
    WhenModalShows([&](QWidget* modal) {
        auto* ok = Control<QPushButton>(modal, IDC_WARNING_OK);
        okShown = ok->isVisible();
        okText = ok->text();
        cancelShown = Control<QPushButton>(modal, IDC_WARNING_CANCEL)->isVisible();
        ok->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(okText, "OK");
    EXPECT_EQ(Control<QLabel>(&dialog, IDC_WARNING_TEXT)->text(), "Target exists");
}

TEST(WarningDialog, OwnCaptionsAndCancel)
{
    WarningDialog dialog("Overwrite?", "&Overwrite", "&Skip", true, true, nullptr);
    WhenModalShows([](QWidget* modal) { Control<QPushButton>(modal, IDC_WARNING_CANCEL)->click(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Control<QPushButton>(&dialog, IDC_WARNING_OK)->text(), "&Overwrite");
    EXPECT_EQ(Control<QPushButton>(&dialog, IDC_WARNING_CANCEL)->text(), "&Skip");
}

TEST(BrowseForFolder, OpensOnStartFolderCancelGivesNothing)
{
    QTemporaryDir dir;
    QString shownDirectory, title;
    WhenModalShows([&](QWidget* modal) {
        auto* picker = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(picker, nullptr);
        shownDirectory = picker->directory().absolutePath();
        title = picker->windowTitle();
        picker->reject();
    });
    EXPECT_EQ(BrowseForFolder(nullptr, dir.path().toStdString()), std::nullopt);
    // Both sides pass through QDir, so the comparison does not depend on how the path was spelled.
    EXPECT_EQ(shownDirectory, QDir(dir.path()).absolutePath());
    EXPECT_EQ(title, "Select a new Folder ");
}

TEST(BrowseForFolder, GivesTheChosenFolder)
{
    QTemporaryDir dir;
    // The umlaut takes the path through the conversions between QString and UTF-8 std::string in
    // both directions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("Bücher")));
    const QString wanted = dir.path() + QString::fromUtf8("/Bücher");
    WhenModalShows([&](QWidget* modal) {
        auto* picker = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(picker, nullptr);
        picker->selectFile(wanted);
        // QFileDialog::accept is a protected slot, so it is invoked by name through the
        // meta-object.
        QMetaObject::invokeMethod(picker, "accept");
    });
    EXPECT_EQ(BrowseForFolder(nullptr, dir.path().toStdString()), wanted.toStdString());
}
