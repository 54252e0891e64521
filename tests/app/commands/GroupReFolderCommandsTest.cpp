// Data > Group... and Tools > Re-Folder... on the inspected tree, driven through their dialogs.
#include "app/ApplicationFixture.h"

#include "app/documents/CQuiddexDoc.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "operations/refolder/ReFolderChoices.h"

#include "support/RunTool.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QRadioButton>

#include <filesystem>
#include <set>

namespace {

// Each test begins with an initialised application and one inspected document window. A test
// registers its dialog steps first and triggers the menu action last, because trigger() comes back
// only after the dialogs have closed, and the results are read after that.
class GroupReFolderCommandsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides app. The last assertion matters to every
        // test here: they dereference ActiveChild() without checking it again.
        ApplicationTest::SetUp();
        ASSERT_TRUE(app->InitInstance(0));
        InspectTree();
        ASSERT_NE(Frame().ActiveChild(), nullptr);
    }

    // Runs the step on the next modal dialog with the id.
    static void WhenDialog(int id, std::function<void(QDialog*)> step)
    {
        // The step is captured by value because it runs after WhenDialog has returned. A wrong id
        // is recorded without leaving the lambda, so the step still gets its chance to close the
        // dialog.
        WhenModal<QDialog>([id, step](QDialog* dialog) {
            EXPECT_EQ(dialog->objectName(), QString::number(id));
            step(dialog);
        });
    }

    // Selects an entry by its item data, so the tests do not depend on row order. When no entry
    // carries the data, findData gives -1 and the combo box is left without a selection.
    static void Choose(QWidget* dialog, int comboId, int data)
    {
        auto* combo = Control<QComboBox>(dialog, comboId);
        ASSERT_NE(combo, nullptr) << comboId;
        combo->setCurrentIndex(combo->findData(data));
    }

    // Names of the direct children in sibling order, without grandchildren. The length is passed
    // along with the data, so the conversion does not rely on a terminating zero.
    static QStringList Children(const TreeNode& node)
    {
        QStringList names;
        for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
            names << QString::fromUtf8(child->GetName().data(), static_cast<qsizetype>(child->GetName().size()));
        return names;
    }
};

TEST_F(GroupReFolderCommandsTest, GroupBySizeIntervalThenTypeOpensTheGroupedResult)
{
    QString done;
    WhenDialog(IDD_GROUPING, [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Group Specification");
        Choose(dialog, IDC_GROUP_BY_FIRST, FILE_SIZE);
        EXPECT_TRUE(Control<QPushButton>(dialog, IDC_GROUP_BUCKET_BUTTONS[0])->isEnabled());
        // Registered before the bucket button is clicked, since that click returns only when the
        // bucket dialog has closed.
        WhenDialog(IDD_BUCKET_CHOICE, [](QDialog* bucket) {
            EXPECT_EQ(Control<QLineEdit>(bucket, IDC_BUCKET_INTERVAL)->text(), "1");
            Choose(bucket, IDC_BUCKET_ON, 3); // MB
            Control<QPushButton>(bucket, IDC_BUCKET_OK)->click();
        });
        Control<QPushButton>(dialog, IDC_GROUP_BUCKET_BUTTONS[0])->click();
        // The second level uses the next combo id and index 1 of the descending buttons. The first
        // level keeps its preset direction, which the root's name later shows as (+).
        Choose(dialog, IDC_GROUP_BY_FIRST + 1, FILE_TYPE);
        Control<QRadioButton>(dialog, IDC_GROUP_DESCENDING[1])->setChecked(true);
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            done = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        Control<QPushButton>(dialog, IDC_GROUP_OK)->click();
    });
    Frame().FindAction("Data/Group...")->trigger();
    EXPECT_TRUE(done.startsWith("Grouping Completed Successfully.")) << done.toStdString();
    // The grouped result opens beside the inspected one, hence two windows. This has to be fatal
    // because the next line dereferences the active window's result.
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    const InspectionResult& result = *Frame().ActiveChild()->GetDocument().GetResult();
    EXPECT_EQ(result.GetOrigin(), ResultOrigin::Grouping);
    EXPECT_EQ(result.GetRoot()->GetName(), "Size(+)Type(-)");
    EXPECT_EQ(Frame().ActiveChild()->windowTitle(), "Size(+)Type(-)");
    // With an interval of 1 MB, big.bin at 1,234,567 bytes lies above one megabyte and below two,
    // so a second group appears. The numbers are padded to eight digits, which keeps text order
    // equal to numeric order.
    EXPECT_EQ(Children(*result.GetRoot()), QStringList({"Up to 00000001 MB", "Up to 00000002 MB"}));
}

