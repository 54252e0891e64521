// Tools > Options of the running program: Folder Settings, the settings files, Folder Structure
// and Volume Label, driven through the menus, with the setup file read back after exit.
#include "app/ApplicationFixture.h"

#include "settings/Parser.h"
#include "settings/SetupFile.h"
#include "support/RunTool.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

// Arms the next folder or file dialog to take the path.
void AnswerFileDialog(const std::string& path)
{
    // The path is captured by value, because the hook runs only when the dialog opens, after this
    // function has returned. Call this before the click or menu item that opens the dialog.
    WhenModal<QFileDialog>([path](QFileDialog* chooser) {
        chooser->selectFile(QString::fromStdString(path));
        // QFileDialog keeps accept() protected, so the slot is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

QString EditText(QWidget* dialog, int id)
{
    return Control<QLineEdit>(dialog, id)->text();
}

// Both strings stay empty when no box appears, so a test comparing them with the expected words
// fails instead of passing unseen. A second ReadBox on the same object overwrites both.
struct ShownBox {
    QString caption, text;
};

// Arms the next message box to be read and closed.
void ReadBox(ShownBox& shown)
{
    // The box is written through a reference, so `shown` has to outlive the command that raises
    // it. The texts are copied before the click, which ends the box. The box needs an OK button,
    // since button() gives null otherwise.
    WhenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = {box->windowTitle(), box->text()};
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

// Drives the option dialogs through the menus and compares three places: the widgets, the settings
// in TheAnchor, and the setup file left after exit. Dialog steps run inside the menu trigger, so
// whatever they open in turn must be armed before the click that opens it.
class OptionsCommandsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // A fatal failure here keeps the test body from running, so tests can use Frame() and
        // TheAnchor without checking them.
        ASSERT_TRUE(app->InitInstance(0));
    }

    // Runs the Tools > Options item; `step` acts in its dialog, which must end it.
    void Through(const QString& item, int dialogId, const std::function<void(QDialog*)>& step)
    {
        // Without this flag an item that opened nothing would skip every expectation inside `step`
        // and the test could still pass.
        bool shown = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            shown = true;
            // The hook takes any QDialog, message boxes included, so the object name, which holds
            // the resource id in decimal, proves that the right one opened.
            EXPECT_EQ(dialog->objectName(), QString::number(dialogId));
            step(dialog);
        });
        // The dialog runs within trigger(), which returns once it has ended. That is why the hook
        // may capture locals by reference, and why a step that leaves its dialog open would hang
        // the test.
        Frame().FindAction("Tools/Options/" + item)->trigger();
        EXPECT_TRUE(shown) << item.toStdString();
    }
    void ThroughFolderSettings(const std::function<void(QDialog*)>& step)
    {
        Through("Folder...", IDD_FOLDER_SETTINGS, step);
    }
    // Clicks the button and gives what the hook received meanwhile.
    static std::string HookTextOf(QPushButton* button)
    {
        // Captures must not nest, and a file dialog opened by the button has to be armed
        // beforehand, because it is answered during the click.
        testing::internal::CaptureStdout();
        button->click();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Ends the run (File > Exit) and gives the setup file's text.
    std::string ExitAndReadSetupFile()
    {
        // The program is ended and destroyed before the file is read, so the text is what a
        // finished run leaves behind. An unreadable file gives an empty string, which makes the
        // callers' searches fail. TheAnchor is not to be used again until Restart().
        Frame().FindAction("File/Exit")->trigger();
        app.reset();
        return ReadScrambledSetupFile(temp.File("Setup.isf"), false).value_or("");
    }
    void Restart()
    {
        // Call this only after ExitAndReadSetupFile() has emptied `app`; otherwise the new program
        // would be built while the old one still existed. Settings seen afterwards come from the
        // setup file and not from the earlier run's memory.
        app = std::make_unique<CQuiddexApp>([this](const std::string& setupFile) { return MakeAnchor(setupFile); });
        ASSERT_TRUE(app->InitInstance(0));
    }
};

TEST_F(OptionsCommandsTest, OptionsAreOfferedInBothMenus)
{
    const QStringList items{"Folder...", "Export Settings...", "Import Settings...", "Folder Structure...",
                            "Volume Label..."};
    for (const QString& item : items)
        EXPECT_NE(Frame().FindAction("Tools/Options/" + item), nullptr) << item.toStdString();
    // The lookups are repeated with a result window active, when the document menu is in place.
    InspectTree();
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    for (const QString& item : items)
        EXPECT_NE(Frame().FindAction("Tools/Options/" + item), nullptr) << item.toStdString();
    EXPECT_NE(Frame().FindAction("Tools/Re-Folder..."), nullptr);
}

// Browsing changes the setting at once, before OK, so Cancel has to put the old root back. `root`
// is a copy taken before the change.
TEST_F(OptionsCommandsTest, BrowsedRootIsReportedAndCancelRestoresIt)
{
    const std::string root = TheAnchor->Folders.RootFolder;
    std::string hook;
    ThroughFolderSettings([&](QDialog* d) {
        EXPECT_EQ(Control<QLabel>(d, IDC_FOLDERS_ROOT_CURRENT)->text().toStdString(), "Current Root Folder: " + root);
        // isVisibleTo asks whether the button itself is hidden within the dialog, independent of
        // whether the dialog is on screen.
        EXPECT_FALSE(Control<QPushButton>(d, IDC_FOLDERS_HOME_BROWSE)->isVisibleTo(d));
        AnswerFileDialog(tree);
        hook = HookTextOf(Control<QPushButton>(d, IDC_FOLDERS_ROOT_BROWSE));
        EXPECT_EQ(TheAnchor->Folders.RootFolder, tree);
        EXPECT_EQ(EditText(d, IDC_FOLDERS_ROOT_EDIT).toStdString(), tree);
        Control<QPushButton>(d, IDCANCEL)->click();
    });
    EXPECT_NE(hook.find("Root Folder set to " + tree), std::string::npos) << hook;
    EXPECT_EQ(TheAnchor->Folders.RootFolder, root);
}

TEST_F(OptionsCommandsTest, ApplyResetAndWorkBelowTheBrowsedFolderReachTheSetupFile)
{
    const std::string data = temp.File("Data");
    std::filesystem::create_directories(data);
    std::string hook;
    ThroughFolderSettings([&](QDialog* d) {
        AnswerFileDialog(tree);
        Control<QPushButton>(d, IDC_FOLDERS_ROOT_BROWSE)->click();
        // Apply moves the point that Reset returns to. The root goes from the original to `tree`,
        // is applied, then goes to tree/alpha, and Reset must give `tree`, not the original.
        Control<QPushButton>(d, IDC_FOLDERS_APPLY)->click();
        AnswerFileDialog(tree + "/alpha");
        Control<QPushButton>(d, IDC_FOLDERS_ROOT_BROWSE)->click();
        EXPECT_EQ(TheAnchor->Folders.RootFolder, tree + "/alpha");
        Control<QPushButton>(d, IDC_FOLDERS_RESET)->click();
        EXPECT_EQ(TheAnchor->Folders.RootFolder, tree) << "Reset goes back to the state at Apply";
        EXPECT_EQ(EditText(d, IDC_FOLDERS_ROOT_EDIT).toStdString(), tree);

        AnswerFileDialog(data);
        hook = HookTextOf(Control<QPushButton>(d, IDC_FOLDERS_WORK_BROWSE));
        // Choosing a folder for work means a Work folder below it: Data becomes Data/Work in the
        // edit and Data/Work/ in the setting. The export data path stays under Home.
        EXPECT_EQ(EditText(d, IDC_FOLDERS_WORK_EDIT).toStdString(), data + "/Work");
        EXPECT_EQ(TheAnchor->Folders.WorkFolder, data + "/Work/");
        EXPECT_EQ(TheAnchor->Folders.ExportDataPath, TheAnchor->Folders.HomeFolder + "Export/Export.txt");
        Control<QPushButton>(d, IDOK)->click();
    });
    EXPECT_NE(hook.find("Work Folder set to " + data + "/Work"), std::string::npos) << hook;
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Work")) << "OK makes the new Work folder";
    EXPECT_EQ(TheAnchor->Folders.RootFolder, tree);

    const std::string setup = ExitAndReadSetupFile();
    // The closing ";\n" makes the search match the whole value, so a root left at tree/alpha would
    // not pass for `tree`. The work folder is stored with its final slash, the root without one.
    EXPECT_NE(setup.find("$ROOT_FOLDER=" + tree + ";\n"), std::string::npos) << setup;
    EXPECT_NE(setup.find("$WORK_FOLDER=" + data + "/Work/;\n"), std::string::npos) << setup;
    Restart();
    EXPECT_EQ(TheAnchor->Folders.RootFolder, tree);
    EXPECT_EQ(TheAnchor->Folders.WorkFolder, data + "/Work/");
}

TEST_F(OptionsCommandsTest, AWorkFolderThatCannotBeMadeLeavesTheOldOne)
{
    const std::string work = TheAnchor->Folders.WorkFolder;
    const std::string blocked = temp.File("Blocked");
    std::filesystem::create_directories(blocked);
    // A plain file already holding the name Work makes creating the directory fail. The temporary
    // stream is closed at the end of this statement.
    std::ofstream(blocked + "/Work") << "a file where the folder would go";
    ShownBox box;
    ThroughFolderSettings([&](QDialog* d) {
        AnswerFileDialog(blocked);
        Control<QPushButton>(d, IDC_FOLDERS_WORK_BROWSE)->click();
        // Armed only now because the failure comes from OK, when the folder is to be made, and not
        // from browsing.
        ReadBox(box);
        Control<QPushButton>(d, IDOK)->click();
        EXPECT_TRUE(d->isVisible()) << "the dialog stays for another choice";
        EXPECT_EQ(TheAnchor->Folders.WorkFolder, work);
        EXPECT_EQ(EditText(d, IDC_FOLDERS_WORK_EDIT).toStdString(), work);
        // The refused OK left the dialog open, so the step has to end it itself.
        Control<QPushButton>(d, IDCANCEL)->click();
    });
    EXPECT_EQ(box.caption, "Folder Settings");
    EXPECT_TRUE(box.text.contains(QString::fromStdString(blocked + "/Work"))) << box.text.toStdString();
    EXPECT_EQ(TheAnchor->Folders.WorkFolder, work);
}

TEST_F(OptionsCommandsTest, FolderStructureOptionsAndTheirTagsAfterExit)
{
    // The first two members go into the dialog, the last two are the settings expected after OK.
    struct Case {
        bool custom;
        QString text;
        bool storedCustom;
        std::string storedHeader;
    };
    TheAnchor->XmlExport.CustomHeader = "Kept";
    // The cases build on each other, so their order matters. A ticked box with no text turns the
    // header off and keeps "Kept"; real text is stored with its leading blanks; an unticked box
    // ignores the new text and keeps "  Annual report" from the case before.
    for (const Case& c : {Case{true, "", false, "Kept"}, Case{true, "  Annual report", true, "  Annual report"},
                          Case{false, "Ignored", false, "  Annual report"}}) {
        Through("Folder Structure...", IDD_FOLDER_STRUCTURE_OPTIONS, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Folder Structure ");
            Control<QCheckBox>(d, IDC_FSO_CUSTOM_HEADER)->setChecked(c.custom);
            EXPECT_EQ(Control<QLineEdit>(d, IDC_FSO_HEADER_TEXT)->isVisibleTo(d), c.custom);
            Control<QLineEdit>(d, IDC_FSO_HEADER_TEXT)->setText(c.text);
            Control<QCheckBox>(d, IDC_FSO_FOLDER_COUNT)->setChecked(false);
            Control<QCheckBox>(d, IDC_FSO_PRINT_BUTTON)->setChecked(false);
            Control<QPushButton>(d, IDOK)->click();
        });
        EXPECT_EQ(TheAnchor->XmlExport.ShowCustomHeader, c.storedCustom) << c.text.toStdString();
        EXPECT_EQ(TheAnchor->XmlExport.CustomHeader.value_or(""), c.storedHeader) << c.text.toStdString();
    }
    EXPECT_FALSE(TheAnchor->XmlExport.ShowFolderCount || TheAnchor->XmlExport.ShowPrintButton);
    Through("Folder Structure...", IDD_FOLDER_STRUCTURE_OPTIONS, [](QDialog* d) {
        EXPECT_FALSE(Control<QCheckBox>(d, IDC_FSO_PRINT_BUTTON)->isChecked());
        Control<QCheckBox>(d, IDC_FSO_PRINT_BUTTON)->setChecked(true);
        Control<QPushButton>(d, IDCANCEL)->click();
    });
    EXPECT_FALSE(TheAnchor->XmlExport.ShowPrintButton) << "Cancel changes nothing";

    // With the header on, its text is written and read back.
    TheAnchor->XmlExport.ShowCustomHeader = true;
    const std::string setup = ExitAndReadSetupFile();
    for (const char* line : {"$FOLDER_COUNT_OPT=OFF;\n", "$PRINT_BUTTON_OPT=OFF;\n", "$CUST_HEADER_OPT=ON;\n",
                             "$CUST_HEADER=  Annual report;\n", "$FOLDER_NAME_OPT=ON;\n"})
        EXPECT_NE(setup.find(line), std::string::npos) << line << setup;
    Restart();
    EXPECT_EQ(TheAnchor->XmlExport.CustomHeader.value_or(""), "  Annual report");
    EXPECT_FALSE(TheAnchor->XmlExport.ShowPrintButton);
}

