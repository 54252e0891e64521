/*
 * Checks the small boxes of the program through their controls, which are found by resource id.
 * The progress dialog and the strip are called directly and never block. The confirm dialog blocks
 * in Run, so its clicks and keys come from a callback registered beforehand.
 */
#include "app/QtTestApp.h"

#include "ResourceIds.h"
#include "app/boxes/CConfirmDialog.h"
#include "app/boxes/CProgressDialog.h"
#include "app/boxes/CProgressStrip.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(ProgressDialog, RemembersOneStopClickAndDocksAtParentBottom)
{
    QWidget frame;
    frame.setGeometry(100, 100, 640, 480);
    frame.show();
    CProgressDialog box(&frame);
    box.show();
    EXPECT_EQ(box.width(), frame.frameGeometry().width());
    EXPECT_EQ(box.height(), 150);

    EXPECT_FALSE(box.TakeStopClick());
    QTest::mouseClick(Control<QPushButton>(&box, IDC_PROGRESS_STOP), Qt::LeftButton);
    // Taking the click also clears it, so one press stops one operation and the next call gives
    // false.
    EXPECT_TRUE(box.TakeStopClick());
    EXPECT_FALSE(box.TakeStopClick());
    QTest::mouseClick(Control<QLabel>(&box, IDC_PROGRESS_FIRST_LINE), Qt::LeftButton);
    EXPECT_FALSE(box.TakeStopClick());
}

TEST(ProgressDialog, SetsLinesAndStopCaptionByControlId)
{
    CProgressDialog box(nullptr);
    box.SetControlText(IDC_PROGRESS_FIRST_LINE, "Inspecting Folder:");
    box.SetControlText(IDC_PROGRESS_SECOND_LINE, "/tmp/d\u00e9j\u00e0");
    box.SetControlText(IDC_PROGRESS_STOP, "");
    // An id without a control is ignored and leaves the other lines as they were.
    box.SetControlText(4711, "ignored");
    EXPECT_EQ(box.LineText(IDC_PROGRESS_FIRST_LINE), "Inspecting Folder:");
    EXPECT_EQ(box.LineText(IDC_PROGRESS_SECOND_LINE), QString::fromUtf8("/tmp/d\u00e9j\u00e0"));
    EXPECT_EQ(box.LineText(IDC_PROGRESS_STOP), "");
}

TEST(ConfirmDialog, EnterChoosesFirstEscapeKeepsItOpen)
{
    CConfirmDialog dialog("Folder", "Create it?", nullptr, "Yes", "No");
    bool stillOpenAfterEscape = false;
    WhenModalShows([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        stillOpenAfterEscape = modal->isVisible();
        modal->close();
        // Neither Escape nor closing the window may answer the question; the flag stays true only
        // if the box survived both.
        stillOpenAfterEscape = stillOpenAfterEscape && modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Run(), 1);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(dialog.windowTitle(), "Folder");
    EXPECT_EQ(Control<QPushButton>(&dialog, IDC_CONFIRM_FIRST)->text(), "Yes");
}

TEST(ConfirmDialog, SecondButtonGivesZeroAndEmptyTextsKeepDefaults)
{
    CConfirmDialog dialog("", "text", nullptr, "", "");
    // Empty texts do not blank the title or the buttons: the built-in captions remain.
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(Control<QPushButton>(&dialog, IDC_CONFIRM_FIRST)->text(), "&OK");
    EXPECT_EQ(Control<QPushButton>(&dialog, IDC_CONFIRM_SECOND)->text(), "&Cancel");
    WhenModalShows([](QWidget* modal) { Control<QPushButton>(modal, IDC_CONFIRM_SECOND)->click(); });
    EXPECT_EQ(dialog.Run(), 0);
}

TEST(ProgressStrip, StepsAndWrapsAtTheTop)
{
    QWidget frame;
    frame.setGeometry(0, 0, 400, 300);
    CProgressStrip strip(&frame, "Exporting");
    strip.SetRange(0, 10);
    strip.SetStep(4);
    strip.StepIt();
    strip.StepIt();
    EXPECT_EQ(strip.Bar()->value(), 8);
    strip.StepIt();
    // The third step would reach 12, which is 2 past the top of 10, so the bar starts again at 2
    // and not at 0.
    EXPECT_EQ(strip.Bar()->value(), 2);
}
