// The export options dialogs driven offscreen: the first opening, the file choice and what it
// does to the radios, the hyperlink rules of each member, the volume label and the memory of the
// last choices.
#include "QtTestApp.h"
#include "support/ReadOnlyLook.h"

#include "ResourceIds.h"
#include "export/ExportAnchor.h"
#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "export/frame/dialogs/QtExportOptionsAsker.h"
#include "platform/widgets/QtText.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Drives the real options dialog through its controls and checks what it writes to the caller's
// record and to the anchor. Run arms the test's steps and then opens the dialog, and the steps
// must end by closing it or the call does not return. Within the steps, ChooseFile does the same
// for the nested file dialog. SetUp supplies a Root folder, a file that exists on disk and a
// document without a tree, which together decide which radios the dialog enables.
class OptionsDialogTest : public ExportAnchorTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it creates the anchor and the paths changed
        // below.
        ExportAnchorTest::SetUp();
        anchor->InspectionKind = InspectionKinds::FileSystem;
        anchor->Folders.RootFolder = temp.File("data");
        std::filesystem::create_directories(temp.File("data"));
        std::filesystem::create_directories(temp.File("backup/data"));
        existing = temp.File("data/old.xml");
        // The file has to be on disk, since the dialog offers Append only for a file that exists.
        std::ofstream(existing) << "<x/>";
        document.InspectionKind = InspectionKinds::FileSystem;
        // Clears what the user interface has recorded so far, so that later checks on boxes and
        // prompts see just the test's own.
        ui.Clear();
    }

    // Browse, then the file dialog takes the path (an empty one cancels it).
    static void ChooseFile(QWidget* dialog, const std::string& path)
    {
        // The callback is armed before the click below, because the click opens the file dialog
        // modally and comes back only after it has closed.
        WhenModal<QFileDialog>([path](QFileDialog* files) {
            if (path.empty()) {
                files->reject();
                return;
            }
            files->selectFile(ToQString(path));
            static_cast<QDialog*>(files)->accept(); // QFileDialog hides it
        });
        Control<QPushButton>(dialog, IDC_EXPORT_BROWSE)->click();
    }
    // Looking the control up as QAbstractButton lets the same helper serve radio buttons and check
    // boxes.
    static bool Checked(QWidget* dialog, int id) { return Control<QAbstractButton>(dialog, id)->isChecked(); }
    static bool Enabled(QWidget* dialog, int id) { return Control<QWidget>(dialog, id)->isEnabled(); }
    static void Click(QWidget* dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }

    // Runs the member's dialog with the steps and gives its result.
    int Run(ExportKind kind, ExportOptionsState& record, const std::function<void(CExportOptionsDialog*)>& steps)
    {
        WhenModal<CExportOptionsDialog>(steps);
        QtExportOptionsAsker asker;
        return asker.AskExportOptions(kind, document, record) ? IDOK : IDCANCEL;
    }

    std::string existing;
};

// The two write mode radios and the three hyperlink radios, which all stay disabled until a file
// is chosen.
const int AllRadios[] = {IDC_EXPORT_OVERWRITE, IDC_EXPORT_APPEND, IDC_EXPORT_LINK_NONE, IDC_EXPORT_LINK_ABSOLUTE,
                         IDC_EXPORT_LINK_RELATIVE};

} // namespace

