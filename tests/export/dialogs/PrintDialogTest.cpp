// The Print dialog and its preview driven offscreen through RunPrintDialog, printing to a PDF
// file through the test printer; the PDF is judged by qpdf, pdftotext and pdftoppm.
#include "QtTestApp.h"

#include "ResourceIds.h"
#include "export/print/PrintAnchor.h"
#include "export/print/dialogs/CInspectionPrintDialog.h"
#include "export/print/dialogs/PrintPreviewWindow.h"
#include "model/attributes/PropertyIds.h"
#include "platform/print/PrinterList.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

namespace {

// Each inner quote closes the string, adds an escaped quote and opens the string again, so O'Neil
// becomes 'O'\''Neil'. Between single quotes the shell expands nothing, so paths with spaces or
// dollar signs reach the tool unchanged.
std::string ShellQuote(std::string_view text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What the command printed on standard output.
std::string Output(const std::string& command)
{
    std::string out;
    // pclose runs as the deleter when the function returns. If popen gives null, the loop below
    // stops at its first test and the result is an empty string. The exit status is not passed on,
    // so callers judge a command by its text or by the file it made.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> chunk{};
    for (std::size_t n = 0; pipe && (n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0;)
        out.append(chunk.data(), n);
    return out;
}

// The save dialog asks before it replaces a file: yes.
void ReplaceWhenAsked()
{
    // This registers the answer and returns at once, so it has to be called before the step that
    // brings up the question.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
}

// Each test gets an exported result of 112 rows and a printer list whose one output is the file at
// pdf. The temporary folder, the Anchor and the scripted user interface come from the base
// fixture, so its SetUp runs first and its TearDown last.
class PrintDialogTest : public PrintAnchorTest {
protected:
    void SetUp() override
    {
        PrintAnchorTest::SetUp();
        pdf = temp.File("printed.pdf");
        printers = std::make_unique<platform::print::PdfPrinterList>("Test PDF", pdf);
        // The list is installed for the whole process as a raw pointer, while the fixture keeps
        // the ownership. The earlier list is remembered so that TearDown can put it back.
        previousPrinters = platform::print::SetPrinterList(printers.get());
        Export(FILE_SIZE);
        ShowRows(16); // 112 rows: 53 under each header of a 54-line page, three pages
    }
    void TearDown() override
    {
        // This has to happen while printers is still alive, or the process would be left with a
        // pointer to a destroyed list.
        platform::print::SetPrinterList(previousPrinters);
        PrintAnchorTest::TearDown();
    }

    // The selection is cleared first so that the next button acts on the named row alone. A name
    // that is not in the list leaves nothing selected.
    static void Select(QListWidget* list, const QString& name)
    {
        list->clearSelection();
        for (QListWidgetItem* item : list->findItems(name, Qt::MatchExactly))
            item->setSelected(true);
    }
    // Trimming lets a test compare the bare number or name, whatever padding the label carries.
    static QString Value(QWidget* dialog, int id) { return Control<QLabel>(dialog, id)->text().trimmed(); }
    static void Click(QWidget* dialog, int id) { Control<QPushButton>(dialog, id)->click(); }
    // The order matters: File Name becomes row 0 and Size row 1 of the selected list, which the
    // tests of moving and wrapping rely on. Each name is selected and added by itself.
    static void AddColumns(QWidget* dialog)
    {
        auto* available = Control<QListWidget>(dialog, IDC_PRINT_AVAILABLE);
        for (const char* name : {"File Name", "Size"}) {
            Select(available, name);
            Click(dialog, IDC_PRINT_ADD);
        }
    }
    // The steps are registered before RunPrintDialog because the dialog runs modally inside that
    // call and they must already be waiting when it appears. However the steps end the dialog, no
    // print job may stay current afterwards.
    void Run(std::function<void(CInspectionPrintDialog*)> steps)
    {
        WhenModal<CInspectionPrintDialog>(std::move(steps));
        RunPrintDialog(nullptr);
        EXPECT_EQ(CurrentPrintJob(), nullptr);
    }

    std::string pdf;
    std::unique_ptr<platform::print::PdfPrinterList> printers;
    // Not owned; it is held just to be reinstalled in TearDown.
    platform::print::PrinterList* previousPrinters = nullptr;
};

// Follows the width arithmetic through adding, resizing, moving and removing columns. A column
// costs its width plus one delimiter, and what is left of the 78 characters of a line is the
// remaining count.
TEST_F(PrintDialogTest, ColumnsAndWidthsDriveTheCounters)
{
    Run([](CInspectionPrintDialog* dialog) {
        EXPECT_EQ(Value(dialog, IDC_PRINT_PRINTER), "Test PDF");
        EXPECT_EQ(Value(dialog, IDC_PRINT_PAGE_WIDTH), "78");
        EXPECT_EQ(Value(dialog, IDC_PRINT_PAGE_HEIGHT), "54");
        // With no column chosen yet there is nothing to move.
        EXPECT_FALSE(Control<QWidget>(dialog, IDC_PRINT_UP)->isEnabled());
        AddColumns(dialog);
        auto* selected = Control<QListWidget>(dialog, IDC_PRINT_SELECTED);
        ASSERT_EQ(selected->count(), 2);
        const int used = Value(dialog, IDC_PRINT_USED).toInt();
        EXPECT_EQ(Value(dialog, IDC_PRINT_DELIMITERS), "2");
        // The used width is read from the dialog, since it depends on the names in the exported
        // tree. Two columns cost two delimiters: if 30 characters were used, 78 - 30 - 2 = 46
        // would remain.
        EXPECT_EQ(Value(dialog, IDC_PRINT_REMAINING).toInt(), 78 - used - 2);

        Select(selected, "Size");
        auto* width = Control<QLineEdit>(dialog, IDC_PRINT_WIDTH);
        EXPECT_EQ(width->text(), "9");
        EXPECT_EQ(Value(dialog, IDC_PRINT_MAX_WIDTH), "9");
        width->clear();
        // A width of 0 takes the column out of the count altogether: its 9 characters go and so
        // does its delimiter, which leaves 1. The digit is sent as a key press so that the field
        // sees it as typing.
        QTest::keyClick(width, Qt::Key_0);
        EXPECT_EQ(Value(dialog, IDC_PRINT_DELIMITERS), "1");
        EXPECT_EQ(Value(dialog, IDC_PRINT_USED).toInt(), used - 9);
        width->clear();
        QTest::keyClicks(width, "9");
        EXPECT_EQ(Value(dialog, IDC_PRINT_DELIMITERS), "2");

        Click(dialog, IDC_PRINT_DOWN); // the last wraps to the top
        EXPECT_EQ(selected->item(0)->text(), "Size");
        // There is no new Select before this click, so the move down must have kept Size selected.
        // Its row goes from 1 to 0 and back to 1.
        Click(dialog, IDC_PRINT_UP); // the first wraps to the end
        EXPECT_EQ(selected->item(1)->text(), "Size");

        Select(selected, "File Name");
        Click(dialog, IDC_PRINT_REMOVE);
        EXPECT_EQ(selected->count(), 1);
        EXPECT_EQ(Value(dialog, IDC_PRINT_USED), "9");
        // A removed column goes back to the available list, and exactly once; the 9 characters
        // still in use are those of Size.
        EXPECT_EQ(Control<QListWidget>(dialog, IDC_PRINT_AVAILABLE)->findItems("File Name", Qt::MatchExactly).size(),
                  1);
        Click(dialog, IDC_PRINT_CLOSE);
    });
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The PDF is judged in three ways: its page count, the text of each page, and the colours of the
// first page drawn as an image.
TEST_F(PrintDialogTest, PrintNowPrintsEveryPageUnderAHeaderAndCloses)
{
    Run([](CInspectionPrintDialog* dialog) {
        AddColumns(dialog);
        Click(dialog, IDC_PRINT_NOW);
    });
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // 112 rows at 53 to a page make 53 + 53 + 6, so the third page is a partial one and still
    // needs its header.
    EXPECT_EQ(Output("qpdf --show-npages " + ShellQuote(pdf)), "3\n");
    const std::string text = Output("pdftotext -layout " + ShellQuote(pdf) + " -");
    std::size_t pages = 0;
    std::size_t from = 0;
    // pdftotext ends a page with a form feed, so the text is cut there. When no form feed is left,
    // min turns npos into the end of the text, and from = end + 1 then ends the loop. Pieces of
    // spaces and newlines are not counted as pages.
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\f', from), text.size());
        const std::string page = text.substr(from, end - from);
        if (page.find_first_not_of(" \n") != std::string::npos) {
            ++pages;
            EXPECT_NE(page.find("File Name"), std::string::npos) << pages;
            EXPECT_NE(page.find("Size"), std::string::npos) << pages;
        }
        from = end + 1;
    }
    EXPECT_EQ(pages, 3u);
    EXPECT_NE(text.find("report.doc"), std::string::npos);
    EXPECT_NE(text.find("20,480"), std::string::npos);
    // The saved columns come back with the job.
    EXPECT_EQ(anchor->Print.PrintFieldCount, 2);

    const std::string png = temp.File("page");
    // Smoothing is switched off because the grey below is compared exactly and blended edges would
    // give other shades. Output serves here just to run the tool. For a document of fewer than ten
    // pages it adds "-1.png" to the given prefix.
    Output("pdftoppm -r 30 -f 1 -l 1 -aa no -aaVector no -png " + ShellQuote(pdf) + " " + ShellQuote(png));
    QImage image(QString::fromStdString(png + "-1.png"));
    ASSERT_FALSE(image.isNull());
    int grey = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each comparison adds 0 or 1. The header's grey must match exactly, while anything
            // near black counts as text or rule. The low limits below show that both are drawn,
            // not how much of each.
            grey += p == qRgb(192, 192, 192);
            black += qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64;
        }
    EXPECT_GT(grey, 10);
    EXPECT_GT(black, 50);
}

// A width of 200 is more than the whole line of 78, so the remaining count turns negative and
// printing has to ask first. The answer is scripted before the dialog runs, because the question
// comes up inside the click.
TEST_F(PrintDialogTest, TooWideAskedAndNoPrintsNothing)
{
    ui.AnswerConfirm(0);
    Run([](CInspectionPrintDialog* dialog) {
        AddColumns(dialog);
        Select(Control<QListWidget>(dialog, IDC_PRINT_SELECTED), "Size");
        auto* width = Control<QLineEdit>(dialog, IDC_PRINT_WIDTH);
        width->clear();
        QTest::keyClicks(width, "200");
        EXPECT_LT(Value(dialog, IDC_PRINT_REMAINING).toInt(), 0);
        Click(dialog, IDC_PRINT_NOW);
    });
    // One question and no file: the refusal must neither print nor ask again.
    ASSERT_EQ(ui.TextsOf("confirm").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintDialogTest, PreviewPagesAndGoesWithTheDialog)
{
    // A QPointer turns null when its widget is destroyed, and the last check of the test depends
    // on that. A plain pointer would go on holding the old address.
    QPointer<PrintPreviewWindow> first;
    Run([&](CInspectionPrintDialog* dialog) {
        AddColumns(dialog);
        Click(dialog, IDC_PRINT_PREVIEW);
        first = qApp->findChild<PrintPreviewWindow*>();
        // A visible top-level preview takes the place of whatever the search below the application
        // object found.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<PrintPreviewWindow*>(widget); window && window->isVisible())
                first = window;
        ASSERT_TRUE(first);
        // A second click while a preview is open may not lead to two. The test accepts a reused
        // window as well as a new one, so it looks the visible window up again instead of trusting
        // first.
        Click(dialog, IDC_PRINT_PREVIEW);
        int open = 0;
        PrintPreviewWindow* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<PrintPreviewWindow*>(widget); w && w->isVisible()) {
                ++open;
                window = w;
            }
        EXPECT_EQ(open, 1);
        ASSERT_NE(window, nullptr);
        // A fixed size keeps the pixel counts below independent of the window's default size.
        window->resize(1000, 1400);
        const QImage image = window->PaintPreview();
        EXPECT_EQ(window->windowTitle(), "Print Preview: [data] Page 1 of 3");
        EXPECT_FALSE(window->Command(ID_PREVIEW_PREV)->isEnabled());
        EXPECT_TRUE(window->Command(ID_PREVIEW_NEXT)->isEnabled());
        int band = 0;
        // Counts the header band by its exact shade. The preview draws it in 204 grey, whereas the
        // printed page is checked for 192.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                band += image.pixel(x, y) == qRgb(204, 204, 204);
        EXPECT_GT(band, 100);
        // Two steps lead from page 1 to page 3, the last, where Next must be disabled. One step
        // back reaches page 2.
        QTest::keyClick(window, Qt::Key_PageDown);
        QTest::keyClick(window, Qt::Key_PageDown);
        window->PaintPreview();
        EXPECT_EQ(window->windowTitle(), "Print Preview: [data] Page 3 of 3");
        EXPECT_FALSE(window->Command(ID_PREVIEW_NEXT)->isEnabled());
        QTest::keyClick(window, Qt::Key_PageUp);
        window->PaintPreview();
        EXPECT_EQ(window->windowTitle(), "Print Preview: [data] Page 2 of 3");
        EXPECT_TRUE(window->Command(ID_PREVIEW_PREV)->isEnabled());
        // The pointer is set to the window that is open now, before Close, so that its turning
        // null shows that this very window was destroyed.
        first = window;
        Click(dialog, IDC_PRINT_CLOSE);
    });
    // The preview is a window of the dialog's: it goes with it.
    EXPECT_FALSE(first);
}

} // namespace

namespace {

// The rules of the preview's table: rows dark across the header band's width, and the columns
// dark from the top rule to the bottom one.
struct PreviewRules {
    // Both lists hold pixel positions in ascending order. A rule two pixels thick gives two
    // neighbouring entries, so the sizes count pixel lines, not rules.
    std::vector<int> rows;
    std::vector<int> columns;
};

// The limit lies far below the band's 204 grey, so the band never counts as dark. x and y must be
// inside the image.
bool IsDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 110;
}

// Works in three passes: the exact grey of the band gives the table's left and right edge, rows
// dark across that width become the horizontal rules, and columns dark between the first and last
// of those become the vertical ones.
PreviewRules RulesOf(const QImage& image)
{
    PreviewRules rules;
    // The edges start crossed. If no band is found, right stays at -1, the row loop does not run
    // and the result is empty.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(204, 204, 204)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    for (int y = 0; y < image.height() && right > left; ++y) {
        int dark = 0;
        for (int x = left; x <= right; ++x)
            dark += IsDark(image, x, y);
        // More than nine tenths of the width must be dark, in whole numbers. With left 100 and
        // right 900 that is dark * 10 > 7200, so at least 721 of the 801 pixels. A line of text
        // has too many gaps to pass.
        if (dark * 10 > (right - left) * 9)
            rules.rows.push_back(y);
    }
    // Without a top and a bottom rule there is no height to test columns against, and front and
    // back need a list that is not empty.
    if (rules.rows.size() < 2)
        return rules;
    // The search reaches two pixels beyond the band on each side, since an outer rule may lie just
    // outside the grey. The limits keep it within the image.
    for (int x = std::max(left - 2, 0); x <= std::min(right + 2, image.width() - 1); ++x) {
        bool all = true;
        for (int y = rules.rows.front(); y <= rules.rows.back() && all; ++y)
            all = IsDark(image, x, y);
        if (all)
            rules.columns.push_back(x);
    }
    return rules;
}