TEST_F(OptionsCommandsTest, VolumeLabelIsTrimmedAndBlanksClearIt)
{
    // Blanks after "Archive 7" must give no label at all, not an empty one. "Disk" comes last so
    // that the Cancel check below has a known label to keep.
    const struct {
        QString typed;
        std::optional<std::string> stored;
    } cases[] = {{"  Archive 7  ", "Archive 7"}, {"     ", std::nullopt}, {"Disk", "Disk"}};
    for (const auto& c : cases) {
        Through("Volume Label...", IDD_VOLUME_LABEL, [&](QDialog* d) {
            Control<QLineEdit>(d, IDC_VOLUME_LABEL_EDIT)->setText(c.typed);
            Control<QPushButton>(d, IDC_VOLUME_LABEL_OK)->click();
        });
        EXPECT_EQ(TheAnchor->Inspection.VolumeLabel, c.stored) << c.typed.toStdString();
    }
    Through("Volume Label...", IDD_VOLUME_LABEL, [](QDialog* d) {
        EXPECT_EQ(Control<QLineEdit>(d, IDC_VOLUME_LABEL_EDIT)->text(), "Disk");
        Control<QLineEdit>(d, IDC_VOLUME_LABEL_EDIT)->setText("Other");
        Control<QPushButton>(d, IDC_VOLUME_LABEL_CANCEL)->click();
    });
    EXPECT_EQ(TheAnchor->Inspection.VolumeLabel, std::optional<std::string>("Disk"));
}

