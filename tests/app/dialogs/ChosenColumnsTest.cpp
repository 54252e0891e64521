// Choosing the shown attributes in the running program: View > Attributes... over an inspected
// folder of real documents, then Column Settings from the header; every cell is checked against
// what exiftool reads in the same file.
#include "app/ApplicationFixture.h"

#include "app/AttributeDialogsSupport.h"
#include "app/dialogs/settings/CAttributePropertySheet.h"
#include "app/dialogs/settings/CAttributeSelectorDialog.h"
#include "app/dialogs/settings/CCheckBoxPropertyPage.h"
#include "app/dialogs/settings/CTwoListPropertyPage.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/views/ResultListModel.h"
#include "model/attributes/PropertyIds.h"
#include "support/RunTool.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTreeWidget>
#include <map>
#include <set>

namespace {

// Lays out four files, one for each source of values and one without any. The tests start the
// program themselves, after this folder is filled.
class ChosenColumnsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        namespace stdfs = std::filesystem;
        documents = temp.File("Documents");
        stdfs::create_directories(documents);
        const stdfs::path fixtures = QDX_FIXTURES_DIR;
        // filename() drops the fixture's subfolder, so the three files lie side by side in one
        // folder.
        for (const char* file : {"storage/report.doc", "pdf/unicode.pdf", "media/tone.mp3"})
            stdfs::copy_file(fixtures / file, stdfs::path(documents) / stdfs::path(file).filename());
        std::ofstream(documents + "/notes.txt") << "plain words\n";
    }

    // Needs an open result window: the active child is used without a check.
    CQuiddexView& List() const { return *Frame().ActiveChild()->GetListView(); }

    // The header's texts from left to right.
    QStringList ShownHeaders() const
    {
        const QHeaderView& header = *List().Table()->horizontalHeader();
        const ResultListModel& model = *List().Model();
        QStringList texts;
        // Goes by position on the screen and asks the header which model column stands there,
        // since the two can differ. Hidden sections would be counted as well, so a text missing
        // from the result means that the model has no such column.
        for (int position = 0; position < header.count(); ++position)
            texts << model.headerData(header.logicalIndex(position), Qt::Horizontal, Qt::DisplayRole).toString();
        return texts;
    }

    // Returns -1 for an attribute that is not shown. An index made from it is invalid and reads as
    // an empty text, so the headers are compared before cells are read.
    int ColumnOf(int32_t id) const
    {
        for (int column = 0; column < List().Model()->columnCount(); ++column)
            if (List().Model()->ColumnId(column) == id)
                return column;
        return -1;
    }

    void RightClickHeader() const
    {
        QWidget* viewport = List().Table()->horizontalHeader()->viewport();
        const QPoint at(20, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // The event is handled before sendEvent returns, including a dialog it opens, so the step
        // for that dialog has to be armed before this method is called.
        QApplication::sendEvent(viewport, &event);
    }

    std::string documents;
};

// exiftool's value of the tag (group-qualified) in the file, empty when it has none.
QString ExifValue(const std::string& file, const char* tag)
{
    // The option -s3 prints the bare value without the tag's name, so the line can be compared
    // with a cell as it stands.
    const std::string command = std::string("exiftool -s3 -") + tag + " " + testsupport::ShellQuote(file);
    return QString::fromStdString(testsupport::ToolLine(command));
}

