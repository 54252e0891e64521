// Editing values in the list and imposing them onto the files, through the real menus, the cell
// editor and the dialogs, as a new user would; independent tools read the files afterwards.
#include "app/ApplicationFixture.h"

#include "app/AttributeDialogsSupport.h"
#include "app/dialogs/settings/CAttributePropertySheet.h"
#include "app/dialogs/settings/CCheckBoxPropertyPage.h"
#include "app/boxes/QtUserInterface.h"
#include "app/dialogs/settings/CTwoListPropertyPage.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/views/ResultListModel.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "operations/impose/dialogs/CImposeSettingsDialog.h"
#include "operations/impose/dialogs/ImposeDlgProc.h"
#include "shared/log/Exception.h"
#include "support/RunTool.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <map>
#include <sstream>
#include <sys/stat.h>

// Failures show texts, not their bytes.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

namespace stdfs = std::filesystem;
using testsupport::ShellQuote;
using testsupport::ToolLine;

// Reads in binary, so comparisons before and after a run are exact to the byte. A file that can't
// be opened gives an empty string.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Joins the rows in list order, so one comparison checks both the names and their sequence, as in
// "PDF Title|Title".
QString ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts.join(QLatin1Char('|'));
}

// Starts the application over a scratch folder with a Word document, a PDF, an MP3, a text file
// and an empty subfolder. The helpers work on the active document window, so a test inspects first
// and then edits, reads cells or imposes. Dialog steps are armed before the action that opens the
// dialog, because that action returns only after the dialog has closed.
class EditAndImposeTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        documents = temp.File("Documents");
        // Makes Documents and the subfolder in one call; "sub" later serves as a row whose Title
        // can't be edited.
        stdfs::create_directories(documents + "/sub");
        const stdfs::path fixtures = QDX_FIXTURES_DIR;
        // The tests write into these files, so they work on copies and the fixtures keep their
        // bytes for comparison.
        for (const char* file : {"storage/report.doc", "pdf/unicode.pdf", "media/tone.mp3"})
            stdfs::copy_file(fixtures / file, stdfs::path(documents) / stdfs::path(file).filename());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the mode is set. The owner's write bit starts set, whatever the umask, and the Is
        // Read-only edit later has to clear it.
        std::ofstream(documents + "/notes.txt") << "plain words\n";
        ::chmod((documents + "/notes.txt").c_str(), 0644);
        // A fatal failure here makes gtest skip the test body, which would otherwise work on an
        // application that did not start.
        ASSERT_TRUE(app->InitInstance(0));
        TheAnchor->Impose.OpenLogAfterImpose = false;
    }

    // Each call opens another document window, which becomes the one that the helpers below use.
    void InspectDocuments()
    {
        InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, documents);
    }

    // Needs an open document window, since the active child is dereferenced unchecked. The
    // reference belongs to that window and must not be kept past its closing.
    CQuiddexView& List() const { return *Frame().ActiveChild()->GetListView(); }
    CQuiddexDoc& Document() const { return List().GetDocument(); }
    QString Title() const { return Frame().ActiveChild()->windowTitle(); }

    // View > Attributes...: ticks the boxes of the attributes (on whichever page holds them) and
    // selects the media attributes in the media list.
    void ShowColumns(const std::vector<int32_t>& boxes, const QStringList& media = {})
    {
        WhenModal<CAttributePropertySheet>([boxes, media](CAttributePropertySheet* sheet) {
            // A fresh catalogue serves just to translate an attribute id into the control id of
            // its check box.
            AttributeTemplate catalogue(DefaultTemplateName);
            for (const int32_t id : boxes) {
                const int32_t control = catalogue.FindDefinition(id)->GetControlId();
                bool ticked = false;
                // The search ends at the first page that has the box. Pages of another type fail
                // the cast and are passed over.
                for (int page = 0; page < sheet->Tabs()->count() && !ticked; ++page) {
                    auto* boxPage = qobject_cast<CCheckBoxPropertyPage*>(sheet->Page(page));
                    QCheckBox* box = boxPage != nullptr ? boxPage->Box(control) : nullptr;
                    if (box == nullptr)
                        continue;
                    // The page has to be in front before its box can take a mouse click.
                    sheet->Tabs()->setCurrentIndex(page);
                    // A click on a ticked box would clear it. The click lands 6 pixels from the
                    // left edge, because a check box reacts on its indicator and label but not on
                    // the empty space beside them.
                    if (!box->isChecked())
                        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                    ticked = true;
                }
                // An attribute that no page offers fails here with its id, and the remaining ones
                // are still tried.
                EXPECT_TRUE(ticked) << id;
            }
            if (!media.isEmpty()) {
                // The media attributes sit in a pair of lists on page 6 instead of in check boxes.
                // Each name must be in the available list, as front() needs at least one match.
                sheet->Tabs()->setCurrentIndex(6);
                auto* page = qobject_cast<CTwoListPropertyPage*>(sheet->Page(6));
                for (const QString& name : media)
                    page->AvailableList()->findItems(name, Qt::MatchExactly).front()->setSelected(true);
                Control<QPushButton>(page, IDC_MEDIA_SELECT)->click();
            }
            Control<QPushButton>(sheet, IDOK)->click();
        });
        Frame().FindAction("View/Attributes...")->trigger();
    }

    // Looks the column up by attribute id, because positions depend on the attributes shown. Gives
    // -1 for one that is not shown.
    int ColumnOf(int32_t id) const
    {
        for (int column = 0; column < List().Model()->columnCount(); ++column)
            if (List().Model()->ColumnId(column) == id)
                return column;
        return -1;
    }

    // Compares the text in the File Name column, so that column must be shown: without it each
    // cell reads as empty and the result is -1. This is why tests that choose their own columns
    // keep FILE_NAME among them.
    int RowOf(const QString& name) const
    {
        const ResultListModel& model = *List().Model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, ColumnOf(FILE_NAME)).data().toString() == name)
                return row;
        return -1;
    }

    // Row and column are looked up on each call, so callers don't hold an index across an edit or
    // a rebuild of the columns.
    QModelIndex Cell(const QString& name, int32_t id) const { return List().Model()->index(RowOf(name), ColumnOf(id)); }

    void DoubleClick(const QModelIndex& cell) const
    {
        QTableView* table = List().Table();
        // visualRect gives viewport coordinates, and a cell scrolled out of sight would put the
        // click outside the viewport.
        table->scrollTo(cell);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    }

    // The open editor; closed ones may linger until they are deleted.
    QLineEdit* Editor() const
    {
        // Editors are found by object name among the viewport's children, where an item view
        // places them.
        for (QLineEdit* editor : List().Table()->viewport()->findChildren<QLineEdit*>(QStringLiteral("CellEditor")))
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Double-clicks the cell, types the text over the editor's and ends with the key. Gives the
    // text the editor started from ("<no editor>" when none opened).
    QString Edit(const QString& name, int32_t id, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        DoubleClick(Cell(name, id));
        QLineEdit* editor = Editor();
        if (editor == nullptr)
            return QStringLiteral("<no editor>");
        const QString started = editor->text();
        // A null text leaves the editor as it opened, so that a test can end an untouched edit.
        if (!text.isNull()) {
            // With the whole text selected, the first typed character replaces the old value.
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, end);
        // Lets events queued by the end of the edit run before the caller reads the cell or opens
        // another editor.
        QApplication::processEvents();
        return started;
    }

    // The text of the "Edit Property" box that the double click shows, closed with OK.
    QString Refusal(const QModelIndex& cell)
    {
        QString text;
        // Armed first, because the double click doesn't return until the box has been answered.
        WhenModal<QMessageBox>([&text](QMessageBox* box) {
            text = box->windowTitle() + ": " + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        DoubleClick(cell);
        return text;
    }

    // Reads the check state from the check box column. A name without a row gives an invalid index
    // and so counts as not ticked.
    bool Ticked(const QString& name) const
    {
        return List().Model()->index(RowOf(name), ColumnOf(CheckBoxColumnId)).data(Qt::CheckStateRole) == Qt::Checked;
    }

    // Tools > Impose...: the step sees the settings dialog (and presses a button); gives the
    // text of the run's last box.
    QString ImposeThrough(const std::function<void(CImposeSettingsDialog*)>& step)
    {
        QString shown;
        WhenModal<CImposeSettingsDialog>([&shown, step](CImposeSettingsDialog* dialog) {
            // Armed before the caller's step, whose button press may run the whole impose and show
            // its box before returning. Until then the settings dialog is the active window and
            // this step keeps waiting.
            WhenModal<QMessageBox>([&shown](QMessageBox* box) {
                shown = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            step(dialog);
        });
        // Blocks until the dialog and the box are closed, so `shown` is filled on return. It stays
        // null when the step cancels and no box appears.
        Frame().FindAction("Tools/Impose...")->trigger();
        return shown;
    }

    std::string File(const char* name) const { return documents + "/" + name; }

    std::string documents;
};

// Asks exiftool for one tag; -s3 prints the bare value without the tag's name, so the result can
// be compared directly.
std::string Exif(const std::string& file, const char* tag)
{
    return ToolLine("exiftool -s3 -" + std::string(tag) + " " + ShellQuote(file));
}

TEST_F(EditAndImposeTest, EditedValuesReachTheFilesAndOtherToolsReadThem)
{
    // Tokyo is nine hours ahead of UTC, so a time there before 09:00 falls on the previous day in
    // UTC. Mixing up local time and UTC can then show as a wrong date.
    const testsupport::ScopedTimeZone zone("Asia/Tokyo");
    InspectDocuments();
    ShowColumns({TITLE, PDF_TITLE, FILE_MODIFY_DATE, IS_READONLY}, {"Media_Title"});
    // Armed ahead of the attribute sheet; it takes effect when the add button on page 7 opens the
    // custom attribute dialog.
    WhenCustomDialogAdds({{"Reviewer", "Text"}});
    WhenModal<CAttributePropertySheet>([](CAttributePropertySheet* sheet) {
        Control<QPushButton>(sheet->Page(7), IDC_CUSTOM_ADD_ATTRIBUTE)->click();
        Control<QPushButton>(sheet, IDOK)->click();
    });
    Frame().FindAction("View/Attributes...")->trigger();
    // These two attributes are found by name, as they have no id constant here.
    const int32_t mediaTitle = IdOf(*Document().Template, "Media_Title");
    const int32_t reviewer = IdOf(*Document().Template, "Reviewer");
    ASSERT_GE(ColumnOf(mediaTitle), 0);
    ASSERT_GE(ColumnOf(reviewer), 0);
    // A checksum over the report lines of the streams outside the summary information. Editing
    // properties must leave these streams alone, so the same pipeline is run again after the
    // impose.
    const std::string streamsBefore =
        ToolLine("/usr/bin/python3 " QDX_FIXTURES_DIR "/../platform/storage/olefile_report.py "
                 + ShellQuote(File("report.doc")) + " | grep -v SummaryInformation | grep '^stream' | md5sum");
    EXPECT_FALSE(Title().contains(QStringLiteral(" *]")));

    // Editable cells are tinted; the editor starts from the value.
    EXPECT_EQ(Cell("report.doc", TITLE).data(Qt::BackgroundRole).value<QColor>(), QColor(230, 255, 240));
    // File Name can't be edited in the list, so its cell stays white.
    EXPECT_EQ(Cell("report.doc", FILE_NAME).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // Edit returns the text the editor opened with, so this checks the old title while typing the
    // new one.
    EXPECT_EQ(Edit("report.doc", TITLE, QStringLiteral("Annual Report")), QStringLiteral("Quarterly Report"));
    EXPECT_TRUE(Ticked("report.doc"));
    EXPECT_TRUE(Title().endsWith(QStringLiteral(" *]"))) << Title().toStdString();
    // Each cell then shows the new value (a Yes/No as 1 or 0).
    for (const auto& [name, id, text, shown] :
         {std::tuple{"report.doc", reviewer, "Bea Checker", "Bea Checker"},
          std::tuple{"unicode.pdf", int32_t{PDF_TITLE}, "New PDF Title", "New PDF Title"},
          std::tuple{"tone.mp3", mediaTitle, "New Song", "New Song"},
          std::tuple{"notes.txt", int32_t{FILE_MODIFY_DATE}, "2020/02/29", "2020/02/29"},
          std::tuple{"notes.txt", int32_t{IS_READONLY}, "Yes", "1"}}) {
        // One edit for each kind of store: a custom and a PDF property, a media tag, a file date
        // and a file permission. The braced list needs tuples of a single type, hence the casts of
        // the ids to int32_t.
        EXPECT_NE(Edit(QString::fromLatin1(name), id, QString::fromLatin1(text)), QStringLiteral("<no editor>"))
            << name << " " << id;
        EXPECT_EQ(Cell(QString::fromLatin1(name), id).data().toString(), QString::fromLatin1(shown))
            << name << " " << id;
    }
    for (const char* name : {"report.doc", "unicode.pdf", "tone.mp3", "notes.txt"})
        EXPECT_TRUE(Ticked(QString::fromLatin1(name))) << name;

    // The edited attributes stand chosen in the settings dialog.
    QString chosen;
    const QString box = ImposeThrough([&chosen](CImposeSettingsDialog* dialog) {
        chosen = ListTexts(*dialog->ChosenList());
        // Keeping the modification time is on during this run, yet the edited date of notes.txt
        // must still reach the file, as checked below.
        EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_IMPOSE_KEEP_TIME)->isChecked());
        Control<QPushButton>(dialog, IDC_IMPOSE_RUN)->click();
    });
    // Six attributes were edited, and the list holds those six in alphabetical order, not in the
    // order of editing.
    EXPECT_EQ(chosen, QStringLiteral("Is Read-only|Last Modified|Media_Title|PDF Title|Reviewer|Title"));
    EXPECT_EQ(box, QStringLiteral("Impose successfully completed."));
    // A run without problems clears the title's mark and the ticks of the written files.
    EXPECT_FALSE(Title().contains(QStringLiteral(" *]")));
    for (const char* name : {"report.doc", "unicode.pdf", "tone.mp3", "notes.txt"})
        EXPECT_FALSE(Ticked(QString::fromLatin1(name))) << name;

    // exiftool puts the properties of such a document in its FlashPix group.
    EXPECT_EQ(Exif(File("report.doc"), "FlashPix:Title"), "Annual Report");
    EXPECT_EQ(Exif(File("report.doc"), "FlashPix:Reviewer"), "Bea Checker");
    // The author was not edited and must survive the rewriting of the properties.
    EXPECT_EQ(Exif(File("report.doc"), "FlashPix:Author"), "Ann Example");
    // A second, independent reader: property 2 of the summary information is the title.
    const std::string olefile = ToolLine("/usr/bin/python3 " QDX_FIXTURES_DIR "/../platform/storage/olefile_report.py "
                                         + ShellQuote(File("report.doc")) + " | grep -P '^summary\\t2\\t'");
    EXPECT_EQ(olefile, "summary\t2\tAnnual Report");
    EXPECT_EQ(ToolLine("/usr/bin/python3 " QDX_FIXTURES_DIR "/../platform/storage/olefile_report.py "
                       + ShellQuote(File("report.doc")) + " | grep -v SummaryInformation | grep '^stream' | md5sum"),
              streamsBefore);
    EXPECT_EQ(Exif(File("unicode.pdf"), "PDF:Title"), "New PDF Title");
    // qpdf --check exits with 0 when it finds neither errors nor warnings, so the rewritten PDF is
    // still well formed.
    EXPECT_EQ(testsupport::RunTool("qpdf --check " + ShellQuote(File("unicode.pdf")) + " >/dev/null 2>&1").exitCode, 0);
    EXPECT_NE(testsupport::RunTool("qpdf --json " + ShellQuote(File("unicode.pdf"))).output.find("New PDF Title"),
              std::string::npos);
    EXPECT_EQ(Exif(File("tone.mp3"), "ID3:Title"), "New Song");
    // date -r prints the file's modification time, read in the same zone in which the date was
    // typed.
    EXPECT_EQ(ToolLine("TZ=Asia/Tokyo date -r " + ShellQuote(File("notes.txt")) + " +%Y/%m/%d"), "2020/02/29");
    struct stat status {};
    ASSERT_EQ(::stat(File("notes.txt").c_str(), &status), 0);
    // "Yes" for Is Read-only took away the owner's write bit, which SetUp had set with 0644.
    EXPECT_EQ(status.st_mode & S_IWUSR, 0u);
    ::chmod(File("notes.txt").c_str(), 0644);
}

TEST_F(EditAndImposeTest, RefusalsAndConversionsOfTheCellEditor)
{
    InspectDocuments();
    // Chooses the attributes in the template directly; the list shows them only after
    // BuildColumns.
    SetSelected(*Document().Template, {FILE_NAME, TITLE, FILE_SIZE, FILE_MODIFY_DATE, FILE_MODIFY_TIME, PDF_TITLE});
    List().BuildColumns();
    ASSERT_TRUE(Cell("report.doc", TITLE).isValid());
    ASSERT_TRUE(Document().GetResult()->GetRoot()->GetFirstChild() != nullptr);
    // A value with a tab and a line end: the cell shows blanks, the editor the value itself.
    TreeNode* pdf = List().ShownNodes[static_cast<std::size_t>(RowOf("unicode.pdf"))];
    // Set on the node itself, not through an editor, so neither the row's tick nor the document's
    // modified mark changes. The checks further down rely on that.
    ASSERT_TRUE(pdf->SetPropertyFromText(PDF_TITLE, "one\ttwo\nthree"));
    // The display text differs from the stored value, so it is kept to show later that the
    // cancelled edit changed nothing.
    const QString unchanged = Cell("unicode.pdf", PDF_TITLE).data().toString();
    const QString oldDate = Cell("notes.txt", FILE_MODIFY_DATE).data().toString();

    // Neither a folder nor a plain text file has a Title that can be edited, although the column
    // is there for both.
    const std::string refused[][2] = {
        {"sub", "Edit Property: Property 'Title' for 'sub' cannot be edited !"},
        {"notes.txt", "Edit Property: Property 'Title' for 'notes.txt' cannot be edited !"},
    };
    for (const auto& [name, text] : refused)
        EXPECT_EQ(Refusal(Cell(QString::fromStdString(name), TITLE)).toStdString(), text);
    // The text file does have a size, but that attribute can't be edited.
    EXPECT_EQ(Refusal(Cell("notes.txt", FILE_SIZE)).toStdString(),
              "Edit Property: Property 'Size' for 'notes.txt' cannot be edited !");
    EXPECT_EQ(Cell("notes.txt", TITLE).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    // An unparsable date keeps the old one; an edit left as it started stores nothing; Escape
    // cancels, even a changed text.
    EXPECT_EQ(Edit("notes.txt", FILE_MODIFY_DATE, QStringLiteral("not a date")), oldDate);
    EXPECT_EQ(Cell("notes.txt", FILE_MODIFY_DATE).data().toString(), oldDate);
    // The null text means that nothing is typed: the editor opens with the raw value and Return
    // ends it.
    EXPECT_EQ(Edit("unicode.pdf", PDF_TITLE, QString()), QStringLiteral("one\ttwo\nthree"));
    EXPECT_EQ(Edit("unicode.pdf", PDF_TITLE, QStringLiteral("cancelled"), Qt::Key_Escape),
              QStringLiteral("one\ttwo\nthree"));
    EXPECT_EQ(Cell("unicode.pdf", PDF_TITLE).data().toString(), unchanged);
    // After a rejected, an untouched and a cancelled edit, no row is ticked and the document is
    // unmodified.
    EXPECT_FALSE(Ticked("notes.txt"));
    EXPECT_FALSE(Ticked("unicode.pdf"));
    EXPECT_FALSE(Document().IsModified());
    // Beginning an edit chose the attribute for impose, even though nothing was stored.
    EXPECT_TRUE(Document().Template->FindDefinition(PDF_TITLE)->IsChosenForImpose());

    // A Time cell takes the form it shows.
    EXPECT_NE(Edit("notes.txt", FILE_MODIFY_TIME, QStringLiteral("14:30:00")), QStringLiteral("<no editor>"));
    // The typed time comes back unchanged, and this first accepted edit ticks the row and marks
    // the document.
    EXPECT_EQ(Cell("notes.txt", FILE_MODIFY_TIME).data().toString(), QStringLiteral("14:30:00"));
    EXPECT_TRUE(Ticked("notes.txt"));
    EXPECT_TRUE(Document().IsModified());

    // A double click on File Name or the check box edits nothing.
    DoubleClick(Cell("report.doc", CheckBoxColumnId));
    // Checks for a visible editor, so one that is closed but not yet deleted doesn't count.
    EXPECT_EQ(Editor(), nullptr);

    // An Outlook document refuses every cell.
    Document().InspectionKind = 2;
    // This same cell is editable in a folder document, so the refusal comes from the kind of
    // inspection.
    EXPECT_EQ(Refusal(Cell("report.doc", TITLE)).toStdString(),
              "Edit Property: You are not allowed to edit the properties for mails and their attachments !");
    // A modified window asks about imposing when it closes, and no step is armed to answer that.
    Document().SetModifiedFlag(false);
}

TEST_F(EditAndImposeTest, FilesChangedOrGoneSinceTheInspectionAreNotWritten)
{
    InspectDocuments();
    SetSelected(*Document().Template, {FILE_NAME, TITLE, PDF_TITLE, IS_READONLY});
    List().BuildColumns();
    // Three edits wait to be imposed; two of their files are then changed or removed, so one good
    // file remains between the two bad ones.
    Edit("report.doc", TITLE, QStringLiteral("Stale Title"));
    Edit("unicode.pdf", PDF_TITLE, QStringLiteral("Fresh Title"));
    Edit("notes.txt", IS_READONLY, QStringLiteral("Yes"));
    // Another program rewrites a stream of the document in place and deletes the text file.
    const std::string rewrite = "import olefile, sys\n"
                                "ole = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
                                "data = ole.openstream('WordDocument').read()\n"
                                "ole.write_stream('WordDocument', data[:-1] + b'X')\n"
                                "ole.close()\n";
    // The script swaps the last byte of the stream for X and keeps the length, so the change can't
    // be noticed from the file's size.
    ASSERT_EQ(testsupport::RunTool("/usr/bin/python3 -c " + ShellQuote(rewrite) + " " + ShellQuote(File("report.doc")))
                  .exitCode,
              0);
    const std::string original = Contents(QDX_FIXTURES_DIR "/storage/report.doc");
    // Makes sure that the script really changed the file; without a difference the check for a
    // stale file would prove nothing.
    ASSERT_NE(Contents(File("report.doc")), original);
    // The run must leave exactly these bytes, the other program's version without the edited
    // title.
    const std::string rewritten = Contents(File("report.doc"));
    stdfs::remove(File("notes.txt"));
    const QString box =
        ImposeThrough([](CImposeSettingsDialog* dialog) { Control<QPushButton>(dialog, IDC_IMPOSE_RUN)->click(); });
    EXPECT_EQ(box, QStringLiteral("Impose completed. \n\t See Exception Log for problems encountered."));
    EXPECT_EQ(Contents(File("report.doc")), rewritten);
    // The failures of the other two files don't stop this one from being written.
    EXPECT_EQ(Exif(File("unicode.pdf"), "PDF:Title"), "Fresh Title");
    const std::string log = Contents(TheAnchor->Folders.ExceptionLogPath);
    // The log names the file and the reason, and the two cases have different messages.
    EXPECT_NE(log.find("FILE: report.doc\nMESSAGE: Impose Failed. File changed since inspection."), std::string::npos)
        << log;
    EXPECT_NE(log.find("FILE: notes.txt\nMESSAGE: Impose Failed. File not found."), std::string::npos) << log;
    // Files that failed keep their tick and the document its mark, so the edits are still pending;
    // the written PDF has lost its tick.
    EXPECT_TRUE(Ticked("report.doc"));
    EXPECT_TRUE(Ticked("notes.txt"));
    EXPECT_FALSE(Ticked("unicode.pdf"));
    EXPECT_TRUE(Title().endsWith(QStringLiteral(" *]")));
    // Clears the mark that the failed files left, so closing the window asks no question.
    Document().SetModifiedFlag(false);
}

TEST_F(EditAndImposeTest, TheSettingsChoiceStaysAndImposeIsRefusedWithoutAFileSystemDocument)
{
    // No document window: the run says so.
    QString shown;
    WhenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Calls the handler directly, as there is no document window yet; the later runs go through
    // the Tools menu.
    app->OnImpose();
    EXPECT_EQ(shown, QStringLiteral("Impose Error!: No Inspection Result Is Found. Please Inspect Before Impose."));

    InspectDocuments();
    // Nothing has been edited here, so the attributes are chosen by hand in the dialog, and the
    // result of the run is not looked at.
    ImposeThrough([](CImposeSettingsDialog* dialog) {
        QListWidget* available = dialog->AvailableList();
        // The list must accept a multiple selection, as both names are marked before one press of
        // the select button.
        for (const char* name : {"Title", "PDF Title"})
            available->findItems(QString::fromLatin1(name), Qt::MatchExactly).front()->setSelected(true);
        Control<QPushButton>(dialog, IDC_IMPOSE_SELECT)->click();
        Control<QCheckBox>(dialog, IDC_IMPOSE_KEEP_TIME)->setChecked(false);
        Control<QPushButton>(dialog, IDC_IMPOSE_RUN)->click();
    });
    // Running stores the box's state in the shared settings, from which the next dialog takes it.
    EXPECT_FALSE(TheAnchor->Impose.KeepModifyTime);
    QString chosen;
    // Starts as true, so the false expected below has to come from the reopened dialog.
    bool keep = true;
    WhenModal<CImposeSettingsDialog>([&](CImposeSettingsDialog* dialog) {
        chosen = ListTexts(*dialog->ChosenList());
        keep = Control<QCheckBox>(dialog, IDC_IMPOSE_KEEP_TIME)->isChecked();
        // The available list sorts without regard to case.
        const QString available = ListTexts(*dialog->AvailableList());
        EXPECT_LT(available.indexOf(QStringLiteral("Media_Album")), available.indexOf(QStringLiteral("Media_Title")));
        // The second opening is for looking only; cancelling it runs no impose and shows no box.
        Control<QPushButton>(dialog, IDC_IMPOSE_CANCEL)->click();
    });
    Frame().FindAction("Tools/Impose...")->trigger();
    EXPECT_EQ(chosen, QStringLiteral("PDF Title|Title"));
    EXPECT_FALSE(keep);

    Document().InspectionKind = 2;
    // The settings dialog gets no step, because the message box must come in its place.
    WhenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Frame().FindAction("Tools/Impose...")->trigger();
    EXPECT_EQ(shown, QStringLiteral("Impose Is Not Supported With Outlook Scan."));
}

// Every way of closing a modified window asks once; No leaves the files as they are.
TEST_F(EditAndImposeTest, EveryClosingPathAsksOnceWhetherToImpose)
{
    // The names appear in the failure messages and so tell which way of closing went wrong.
    const std::map<std::string, std::function<void(CMainFrame&)>> paths = {
        {"close box", [](CMainFrame& frame) { frame.MdiArea()->activeSubWindow()->close(); }},
        {"File > Close", [](CMainFrame& frame) { frame.FindAction("File/Close")->trigger(); }},
        {"Window > Close", [](CMainFrame& frame) { frame.FindAction("Window/Close")->trigger(); }},
        {"Window > Close All", [](CMainFrame& frame) { frame.FindAction("Window/Close All")->trigger(); }},
    };
    // Read once before the loop: no pass may write the file, so each is compared with the same
    // bytes.
    const std::string before = Contents(File("report.doc"));
    for (const auto& [path, close] : paths) {
        // The pass before closed its window, so the folder is inspected again and the edit made
        // anew.
        InspectDocuments();
        SetSelected(*Document().Template, {FILE_NAME, TITLE});
        List().BuildColumns();
        Edit("report.doc", TITLE, QStringLiteral("Not Imposed"));
        ASSERT_TRUE(Document().IsModified()) << path;
        // The counter tells whether the question came at all; the step answers one box and is then
        // used up.
        int asked = 0;
        WhenModal<QMessageBox>([&asked](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("Your view has been changed. Do you want to impose the view ?"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Quiddex"));
            ++asked;
            box->button(QMessageBox::No)->click();
        });
        close(Frame());
        // Lets the pending events of the close run before the windows are counted.
        QApplication::processEvents();
        EXPECT_EQ(asked, 1) << path;
        EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty()) << path;
        EXPECT_EQ(Contents(File("report.doc")), before) << path;
    }

    // Yes opens Impose Settings; the window closes whatever the dialog ends with.
    InspectDocuments();
    SetSelected(*Document().Template, {FILE_NAME, TITLE});
    List().BuildColumns();
    Edit("report.doc", TITLE, QStringLiteral("Not Imposed Either"));
    bool settings = false;
    WhenModal<QMessageBox>([&settings](QMessageBox* box) {
        // Armed before Yes is pressed, since that press may open the settings dialog before it
        // returns.
        WhenModal<CImposeSettingsDialog>([&settings](CImposeSettingsDialog* dialog) {
            settings = true;
            Control<QPushButton>(dialog, IDC_IMPOSE_CANCEL)->click();
        });
        box->button(QMessageBox::Yes)->click();
    });
    Frame().FindAction("File/Close")->trigger();
    QApplication::processEvents();
    // The flag shows that the settings dialog was reached; after its cancel the window is gone and
    // the file unchanged.
    EXPECT_TRUE(settings);
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(Contents(File("report.doc")), before);
}

TEST_F(EditAndImposeTest, ExitAsksOnceForEachModifiedDocument)
{
    // Two windows on the same folder, each with an edit of its own that is not imposed.
    for (int window = 0; window < 2; ++window) {
        InspectDocuments();
        SetSelected(*Document().Template, {FILE_NAME, TITLE});
        List().BuildColumns();
        Edit("report.doc", TITLE, QStringLiteral("Edited %1").arg(window));
    }
    InspectDocuments(); // not modified: not asked
    int asked = 0;
    // Declared before it is assigned, as the lambda refers to the variable itself in order to arm
    // the next step.
    std::function<void()> answer;
    answer = [&asked, &answer] {
        WhenModal<QMessageBox>([&asked, &answer](QMessageBox* box) {
            // The first box makes the count 1 and arms a second step; the second makes it 2 and
            // arms none. The new step starts from a timer, so it can't run before the No click
            // below has been made.
            if (++asked < 2)
                answer();
            box->button(QMessageBox::No)->click();
        });
    };
    answer();
    Frame().FindAction("File/Exit")->trigger();
    QApplication::processEvents();
    // Three windows were open, but only the two with edits asked.
    EXPECT_EQ(asked, 2);
}

} // namespace

namespace {

// Dialog 180 of the older front end, over a catalogue of its own.
TEST(ImposeAttributeSelectorTest, ApplyRecordsTheChoiceAndEmptyChoicesAreRefused)
{
    // The selector's refusals go through the installed user interface; this one shows them as Qt
    // message boxes that the steps can answer. It is a local object, so the previous one has to be
    // put back before the test ends.
    QtUserInterface boxes;
    UserInterface* const previous = SetUserInterface(&boxes);
    // A missing catalogue is reported by an exception and not by a box.
    EXPECT_THROW(ImposeDlgProc(nullptr, nullptr), Exception);
    AttributeTemplate catalogue(DefaultTemplateName);
    // Size can't be imposed, so a view showing nothing else leaves the selector with nothing to
    // offer.
    SetSelected(catalogue, {FILE_SIZE});
    QString refusal;
    WhenModal<QMessageBox>([&refusal](QMessageBox* box) {
        refusal = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The result 0 stands for the refusal; no step for the selector is armed because it must not
    // open.
    EXPECT_EQ(ImposeDlgProc(&catalogue, nullptr), 0);
    EXPECT_TRUE(
        refusal.startsWith(QStringLiteral("Impose Error !: In You Current View No Imposeable Field Is Selected.")))
        << refusal.toStdString();

    // Of these four attributes just Title and PDF Title can be imposed, and those two are what the
    // available list shows.
    SetSelected(catalogue, {FILE_NAME, TITLE, FILE_SIZE, PDF_TITLE});
    // Chosen beforehand, so that the test can show that Apply also withdraws an earlier choice.
    catalogue.FindDefinition(PDF_TITLE)->SetChosenForImpose(true);
    QString available;
    QString empty;
    WhenModal<CImposeAttributeSelector>([&](CImposeAttributeSelector* dialog) {
        available = ListTexts(*dialog->AvailableList());
        // Armed before the first Apply, which is pressed with nothing chosen and so brings up this
        // box.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            empty = box->text();
            box->button(QMessageBox::Ok)->click();
            // The dialog stays: now Title is chosen and applied.
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->AvailableList()
                    ->findItems(QStringLiteral("Title"), Qt::MatchExactly)
                    .front()
                    ->setSelected(true);
                Control<QPushButton>(dialog, IDC_IMPOSE_SELECTOR_SELECT)->click();
                EXPECT_EQ(ListTexts(*dialog->ChosenList()), QStringLiteral("Title"));
                // With Title chosen, this second Apply is accepted and ends the dialog with IDOK.
                Control<QPushButton>(dialog, IDC_IMPOSE_SELECTOR_APPLY)->click();
            });
        });
        // This click opens the refusal box and returns after it is answered; the timer above then
        // carries on in the dialog's own event loop.
        Control<QPushButton>(dialog, IDC_IMPOSE_SELECTOR_APPLY)->click();
    });
    EXPECT_EQ(ImposeDlgProc(&catalogue, nullptr), IDOK);
    EXPECT_EQ(available, QStringLiteral("PDF Title|Title"));
    EXPECT_EQ(empty, QStringLiteral("\t No field is selected"));
    // Apply records the chosen list as a whole: Title is now marked, and PDF Title, left among the
    // available ones, has lost its mark.
    EXPECT_TRUE(catalogue.FindDefinition(TITLE)->IsChosenForImpose());
    EXPECT_FALSE(catalogue.FindDefinition(PDF_TITLE)->IsChosenForImpose());
    SetUserInterface(previous);
}

} // namespace