TEST_F(OptionsDialogTest, FirstOpeningOfEveryMember)
{
    // Set before the dialogs open, because each one takes its volume text from the anchor.
    anchor->Inspection.VolumeLabel = "Disk 1";
    struct Row {
        ExportKind Kind;
        const char* Title;
        const char* Label;
        bool More;
    };
    const Row rows[] = {
        {ExportKind::Excel, "Export To Excel", "Select an Excel File:", true},
        {ExportKind::Access, "Export To Access", "Select an Access File:", false},
        {ExportKind::Word, "Export To Word", "Select an Word File:", true},
        {ExportKind::Xml, "Export To XML", "Select an XML File:", true},
    };
    for (const Row& row : rows) {
        // A fresh record for each member keeps one dialog's choices out of the next and shows the
        // defaults: overwrite, no links, view on.
        ExportOptionsState record;
        EXPECT_EQ(Run(row.Kind, record,
                      [&](CExportOptionsDialog* d) {
                          EXPECT_EQ(d->windowTitle(), row.Title);
                          EXPECT_EQ(Control<QLabel>(d, IDC_EXPORT_FILE_LABEL)->text(), row.Label);
                          EXPECT_TRUE(Checked(d, IDC_EXPORT_OVERWRITE));
                          EXPECT_TRUE(Checked(d, IDC_EXPORT_LINK_NONE));
                          EXPECT_TRUE(Checked(d, IDC_EXPORT_VIEW));
                          EXPECT_TRUE(Control<QLineEdit>(d, IDC_EXPORT_FILE)->text().isEmpty());
                          EXPECT_TRUE(LooksReadOnly(Control<QLineEdit>(d, IDC_EXPORT_FILE)));
                          EXPECT_EQ(Control<QLineEdit>(d, IDC_EXPORT_VOLUME)->text(), "Disk 1");
                          // With no file chosen there is nothing to export to, so Export and the
                          // radios are disabled even though some radios are already checked.
                          EXPECT_FALSE(Enabled(d, IDC_EXPORT_EXPORT));
                          for (const int radio : AllRadios)
                              EXPECT_FALSE(Enabled(d, radio)) << radio;
                          EXPECT_EQ(Enabled(d, IDC_EXPORT_MORE), row.More);
                          // Cancel ends the modal dialog and yields the IDCANCEL expected below.
                          Click(d, IDC_EXPORT_CANCEL);
                      }),
                  IDCANCEL);
    }
}

TEST_F(OptionsDialogTest, NewFileForcesOverwriteAndExistingFileOffersAppend)
{
    ExportOptionsState record;
    // Starts from a remembered Append, so that the switch to Overwrite for a new file shows as a
    // real change.
    record.Append = true;
    const std::string fresh = temp.File("data/new.xml");
    EXPECT_EQ(Run(ExportKind::Xml, record,
                  [&](CExportOptionsDialog* d) {
                      EXPECT_TRUE(Checked(d, IDC_EXPORT_APPEND));
                      // An existing file leaves the remembered Append in place. The new file
                      // chosen next checks Overwrite and disables both write mode radios, while
                      // the hyperlink radios remain available.
                      ChooseFile(d, existing);
                      EXPECT_TRUE(Enabled(d, IDC_EXPORT_APPEND));
                      EXPECT_TRUE(Checked(d, IDC_EXPORT_APPEND));
                      ChooseFile(d, fresh);
                      EXPECT_EQ(Control<QLineEdit>(d, IDC_EXPORT_FILE)->text().toStdString(), fresh);
                      EXPECT_TRUE(Enabled(d, IDC_EXPORT_EXPORT));
                      EXPECT_FALSE(Enabled(d, IDC_EXPORT_OVERWRITE));
                      EXPECT_FALSE(Enabled(d, IDC_EXPORT_APPEND));
                      EXPECT_TRUE(Checked(d, IDC_EXPORT_OVERWRITE));
                      EXPECT_TRUE(Enabled(d, IDC_EXPORT_LINK_RELATIVE));
                      Click(d, IDC_EXPORT_EXPORT);
                  }),
              IDOK);
    // The forced Overwrite reaches the record too, so Append goes in as true and comes back as
    // false.
    EXPECT_FALSE(record.Append);
    EXPECT_EQ(record.FilePath, fresh);
    EXPECT_EQ(anchor->AccessExport.AccessRight, 0);
    EXPECT_EQ(anchor->XmlExport.XmlFile, fresh);
    EXPECT_FALSE(std::filesystem::exists(fresh)); // the dialog only chooses
    EXPECT_EQ(ui.UnscriptedPrompts(), 0);         // no overwrite question either
}

TEST_F(OptionsDialogTest, CancelledFileDialogEmptiesTheField)
{
    ExportOptionsState record;
    EXPECT_EQ(Run(ExportKind::Access, record,
                  [&](CExportOptionsDialog* d) {
                      ChooseFile(d, existing);
                      EXPECT_TRUE(Enabled(d, IDC_EXPORT_EXPORT));
                      // Cancelling the file dialog does not bring back the earlier choice: the
                      // field is emptied and Export is disabled again.
                      ChooseFile(d, "");
                      EXPECT_TRUE(Control<QLineEdit>(d, IDC_EXPORT_FILE)->text().isEmpty());
                      EXPECT_FALSE(Enabled(d, IDC_EXPORT_EXPORT));
                      Click(d, IDC_EXPORT_CANCEL);
                  }),
              IDCANCEL);
    // The file picked first never reaches the record, because the options dialog was cancelled.
    EXPECT_TRUE(record.FilePath.empty());
}