// A cell's text stays between its rules: beside every column rule, no pixel of text.
TEST_F(PrintDialogTest, PreviewTextStaysInsideItsCells)
{
    Run([&](CInspectionPrintDialog* dialog) {
        AddColumns(dialog);
        Click(dialog, IDC_PRINT_PREVIEW);
        PrintPreviewWindow* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<PrintPreviewWindow*>(widget); w && w->isVisible())
                window = w;
        ASSERT_NE(window, nullptr);
        window->resize(1000, 1400);
        const QImage image = window->PaintPreview();
        const PreviewRules rules = RulesOf(image);
        // These checks come before front and back are used below, which need at least one row.
        ASSERT_GE(rules.rows.size(), 3u);
        ASSERT_GE(rules.columns.size(), 3u) << "the left rule, the one between the columns and the right border";
        const std::set<int> ruleRows(rules.rows.begin(), rules.rows.end());
        const std::set<int> ruleColumns(rules.columns.begin(), rules.columns.end());
        for (const int x : rules.columns)
            for (const int beside : {x - 1, x + 1}) {
                // In a thick rule the neighbour may be part of the rule itself. For a rule at 200
                // and 201, just 199 and 202 are examined.
                if (ruleColumns.contains(beside))
                    continue;
                for (int y = rules.rows.front(); y <= rules.rows.back(); ++y) {
                    // Horizontal rules cross the neighbouring columns and are dark there, so their
                    // rows are left out.
                    if (!ruleRows.contains(y)) {
                        EXPECT_FALSE(IsDark(image, beside, y)) << "text at " << beside << "," << y;
                    }
                }
            }
        Click(dialog, IDC_PRINT_CLOSE);
    });
}