TEST_F(OptionsCommandsTest, SettingsFilesThroughTheMenus)
{
    const std::string work = TheAnchor->Folders.WorkFolder;
    QString title, folder, filter;
    QWidget* owner = nullptr;
    // The dialog's properties are copied while it is open and checked after the command returns.
    // The name is chosen without an extension, and the export must still produce mine.isf.
    WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        title = chooser->windowTitle();
        folder = chooser->directory().absolutePath();
        filter = chooser->nameFilters().join(";");
        owner = chooser->parentWidget();
        chooser->selectFile(QString::fromStdString(work + "mine"));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    TheAnchor->Inspection.ComputeCrc = true;
    Frame().FindAction("Tools/Options/Export Settings...")->trigger();
    EXPECT_EQ(title, "Select File To Save Inspection Settings");
    // absolutePath() has no final slash while the work folder setting ends in one, hence the added
    // "/".
    EXPECT_EQ(folder.toStdString() + "/", work);
    EXPECT_EQ(filter, "isf (*.isf *.ISF)");
    EXPECT_EQ(owner, &Frame());
    ASSERT_TRUE(std::filesystem::exists(work + "mine.isf"));

    // Switched off again so that a true value after the import can only have come from the file.
    TheAnchor->Inspection.ComputeCrc = false;
    AnswerFileDialog(work + "mine.isf");
    Frame().FindAction("Tools/Options/Import Settings...")->trigger();
    EXPECT_TRUE(TheAnchor->Inspection.ComputeCrc);

    ShownBox box;
    AnswerFileDialog(work + "none.isf");
    // Two hooks wait at once here, told apart by dialog type: the file dialog comes first, then
    // the error box.
    ReadBox(box);
    Frame().FindAction("Tools/Options/Import Settings...")->trigger();
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "\n\tInvalid path or file name");

    // The terminating null is appended to a std::string, so it counts as part of the text that is
    // written. SIDEWAYS is a traversal mode the import refuses, which leads to the second kind of
    // failure box.
    ScrambleSetupText(std::string("$TRAVERSAL_MODE=SIDEWAYS;\n") + '\0', work + "bad.isf", false);
    AnswerFileDialog(work + "bad.isf");
    ReadBox(box);
    Frame().FindAction("Tools/Options/Import Settings...")->trigger();
    EXPECT_EQ(box.caption, "Settings");
    EXPECT_EQ(box.text, "Failed to import inspection Settings. Application may lost some settings information");
    EXPECT_NE(TheAnchor, nullptr) << "the program goes on";
}