TEST_F(OptionsDialogTest, OutlookKeepsTheHyperlinkRadiosOffAndEachMemberStoresItsType)
{
    anchor->InspectionKind = InspectionKinds::Outlook;
    document.InspectionKind = InspectionKinds::Outlook;
    // What each member stores when the record opens with Relative and the radios cannot be
    // changed: Access keeps Relative, while the other three fall back to None.
    const std::pair<ExportKind, int32_t> stored[] = {
        {ExportKind::Excel, HyperlinkType::None},
        {ExportKind::Access, HyperlinkType::Relative},
        {ExportKind::Word, HyperlinkType::None},
        {ExportKind::Xml, HyperlinkType::None},
    };
    for (const auto& [kind, type] : stored) {
        ExportOptionsState record;
        // Each round starts from Relative again, so a stored None must come from the member itself
        // and not from the round before.
        record.Hyperlink = HyperlinkType::Relative;
        EXPECT_EQ(Run(kind, record,
                      [&](CExportOptionsDialog* d) {
                          ChooseFile(d, existing);
                          EXPECT_FALSE(Enabled(d, IDC_EXPORT_LINK_NONE));
                          EXPECT_FALSE(Enabled(d, IDC_EXPORT_LINK_RELATIVE));
                          Click(d, IDC_EXPORT_EXPORT);
                      }),
                  IDOK);
        EXPECT_EQ(record.Hyperlink, type);
    }
    // Read after all four rounds, so this also shows that the Word and XML rounds left the Access
    // setting alone.
    EXPECT_EQ(anchor->AccessExport.AccessHyperlink, HyperlinkType::Relative);
    EXPECT_EQ(anchor->ExcelExport.ExcelHyperlink, HyperlinkType::None);
}

TEST_F(OptionsDialogTest, WordNeverEnablesTheHyperlinkRadios)
{
    ExportOptionsState record;
    EXPECT_EQ(Run(ExportKind::Word, record,
                  [&](CExportOptionsDialog* d) {
                      // An existing file enables Append, yet the links stay off although this is a
                      // file system document, so here the member decides and not the inspection
                      // kind.
                      ChooseFile(d, existing);
                      EXPECT_TRUE(Enabled(d, IDC_EXPORT_APPEND));
                      EXPECT_FALSE(Enabled(d, IDC_EXPORT_LINK_ABSOLUTE));
                      Click(d, IDC_EXPORT_APPEND);
                      Click(d, IDC_EXPORT_EXPORT);
                  }),
              IDOK);
    // Append is stored as 1 in Word's own settings, and the Access right stays at 0.
    EXPECT_EQ(anchor->WordExport.WordAccessRight, 1);
    EXPECT_EQ(anchor->AccessExport.AccessRight, 0);
    EXPECT_EQ(anchor->WordExport.WordFile, existing);
}

TEST_F(OptionsDialogTest, RelativeLinksOutsideRootAreRefusedWithTheDialogOpen)
{
    ExportOptionsState record;
    const std::string outside = temp.File("backup/data/x.xml"); // holds the Root path, but not below it
    EXPECT_EQ(Run(ExportKind::Xml, record,
                  [&](CExportOptionsDialog* d) {
                      // The first Export is refused because the file lies outside Root. The
                      // Relative radio keeps its state while the dialog stays open, so the second
                      // attempt needs only a new file.
                      ChooseFile(d, outside);
                      Click(d, IDC_EXPORT_LINK_RELATIVE);
                      Click(d, IDC_EXPORT_EXPORT);
                      EXPECT_TRUE(d->isVisible());
                      // The refused attempt leaves the record untouched, so its hyperlink is still
                      // the default.
                      EXPECT_EQ(record.Hyperlink, HyperlinkType::None);
                      // This path resolves to data/x.xml, which lies below Root, so the ".." in it
                      // does not cause a refusal.
                      ChooseFile(d, temp.File("data/sub/../x.xml"));
                      Click(d, IDC_EXPORT_EXPORT);
                  }),
              IDOK);
    const auto boxes = ui.TextsOf("box");
    // An assertion that stops the test, because the next check reads the first element. Exactly
    // one box also proves that the second Export was accepted without a message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "To create relative hyperlinks, the file you create/select must be in the ROOT folder. \r\n "
              "Please choose a file in ROOT folder.");
    EXPECT_EQ(ui.Shown().back().caption, "Export To XML");
    EXPECT_EQ(record.Hyperlink, HyperlinkType::Relative);
    EXPECT_EQ(anchor->XmlExport.XmlHyperlink, HyperlinkType::Relative);
}

