// Publish > Folder Structure and Tools > Create Folder Structure through the real menus and dialogs
// of the windowed program (offscreen).
#include "app/ApplicationFixture.h"
#include "support/ReadOnlyLook.h"

#include "export/folderview/dialogs/CCreateFolderStructureDialog.h"
#include "export/folderview/dialogs/CFolderStructureDialog.h"
#include "export/folderview/dialogs/CFolderStructureSettingsDialog.h"
#include "export/folderview/dialogs/FolderViewFileDialogs.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"

#include <QCheckBox>
#include <QLabel>
#include <QFileDialog>
#include <QRadioButton>

namespace {

// Runs the two folder structure commands and their dialogs, and checks the files, the settings and
// the pages they open. SetUp replaces the program's opener with a recording one, so opening a page
// only adds its path to a list, and puts the registry and the field master in place before the
// application starts. The dialogs pass their choices on through TheAnchor, which is where the
// tests read them back. Steps for nested dialogs are registered from the outside in, each just
// before the click that opens the next one.
class FolderStructureCommandsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        auto recorder = std::make_unique<platform::shell::RecordingOpener>();
        // Taken before the move, since the unique pointer is empty afterwards. It only observes:
        // the recorder belongs to whoever holds the installed opener.
        opener = recorder.get();
        previous_ = platform::shell::InstallOpener(std::move(recorder));
        // The library as the build registered it, and the field master the XML side reads.
        platform::registry::SetRegistryFilePath(std::string(QDX_APP_DIR) + "/Registry.txt");
        std::filesystem::copy_file(std::string(QDX_APP_DIR) + "/Home/Export/ExportFieldMaster_XML.txt",
                                   temp.File("Home/Export/ExportFieldMaster_XML.txt"));
        // Comes last because the registry path and the copied master have to be in place when the
        // application starts.
        ASSERT_TRUE(app->InitInstance(0));
    }
    void TearDown() override
    {
        // The application is shut down while the recorder is still installed, and only then is the
        // earlier opener put back. After that the opener member must not be used.
        ApplicationTest::TearDown();
        platform::shell::InstallOpener(std::move(previous_));
        platform::registry::SetRegistryFilePath("");
    }

    platform::shell::RecordingOpener* opener = nullptr;

private:
    // Holds the opener that was replaced, so it outlives the test and can be installed again.
    std::unique_ptr<platform::shell::Opener> previous_;
};

TEST_F(FolderStructureCommandsTest, MenusCarryTheCommands)
{
    QAction* create = Frame().FindAction("Tools/Create Folder Structure...");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->objectName().toInt(), ID_TOOLS_CREATE_FOLDER_STRUCTURE);
    // Without a document window the Publish item is not in the menu at all, whereas the Tools
    // command is there both before and after the inspection.
    EXPECT_EQ(Frame().FindAction("Publish/Folder Structure..."), nullptr);
    InspectTree();
    QAction* publish = Frame().FindAction("Publish/Folder Structure...");
    ASSERT_NE(publish, nullptr);
    EXPECT_EQ(publish->objectName().toInt(), ID_PUBLISH_FOLDER_STRUCTURE);
    EXPECT_NE(Frame().FindAction("Tools/Create Folder Structure..."), nullptr);
}

TEST_F(FolderStructureCommandsTest, ChoiceOpensOnStaticEveryTimeAndStaticPageIsOpened)
{
    InspectTree();
    bool staticChecked = false;
    WhenModal<CFolderStructureDialog>([&](CFolderStructureDialog* dialog) {
        // Read before the click on Dynamic, so it reports the state in which the dialog opened.
        staticChecked = Control<QRadioButton>(dialog, IDC_FOLDER_STRUCTURE_STATIC)->isChecked();
        Control<QRadioButton>(dialog, IDC_FOLDER_STRUCTURE_DYNAMIC)->click();
        Control<QPushButton>(dialog, IDCANCEL)->click();
    });
    Frame().FindAction("Publish/Folder Structure...")->trigger();
    EXPECT_TRUE(staticChecked);
    EXPECT_TRUE(opener->Opened().empty());

    // Reset so that the second run has to set it again. The first run chose Dynamic and cancelled,
    // and Static must still be the choice on opening.
    staticChecked = false;
    WhenModal<CFolderStructureDialog>([&](CFolderStructureDialog* dialog) {
        staticChecked = Control<QRadioButton>(dialog, IDC_FOLDER_STRUCTURE_STATIC)->isChecked();
        WhenModal<CStaticFolderViewDialog>([](CStaticFolderViewDialog* page) {
            EXPECT_TRUE(LooksReadOnly(Control<QLineEdit>(page, IDC_STATIC_VIEW_FILE)));
            Control<QPushButton>(page, IDC_STATIC_VIEW_OK)->click();
        });
        Control<QPushButton>(dialog, IDOK)->click();
    });
    Frame().FindAction("Publish/Folder Structure...")->trigger();
    EXPECT_TRUE(staticChecked);
    const std::string page = TheAnchor->Folders.WorkFolder + "Quiddex Folder View.htm";
    // The whole list is compared, so the cancelled run must have opened nothing and this run
    // exactly one page.
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{page});
    EXPECT_TRUE(std::filesystem::exists(page));
}