TEST_F(PrintDialogTest, AFilePrinterWritesOnlyTheChosenFileAndCancelKeepsTheOld)
{
    platform::print::PdfFilePrinterList filePrinter;
    // The returned list is the fixture's own and is not needed: TearDown installs the one that was
    // there before SetUp.
    platform::print::SetPrinterList(&filePrinter);
    const std::string chosen = temp.File("chosen.pdf");
    std::ofstream(chosen) << "older";
    // Cancel comes first, while the file still holds the old text; accepting afterwards replaces
    // it. Both "older" and "%PDF-" are five bytes long, so one head command serves both passes.
    for (const bool accept : {false, true}) {
        WhenModal<QFileDialog>([&](QFileDialog* files) {
            files->selectFile(QString::fromStdString(chosen));
            if (accept) {
                // The answer must be waiting before accept, which asks about the existing file
                // before it returns.
                ReplaceWhenAsked();
                // accept is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog*>(files)->accept();
            } else
                files->reject();
        });
        Run([](CInspectionPrintDialog* dialog) {
            AddColumns(dialog);
            Click(dialog, IDC_PRINT_NOW);
        });
        EXPECT_EQ(Output("head -c 5 " + ShellQuote(chosen)), accept ? "%PDF-" : "older") << accept;
    }
    EXPECT_EQ(Output("qpdf --show-npages " + ShellQuote(chosen)), "3\n");
    // After a completed print nothing may be left under the temporary name beside the chosen file.
    EXPECT_FALSE(std::filesystem::exists(chosen + ".part"));
}

TEST_F(PrintDialogTest, NoRowsAreToldBeforeAPreviewOpens)
{
    // Replaces the 112 rows that SetUp showed.
    ShowRows(0);
    Run([](CInspectionPrintDialog* dialog) {
        AddColumns(dialog);
        Click(dialog, IDC_PRINT_PREVIEW);
        // Hidden preview windows are allowed; what may not happen is that one becomes visible.
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto* w = qobject_cast<PrintPreviewWindow*>(widget);
            EXPECT_FALSE(w != nullptr && w->isVisible());
        }
        Click(dialog, IDC_PRINT_CLOSE);
    });
    ASSERT_EQ(ui.TextsOf("box").size(), 1u);
    EXPECT_NE(ui.TextsOf("box")[0].find("no rows"), std::string::npos);
}

} // namespace