TEST_F(GroupReFolderCommandsTest, ReFolderCopiesTheResultIntoTheChosenFolder)
{
    const std::string out = temp.File("Out");
    std::filesystem::create_directories(out);
    QString done;
    WhenDialog(IDD_REFOLDER, [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Re-Folder");
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_REFOLDER_LINK)->isChecked());
        // The clean box is available for a move only: disabled under the preset link mode, enabled
        // once move is chosen. The test then settles on copy.
        EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_REFOLDER_CLEAN)->isEnabled());
        Control<QRadioButton>(dialog, IDC_REFOLDER_MOVE)->setChecked(true);
        EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_REFOLDER_CLEAN)->isEnabled());
        Control<QRadioButton>(dialog, IDC_REFOLDER_COPY)->setChecked(true);
        Control<QLineEdit>(dialog, IDC_REFOLDER_TARGET)->setText(QString::fromStdString(out));
        // The blanks around the name are deliberate: the folder checked below is "Copied", so the
        // name must be trimmed before it is used.
        Control<QLineEdit>(dialog, IDC_REFOLDER_ROOT_NAME)->setText("  Copied ");
        Control<QCheckBox>(dialog, IDC_REFOLDER_DESKTOP)->setChecked(false);
        Control<QCheckBox>(dialog, IDC_REFOLDER_VIEW_AFTER)->setChecked(false);
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            done = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        Control<QPushButton>(dialog, IDC_REFOLDER_OK)->click();
    });
    Frame().FindAction("Tools/Re-Folder...")->trigger();
    EXPECT_NE(done.indexOf("has been successfully completed."), -1) << done.toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/Copied/alpha/x.txt"));
    EXPECT_EQ(std::filesystem::file_size(out + "/Copied/big.bin"), 1234567U);
    EXPECT_EQ(LastReFolderChoices().Mode, ReFolderMode::Copy);
    // Copying leaves the open document alone: its root is still "Tree" and not the new root name.
    EXPECT_EQ(Frame().ActiveChild()->GetDocument().GetResult()->GetRoot()->GetName(), "Tree");
}

// A move through the menus: every file is whole at one of its places, and the final box opens
// only once the progress box is gone, and says nothing of new names when none was given.
TEST_F(GroupReFolderCommandsTest, AMoveClosesItsProgressBeforeTheFinalBoxAndLosesNoFile)
{
    namespace stdfs = std::filesystem;
    const std::string out = temp.File("Out");
    stdfs::create_directories(out);
    // Reads each file through standard input, so md5sum prints no file name and only content is
    // compared. A multiset keeps files of equal content apart, so losing one of two twins would
    // show.
    const auto digests = [](const std::string& folder) {
        std::multiset<std::string> found;
        for (const auto& entry : stdfs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                found.insert(testsupport::ToolLine("md5sum < " + testsupport::ShellQuote(entry.path().string())));
        return found;
    };
    // Taken before the command runs, because a move takes the files away from this tree.
    const std::multiset<std::string> before = digests(tree);

    QString done;
    // Starts as true so that the test also fails when the final box never opens; only the step for
    // that box can clear it.
    bool progressShown = true;
    WhenDialog(IDD_REFOLDER, [&](QDialog* dialog) {
        Control<QRadioButton>(dialog, IDC_REFOLDER_MOVE)->setChecked(true);
        Control<QLineEdit>(dialog, IDC_REFOLDER_TARGET)->setText(QString::fromStdString(out));
        Control<QLineEdit>(dialog, IDC_REFOLDER_ROOT_NAME)->setText("Moved");
        Control<QCheckBox>(dialog, IDC_REFOLDER_DESKTOP)->setChecked(false);
        Control<QCheckBox>(dialog, IDC_REFOLDER_VIEW_AFTER)->setChecked(false);
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            done = box->text();
            progressShown = false;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowTitle() == "Re-Folder in Progress")
                    progressShown = true;
            box->button(QMessageBox::Ok)->click();
        });
        Control<QPushButton>(dialog, IDC_REFOLDER_OK)->click();
    });
    Frame().FindAction("Tools/Re-Folder...")->trigger();
    EXPECT_NE(done.indexOf("has been successfully completed."), -1) << done.toStdString();
    EXPECT_EQ(done.indexOf("new name"), -1) << done.toStdString();
    EXPECT_FALSE(progressShown) << "the progress box closes before the final box opens";
    EXPECT_TRUE(stdfs::is_regular_file(out + "/Moved/alpha/x.txt"));
    EXPECT_EQ(digests(out), before) << "every file arrived whole";
}

} // namespace