TEST_F(FolderStructureCommandsTest, SettingsCutTheHeaderAndAnEmptyHeaderTurnsItOff)
{
    // 100 two-byte letters: 200 bytes, cut at 127 without splitting a letter.
    QString header;
    for (int i = 0; i < 100; ++i)
        header += QChar(0x00FC);
    // The order matters: the long header is stored first, and the empty one then has to switch the
    // option off.
    const std::vector<std::pair<QString, bool>> cases = {{header, true}, {QString(), false}};
    for (const auto& [text, kept] : cases) {
        // The dialog is never shown; its controls work without a modal loop. A new one is built
        // for each case, so each starts from the stored settings.
        CFolderStructureSettingsDialog dialog(nullptr);
        Control<QCheckBox>(&dialog, IDC_FS_CUSTOM_HEADER)->setChecked(true);
        EXPECT_TRUE(Control<QLineEdit>(&dialog, IDC_FS_HEADER_TEXT)->isEnabled());
        Control<QLineEdit>(&dialog, IDC_FS_HEADER_TEXT)->setText(text);
        Control<QPushButton>(&dialog, IDC_FS_OK)->click();
        EXPECT_EQ(TheAnchor->XmlExport.ShowCustomHeader, kept);
    }
    // Byte 127 would fall inside the 64th letter, so 63 whole letters of two bytes remain, which
    // is 126. The size is checked after the empty case as well, so that case turned the option off
    // without erasing the stored text.
    EXPECT_EQ(TheAnchor->XmlExport.CustomHeader->size(), 126u);
    CFolderStructureSettingsDialog reopened(nullptr);
    EXPECT_FALSE(Control<QCheckBox>(&reopened, IDC_FS_CUSTOM_HEADER)->isChecked());
    EXPECT_FALSE(Control<QLineEdit>(&reopened, IDC_FS_HEADER_TEXT)->isEnabled());
    // A text shorter than the limit comes back unchanged.
    EXPECT_EQ(CutUtf8("abc", 127), "abc");
}

TEST_F(FolderStructureCommandsTest, DynamicViewDefaultsToTheWorkFolderAndOpensItsPage)
{
    InspectTree();
    QString result;
    WhenModal<CFolderStructureDialog>([&](CFolderStructureDialog* dialog) {
        Control<QRadioButton>(dialog, IDC_FOLDER_STRUCTURE_DYNAMIC)->click();
        WhenModal<CDynamicFolderViewDialog>([&](CDynamicFolderViewDialog* view) {
            QStringList notes;
            // Collects the text of every label in the dialog, so the checks do not depend on where
            // a note is placed.
            for (const QLabel* label : view->findChildren<QLabel*>())
                notes << label->text();
            EXPECT_FALSE(notes.join(' ').contains("IE 6.0")) << notes.join(' ').toStdString();
            EXPECT_TRUE(notes.contains("A HTML page is made beside it and opened in your web browser: nothing needs to "
                                       "be installed."));
            EXPECT_TRUE(LooksReadOnly(Control<QLineEdit>(view, IDC_DYNAMIC_VIEW_FILE)));
            Control<QCheckBox>(view, IDC_DYNAMIC_VIEW_SHOW_FILES)->setChecked(true);
            // Registered before the OK below, which writes the view and then reports the result in
            // this box.
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                result = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            Control<QPushButton>(view, IDC_DYNAMIC_VIEW_OK)->click();
        });
        Control<QPushButton>(dialog, IDOK)->click();
    });
    Frame().FindAction("Publish/Folder Structure...")->trigger();
    EXPECT_EQ(TheAnchor->XmlExport.XmlFile, TheAnchor->Folders.WorkFolder + "QdxDynamicView.xml");
    EXPECT_TRUE(TheAnchor->XmlExport.ShowFilesInXml);
    EXPECT_EQ(result, "Dynamic Folder Structure Created Successfully");
    // The opened page has the name of the XML file with another ending and lies in the same
    // folder.
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{TheAnchor->Folders.WorkFolder + "QdxDynamicView.html"});
}

TEST_F(FolderStructureCommandsTest, CreateFolderStructureKeepsOkDisabledUntilAnXmlIsAccepted)
{
    CCreateFolderStructureDialog dialog(nullptr);
    EXPECT_FALSE(Control<QPushButton>(&dialog, IDC_CFS_OK)->isEnabled());
    // A cancelled chooser must leave OK disabled, because no XML has been accepted yet.
    WhenModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
    Control<QPushButton>(&dialog, IDC_CFS_XML_BROWSE)->click();
    EXPECT_FALSE(Control<QPushButton>(&dialog, IDC_CFS_OK)->isEnabled());
    const std::string xml = temp.File("Work/view.xml");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the chooser selects it.
    std::ofstream(xml) << "<QuiddexFolders/>";
    // Set to a folder other than Work, so that the reset checked below is a visible change.
    TheAnchor->Folders.StructureFolderName = temp.File("Elsewhere/");
    WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        chooser->selectFile(QString::fromStdString(xml));
        // The accept slot is protected in QFileDialog, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(chooser, "accept");
    });
    Control<QPushButton>(&dialog, IDC_CFS_XML_BROWSE)->click();
    EXPECT_TRUE(Control<QPushButton>(&dialog, IDC_CFS_OK)->isEnabled());
    EXPECT_EQ(TheAnchor->XmlExport.XmlFile, xml);
    // Choosing the XML resets the destination to the Work folder, and the dialog says so.
    EXPECT_EQ(TheAnchor->Folders.StructureFolderName, TheAnchor->Folders.WorkFolder);
    EXPECT_EQ(Control<QLabel>(&dialog, IDC_CFS_DESTINATION_LABEL)->text().toStdString(), TheAnchor->Folders.WorkFolder);
}

} // namespace
