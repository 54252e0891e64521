/*
 * Runs the application's boxes as real Qt windows, on a QtUserInterface that the fixture installs
 * as the current user interface and takes out again after the test. The tests call the shared
 * functions and box classes, then look up the resulting widgets among the application's top-level
 * windows or through a modal hook, and press their buttons or read their texts. A hook has to be
 * set before the call that opens a modal box, because that call returns only once the box is
 * closed.
 */
#include "app/QtTestApp.h"

#include "ResourceIds.h"
#include "app/boxes/CProgressDialog.h"
#include "app/boxes/QtUserInterface.h"
#include "platform/box/StopQuery.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/MsgInfo.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class QtUserInterfaceTest : public testing::Test {
protected:
    // Keeps the interface that was current before, for the destructor to put back. The members are
    // built in the order they are declared, so ui is complete before its address is handed over
    // here.
    QtUserInterfaceTest() : previous(SetUserInterface(&ui))
    {
        ui.SetMainWindow(&frame);
        frame.show();
    }
    // This body runs before the members are destroyed, so nothing can reach ui through the current
    // interface once it is gone.
    ~QtUserInterfaceTest() override { SetUserInterface(previous); }

    // Gives null when no progress box is visible; a hidden one does not count as open.
    CProgressDialog* OpenProgressBox() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CProgressDialog*>(w); box != nullptr && box->isVisible())
                return box;
        return nullptr;
    }

    QWidget frame;
    QtUserInterface ui;
    UserInterface* previous;
};

} // namespace

TEST_F(QtUserInterfaceTest, InfoBoxIsApplicationModalAndSeesStopAtTheNextUpdate)
{
    {
        InfoBox box("File System Inspection in Progress", "Stop Inspection");
        // A turn of the loop is due at the first update, before any beat: the title has no count.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(box.Update("Inspecting Folder:", std::nullopt), InfoBox::Continue);
        EXPECT_EQ(box.Update(std::nullopt, "/data/a"), InfoBox::Continue);
        CProgressDialog* dialog = OpenProgressBox();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "File System Inspection in Progress");
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog->LineText(IDC_PROGRESS_SECOND_LINE), "/data/a");
        EXPECT_EQ(dialog->LineText(IDC_PROGRESS_STOP), "Stop Inspection");

        EXPECT_FALSE(platform::box::StopPending());
        QTest::mouseClick(Control<QPushButton>(dialog, IDC_PROGRESS_STOP), Qt::LeftButton);
        // A reader in the layers sees the click the command has not taken yet.
        EXPECT_TRUE(platform::box::StopPending());
        EXPECT_EQ(box.Update(std::nullopt, "/data/b"), InfoBox::StopPressed);
        EXPECT_FALSE(platform::box::StopPending());
        // The update that reports the stop does not write its own text, so the line still shows
        // the folder of the update before.
        EXPECT_EQ(dialog->LineText(IDC_PROGRESS_SECOND_LINE), "/data/a");
    }
    EXPECT_EQ(OpenProgressBox(), nullptr);
    EXPECT_FALSE(platform::box::StopPending());
}

TEST_F(QtUserInterfaceTest, MessageBoxHasOneOkButtonAndPlainLineEnds)
{
    QString text;
    int buttons = 0;
    WhenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowMessageBox("Inspection", "\r\n\tInvalid path or folder name", ToHandle(&frame)), 0);
    // The carriage return is dropped: "\r\n\t" goes in and "\n\t" is shown.
    EXPECT_EQ(text, "\n\tInvalid path or folder name");
    EXPECT_EQ(buttons, 1);
}

TEST_F(QtUserInterfaceTest, ConfirmDialogAnswersWithTheButtonPressed)
{
    WhenModalShows([](QWidget* modal) { Control<QPushButton>(modal, IDC_CONFIRM_SECOND)->click(); });
    EXPECT_EQ(ShowConfirmDialog("Folder", "Create?", ToHandle(&frame), "Yes", "No"), 0);
}

TEST_F(QtUserInterfaceTest, NoticeShowsItsTextUntilDestroyed)
{
    // A QPointer turns null when its label is deleted, so the last check can see the deletion
    // without touching freed memory.
    QPointer<QLabel> label;
    {
        MsgInfo notice(ToHandle(&frame));
        notice.SetText("Loading... Please Wait");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = w->findChild<QLabel*>(QString::number(IDC_MSG_INFO_TEXT)); l != nullptr && w->isVisible())
                label = l;
        ASSERT_FALSE(label.isNull());
        EXPECT_EQ(label->text(), "Loading... Please Wait");
    }
    EXPECT_TRUE(label.isNull());
}