TEST_F(OptionsDialogTest, VolumeEditAndTheLastChoicesOfASecondDialog)
{
    anchor->Inspection.VolumeLabel = "Old";
    ExportOptionsState record;
    EXPECT_EQ(Run(ExportKind::Excel, record,
                  [&](CExportOptionsDialog* d) {
                      Control<QLineEdit>(d, IDC_EXPORT_VOLUME)->clear();
                      ChooseFile(d, existing);
                      Click(d, IDC_EXPORT_APPEND);
                      Click(d, IDC_EXPORT_LINK_ABSOLUTE);
                      // View is on in a fresh record, so this single click turns it off.
                      Click(d, IDC_EXPORT_VIEW);
                      Click(d, IDC_EXPORT_EXPORT);
                  }),
              IDOK);
    EXPECT_EQ(anchor->Inspection.VolumeLabel, "Old"); // an empty edit keeps the label
    EXPECT_TRUE(record.Append);
    EXPECT_EQ(record.Hyperlink, HyperlinkType::Absolute);
    EXPECT_FALSE(record.View);
    // The view choice made in the Excel dialog is found in the Access settings, not in the Excel
    // ones.
    EXPECT_FALSE(anchor->AccessExport.ViewAfterExport);
    EXPECT_EQ(anchor->ExcelExport.ExcelFile, existing);

    // The same record is passed again, so the second dialog must open with the choices accepted in
    // the first.
    EXPECT_EQ(Run(ExportKind::Excel, record,
                  [&](CExportOptionsDialog* d) {
                      EXPECT_TRUE(Checked(d, IDC_EXPORT_APPEND));
                      EXPECT_TRUE(Checked(d, IDC_EXPORT_LINK_ABSOLUTE));
                      EXPECT_FALSE(Checked(d, IDC_EXPORT_VIEW));
                      Control<QLineEdit>(d, IDC_EXPORT_VOLUME)->setText("New");
                      ChooseFile(d, existing);
                      Click(d, IDC_EXPORT_EXPORT);
                  }),
              IDOK);
    // Text in the edit replaces the label on Export, unlike the empty edit of the first run.
    EXPECT_EQ(anchor->Inspection.VolumeLabel, "New");
}

TEST(HyperlinkRadios, IndexAndTypeBothWays)
{
    // Radio positions 0, 1 and 2 map to None, Absolute and Relative, and each pair is checked in
    // both directions.
    const std::pair<int, int32_t> pairs[] = {
        {0, HyperlinkType::None}, {1, HyperlinkType::Absolute}, {2, HyperlinkType::Relative}};
    for (const auto& [index, type] : pairs) {
        EXPECT_EQ(HyperlinkTypeOfIndex(index), type);
        EXPECT_EQ(HyperlinkIndexOfType(type), index);
    }
    // Values outside the table give -1 in either direction: type 7 has no radio, and index -1,
    // meaning no radio, has no type.
    EXPECT_EQ(HyperlinkIndexOfType(7), -1);
    EXPECT_EQ(HyperlinkTypeOfIndex(-1), -1);
}

TEST(HyperlinkRadios, FileInFolderByWholeComponents)
{
    // Paths are resolved before they are compared: "/data/sub/../x.xml" becomes "/data/x.xml" and
    // is inside, while "/data/../x.xml" becomes "/x.xml" and is not. "/database" merely shares its
    // first letters with "/data", so it does not match. A trailing slash on the folder makes no
    // difference, and an empty folder contains nothing.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"/data/x.xml", "/data", true},
        {"/data/sub/x.xml", "/data/", true},
        {"/data/sub/../x.xml", "/data", true},
        {"/backup/data/x.xml", "/data", false},
        {"/database/x.xml", "/data", false},
        {"/data/../x.xml", "/data", false},
        {"/x.xml", "/", true},
        {"/data/x.xml", "", false},
    };
    for (const auto& [file, folder, inside] : cases)
        EXPECT_EQ(IsPathInFolder(file, folder), inside) << file << " in " << folder;
}