TEST_F(ChosenColumnsTest, ChosenAttributesBecomeColumnsWithTheValuesOfTheFiles)
{
    ASSERT_TRUE(app->InitInstance(0));
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, documents);
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    EXPECT_EQ(ShownHeaders(), QStringList({" ", "File Name"}));

    // A new user's choice on three pages of the sheet.
    QAction* attributes = Frame().FindAction("View/Attributes...");
    ASSERT_NE(attributes, nullptr);
    WhenModal<CAttributePropertySheet>([](CAttributePropertySheet* sheet) {
        // Brings the page to the front before it clicks, as a user would have to. The click lands
        // 6 pixels from the left edge, on the box's mark and not in the empty space beside a short
        // text. A failed ASSERT leaves only this lambda.
        const auto tick = [sheet](int page, int32_t controlId) {
            sheet->Tabs()->setCurrentIndex(page);
            QCheckBox* box = qobject_cast<CCheckBoxPropertyPage*>(sheet->Page(page))->Box(controlId);
            ASSERT_NE(box, nullptr) << controlId;
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        // A second catalogue from the default template serves only to look up control ids; the
        // choice itself goes through the sheet.
        AttributeTemplate catalogue(DefaultTemplateName);
        // Pages are given by tab position: 1 is Summary, 5 is PDF and 6 is Media.
        tick(1, catalogue.FindDefinition(TITLE)->GetControlId());
        tick(1, catalogue.FindDefinition(AUTHOR)->GetControlId());
        tick(5, catalogue.FindDefinition(PDF_TITLE)->GetControlId());
        sheet->Tabs()->setCurrentIndex(6);
        auto* media = qobject_cast<CTwoListPropertyPage*>(sheet->Page(6));
        media->AvailableList()->findItems("Media_Title", Qt::MatchExactly).front()->setSelected(true);
        Control<QPushButton>(media, IDC_MEDIA_SELECT)->click();
        Control<QPushButton>(sheet, IDOK)->click();
    });
    attributes->trigger();
    EXPECT_EQ(ShownHeaders(), QStringList({" ", "File Name", "Title", "Author", "PDF Title", "Media_Title"}));

    // Each cell holds what exiftool reads in the file; a value the file lacks is an empty cell.
    const int32_t mediaTitle = IdOf(*List().GetDocument().Template, "Media_Title");
    // The group in front of each tag matters: a plain Title would also be found in the PDF and in
    // the song, whose cells in the Title column are expected to be empty.
    const std::map<int32_t, const char*> tags = {
        {TITLE, "FlashPix:Title"}, {AUTHOR, "FlashPix:Author"}, {PDF_TITLE, "PDF:Title"}, {mediaTitle, "ID3:Title"}};
    const ResultListModel& model = *List().Model();
    ASSERT_EQ(model.rowCount(), 4);
    std::set<QString> names;
    int filled = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString name = model.index(row, ColumnOf(FILE_NAME)).data().toString();
        names.insert(name);
        const std::string path = documents + "/" + name.toStdString();
        for (const auto& [id, tag] : tags) {
            const QString cell = model.index(row, ColumnOf(id)).data().toString();
            EXPECT_EQ(cell, ExifValue(path, tag)) << name.toStdString() << " " << tag;
            // If both the cells and the tool's answers were empty, every comparison above would
            // pass; counting the filled cells rules that out.
            filled += cell.isEmpty() ? 0 : 1;
        }
    }
    EXPECT_EQ(names, (std::set<QString>{"notes.txt", "report.doc", "tone.mp3", "unicode.pdf"}));
    EXPECT_EQ(filled, 4); // title and author of the document, the PDF's title, the song's title

    // Column Settings from the header: Author hidden, Title 200 pixels wide.
    WhenModal<CAttributeSelectorDialog>([](CAttributeSelectorDialog* dialog) {
        // The keystrokes below depend on the focus, which a window gets reliably only once it is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* rows = Control<QTreeWidget>(dialog, IDC_COLUMN_LIST);
        const auto row = [rows](const char* text) { return rows->findItems(text, Qt::MatchExactly).front(); };
        row("Author")->setCheckState(0, Qt::Unchecked);
        rows->setFocus();
        rows->setCurrentItem(row("Title"));
        auto* width = Control<QLineEdit>(dialog, IDC_COLUMN_WIDTH);
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, "200");
        // Return in the width field has to take over the number without pressing the dialog's
        // default button, so the dialog is expected to be still open afterwards.
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        Control<QPushButton>(dialog, IDC_COLUMN_OK)->click();
    });
    RightClickHeader();
    EXPECT_EQ(ShownHeaders(), QStringList({" ", "File Name", "Title", "PDF Title", "Media_Title"}));
    EXPECT_EQ(List().Table()->horizontalHeader()->sectionSize(ColumnOf(TITLE)), 200);
    // The width is checked in the document's attribute too, not just in the header on the screen.
    EXPECT_EQ(List().GetDocument().Template->FindDefinition(TITLE)->GetPixelWidth(), 200);

    Frame().MdiArea()->activeSubWindow()->showMaximized();
    // Lets the new size and layout take effect before the window is pictured.
    QApplication::processEvents();
    const QString folder = QStringLiteral(QDX_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/chosen-columns.png");
    // A picture from an earlier run is removed, so the one read back below was written by this
    // run.
    QFile::remove(file);
    ASSERT_TRUE(Frame().grab().toImage().save(file));
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    std::set<QRgb> colours;
    // Looks at every third pixel in both directions, about one in nine. More than 8 colours are
    // enough to tell a drawn window from a blank one.
    for (int y = 0; y < written.height(); y += 3)
        for (int x = 0; x < written.width(); x += 3)
            colours.insert(written.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

TEST_F(ChosenColumnsTest, ACancelledSheetStillShowsTheCustomAttributesItAdded)
{
    ASSERT_TRUE(app->InitInstance(0));
    InspectTree();
    WhenModal<CAttributePropertySheet>([](CAttributePropertySheet* sheet) {
        WhenCustomDialogAdds({{"Reviewer", "Text"}});
        // Page 7 is Custom, the last tab. The dialog's step is armed before this click, and Cancel
        // is pressed only after the attribute has been added.
        Control<QPushButton>(sheet->Page(7), IDC_CUSTOM_ADD_ATTRIBUTE)->click();
        Control<QPushButton>(sheet, IDCANCEL)->click();
    });
    Frame().FindAction("View/Attributes...")->trigger();
    EXPECT_EQ(ShownHeaders(), QStringList({" ", "File Name", "Reviewer"}));
}

TEST_F(ChosenColumnsTest, AnOutlookDocumentOffersNoNewAttributesInColumnSettings)
{
    ASSERT_TRUE(app->InitInstance(0));
    InspectTree();
    // No Outlook inspection exists yet: the document is made one by hand.
    List().GetDocument().InspectionKind = 2;
    // Starts as true so that the check at the end also fails if the dialog does not open.
    bool addOffered = true;
    WhenModal<CAttributeSelectorDialog>([&](CAttributeSelectorDialog* dialog) {
        addOffered = Control<QPushButton>(dialog, IDC_COLUMN_ADD_ATTRIBUTE)->isEnabled();
        Control<QPushButton>(dialog, IDC_COLUMN_CANCEL)->click();
    });
    RightClickHeader();
    EXPECT_FALSE(addOffered);
}

} // namespace
