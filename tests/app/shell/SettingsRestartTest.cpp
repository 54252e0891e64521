// The inspection settings across a restart: what "Inspection Settings" stored is written to the
// setup file at exit, shown again by the next start, kept by Cancel and OK, and applied by the next
// inspection, which asks the digest question again.
#include "app/ApplicationFixture.h"

#include "app/dialogs/settings/CInspectionSettingsDialog.h"
#include "app/dialogs/inspection/ComputeDigestDialog.h"
#include "app/views/CLeftView.h"
#include "app/documents/CQuiddexDoc.h"
#include "inspection/FolderInspection.h"
#include "model/kinds/FATFile.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "settings/SetupFile.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

struct Boxes {
    bool subfolders = false;
    bool blankFolders = false;
    bool md5 = false;
    bool crc = false;
    bool operator==(const Boxes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Boxes& b)
{
    return out << "{subfolders " << b.subfolders << ", blank " << b.blankFolders << ", md5 " << b.md5 << ", crc "
               << b.crc << "}";
}

Boxes Shown(QWidget* dialog)
{
    return {Control<QCheckBox>(dialog, IDC_INCLUDE_SUBFOLDERS)->isChecked(),
            Control<QCheckBox>(dialog, IDC_INCLUDE_BLANK_FOLDERS)->isChecked(),
            Control<QCheckBox>(dialog, IDC_EXTRACT_MD5)->isChecked(),
            Control<QCheckBox>(dialog, IDC_COMPUTE_CRC)->isChecked()};
}

} // namespace

class SettingsRestartTest : public ApplicationTest {
protected:
    // Exits as the user does (File > Exit, then the end of the run) and starts the program again
    // in the same application folder.
    void Restart()
    {
        Frame().FindAction("File/Exit")->trigger();
        app.reset();
        ASSERT_EQ(TheAnchor, nullptr);
        app = std::make_unique<CQuiddexApp>([this](const std::string& setupFile) { return MakeAnchor(setupFile); });
        ASSERT_TRUE(app->InitInstance(0));
    }

    // Opens File > Inspect > Folder..., then its Settings; `inSettings` acts there and gives the
    // button that ends it. The folder dialog is cancelled. Gives what the settings showed.
    Boxes ThroughSettings(const std::function<int(QWidget*)>& inSettings)
    {
        Boxes shown;
        WhenModal<CInspectFolderDialog>([&](CInspectFolderDialog* dialog) {
            WhenModal<CInspectionSettingsDialog>([&](CInspectionSettingsDialog* settings) {
                shown = Shown(settings);
                Control<QPushButton>(settings, inSettings(settings))->click();
            });
            Control<QPushButton>(dialog, IDC_INSPECT_FOLDER_SETTINGS)->click();
            Control<QPushButton>(dialog, IDCANCEL)->click();
        });
        Frame().FindAction("File/Inspect/Folder...")->trigger();
        return shown;
    }

    // Inspects the tree, answering the digest question with "Check For Yes"; true when it was asked.
    bool InspectAnsweringYes()
    {
        bool asked = false;
        WhenModal<ComputeDigestDialog>([&](ComputeDigestDialog* question) {
            asked = true;
            Control<QCheckBox>(question, IDC_CHECK_FOR_YES)->setChecked(true);
            Control<QPushButton>(question, IDOK)->click();
        });
        InspectTree();
        return asked;
    }

    // The folders of the active document's tree under its root, and whether its files got a CRC-32.
    QStringList RootFolders() const
    {
        const QTreeWidgetItem* root = Frame().ActiveChild()->GetTreeView()->topLevelItem(0);
        QStringList names;
        for (int i = 0; i < root->childCount(); ++i)
            names << root->child(i)->text(0);
        return names;
    }
    bool FilesHaveCrc() const
    {
        const TreeNode* root = Frame().ActiveChild()->GetDocument().GetResult()->GetRoot();
        int files = 0;
        for (const TreeNode* child = root->GetFirstChild(); child != nullptr; child = child->GetNext()) {
            if (child->GetKind() != NodeKind::Leaf)
                continue;
            ++files;
            if (child->GetAttributes()->GetTextValue(CRC_32).empty())
                return false;
        }
        return files > 0;
    }
};

TEST_F(SettingsRestartTest, SettingsShowWhatTheSetupFileHoldsAfterARestart)
{
    ASSERT_TRUE(app->InitInstance(0));
    const Boxes chosen{true, false, false, true};
    EXPECT_EQ(ThroughSettings([](QWidget* settings) {
                  Control<QCheckBox>(settings, IDC_INCLUDE_BLANK_FOLDERS)->setChecked(false);
                  Control<QCheckBox>(settings, IDC_COMPUTE_CRC)->setChecked(true);
                  return IDC_SETTINGS_OK;
              }),
              (Boxes{true, true, false, false}));
    EXPECT_TRUE(InspectAnsweringYes());
    EXPECT_EQ(RootFolders(), QStringList({"alpha"})) << "blank folders are dropped";
    EXPECT_TRUE(FilesHaveCrc());

    Restart();
    const std::string setup = ReadScrambledSetupFile(temp.File("Setup.isf"), false).value_or("");
    EXPECT_NE(setup.find("$BLANK_FOLDER_OPT=OFF;"), std::string::npos) << setup;
    EXPECT_NE(setup.find("$COMPUTE_CRC=ON;"), std::string::npos) << setup;
    EXPECT_EQ(ThroughSettings([](QWidget* settings) {
                  // Changes that Cancel throws away.
                  Control<QCheckBox>(settings, IDC_COMPUTE_CRC)->setChecked(false);
                  return IDC_SETTINGS_CANCEL;
              }),
              chosen);
    EXPECT_EQ(ThroughSettings([](QWidget*) { return IDC_SETTINGS_OK; }), chosen);
    EXPECT_EQ(ThroughSettings([](QWidget*) { return IDC_SETTINGS_CANCEL; }), chosen);

    // The next inspection applies the restored settings and asks the digest question for them.
    EXPECT_TRUE(InspectAnsweringYes());
    EXPECT_EQ(RootFolders(), QStringList({"alpha"}));
    EXPECT_TRUE(FilesHaveCrc());

    Restart();
    EXPECT_EQ(ThroughSettings([](QWidget*) { return IDC_SETTINGS_CANCEL; }), chosen);
}

// An inspection after the program has exited and started again must not own its summary box by the
// frame of the first run, which the exit destroyed.
TEST_F(SettingsRestartTest, InspectionAfterARestartLeavesNoBoxOwnedByTheOldFrame)
{
    ASSERT_TRUE(app->InitInstance(0));
    InspectTree();
    EXPECT_EQ(InspectionMessageOwner, nullptr) << "the command's owner outlived the command";
    Restart();

    TheAnchor->Inspection.CurrentFolder = tree;
    TheAnchor->Inspection.InspectHomeFolder = false;
    bool shown = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        shown = true;
        EXPECT_EQ(box->parentWidget(), nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    {
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        EXPECT_TRUE(LastInspectionSucceeded);
    }
    EXPECT_TRUE(shown);
}
