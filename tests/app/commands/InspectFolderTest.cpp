/*
 * Runs the folder inspection command through its real dialogs and checks what it leaves in the
 * shared anchor. Each test sets the current folder, registers a step for each dialog it expects,
 * and then calls InspectFolder(), which returns after the dialogs have closed. One test guards a
 * filter that was set before the run, the other follows the path from browsing to the summary.
 * Both clear the pending result and the pending template at the end, so that nothing carries over
 * into the next test.
 */
#include "app/AppAnchorFixture.h"

#include "ResourceIds.h"
#include "app/dialogs/inspection/ApplyFilterDlgProc.h"
#include "app/dialogs/inspection/CInspectFolderDialog.h"
#include "app/dialogs/settings/CInspectionSettingsDialog.h"
#include "app/dialogs/inspection/ComputeDigestDialog.h"
#include "app/dialogs/inspection/ComputeMD5CRCDlgProc.h"
#include "app/commands/InspectFolder.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "app/dialogs/inspection/QtInspectionPrompts.h"
#include "app/boxes/QtUserInterface.h"
#include "settings/Anchor.h"
#include "inspection/FolderInspection.h"
#include "operations/filter/ConditionExpr.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/Filter.h"
#include "model/attributes/AttributeTemplate.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace stdfs = std::filesystem;

// The post-inspection filter belongs to the Inspection Preview window that set it: a main-window
// inspection neither asks about it nor drops it.
TEST_F(AppAnchorTest, AMainWindowInspectionLeavesThePreviewWindowsFilterAlone)
{
    {
        CountedRef<AttributeTemplate> names(new AttributeTemplate(DefaultTemplateName));
        OwnedPtr<ConditionExpr> condition =
            CreateConditionExpr("File Name", *names, ConditionOperator::Containing, "", "a", 0);
        filters.Post.Reset(new ::Filter);
        ASSERT_TRUE(filters.Post->AddCondition(0, condition));
    }
    // Kept to compare identity: a new filter with the same condition would not count as the one
    // that was set.
    const ::Filter* filter = filters.Post.Get();
    anchor->Folders.FilterFilePath = temp.File("preview.flt");
    bool asked = false;
    // A dialog that should not come cannot be waited for, so a timer looks for it every 20 ms. If
    // it does appear, it is continued, and the test fails on the flag instead of hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == QString::number(IDD_APPLY_FILTER)) {
            asked = true;
            Control<QPushButton>(modal, IDC_CONTINUE)->click();
        }
    });
    watch.start(20);
    anchor->Inspection.CurrentFolder = tree;
    WhenModal<CInspectFolderDialog>([&](CInspectFolderDialog* dialog) { Control<QPushButton>(dialog, IDOK)->click(); });
    WhenModal<QMessageBox>([&](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(InspectFolder(), 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(filters.Post.Get(), filter) << "kept for the preview window";
    EXPECT_EQ(anchor->Folders.FilterFilePath, temp.File("preview.flt"));
    anchor->PendingResult.Reset();
    PendingAttributeTemplate = nullptr;
}

TEST_F(AppAnchorTest, ChoosesAFolderRunsItAndShowsTheSummary)
{
    // Starts at the parent of the tree, so the path shown after browsing proves that the picker's
    // choice reached the edit field.
    anchor->Inspection.CurrentFolder = temp.Path();
    QString summary, summaryTitle;
    WhenModal<CInspectFolderDialog>([&](CInspectFolderDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Inspect A Folder");
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_INSPECT_FOLDER_EDIT)->text(), QString::fromStdString(temp.Path()));
        WhenModal<QFileDialog>([&](QFileDialog* picker) {
            picker->selectFile(QString::fromStdString(tree));
            QMetaObject::invokeMethod(picker, "accept");
        });
        Control<QPushButton>(dialog, IDC_INSPECT_FOLDER_BROWSE)->click();
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_INSPECT_FOLDER_EDIT)->text(), QString::fromStdString(tree));
        Control<QPushButton>(dialog, IDOK)->click();
    });
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        summaryTitle = box->windowTitle();
        summary = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(InspectFolder(), 0);
    EXPECT_EQ(summaryTitle, "Folder Inspection");
    // The comparison is exact, including the four blanks before the last line break.
    EXPECT_EQ(summary.toStdString(),
              "Inspection Summary:\n\nFolder: " + tree
                  + "\nMode: Recursive\nFolder(s): 1\n"
                    "File(s): 2\n\nTo Export the result of this Inspection Go To File --> Export    \n");
    EXPECT_NE(anchor->PendingResult.Get(), nullptr);
    EXPECT_NE(PendingAttributeTemplate, nullptr);
    EXPECT_EQ(anchor->InspectionKind, 1);
    // The run also writes this settings file into the temporary folder.
    EXPECT_TRUE(stdfs::exists(temp.File("Setup.isf")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    anchor->PendingResult.Reset();
    PendingAttributeTemplate = nullptr;
}
