// Printing what a result window shows, offscreen through the real menus: Tools > Inspection
// Preview... over an inspected folder, Print..., the preview with its toolbar and scroll bars, and
// the preview's Print into a PDF file on a machine without printers; pdfinfo and pdftotext judge
// the file.
#include "app/ApplicationFixture.h"
#include "app/commands/PreviewWindowSteps.h"

#include "app/frontend/PreviewCommandIds.h"
#include "app/frontend/PreviewListView.h"
#include "export/print/InspectionPrint.h"
#include "export/print/dialogs/CInspectionPrintDialog.h"
#include "export/print/dialogs/PrintPreviewWindow.h"
#include "platform/print/PrinterList.h"
#include "platform/sync/NamedMutex.h"
#include "support/RunTool.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using testsupport::ShellQuote;

// A non-zero exit code is recorded as a failure with the command and its text, but the text is
// still returned, so the caller goes on and its own checks decide on the rest.
std::string Output(const std::string& command)
{
    const testsupport::ToolResult result = testsupport::RunTool(command);
    EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
    return result.output;
}

// Adds up the differences of the three colour channels, from 0 for equal colours to 765 between
// black and white; alpha is left out. Two greys that differ by 10 in each channel are 30 apart.
int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The save dialog asks before it replaces a file: yes.
void ReplaceWhenAsked()
{
    // Has to be armed before the call that opens the question, because that call does not return
    // until the question is answered.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
}

// Only a visible window counts, so a preview that has been closed but not yet destroyed is
// reported as nullptr.
PrintPreviewWindow* OpenPreview()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* window = qobject_cast<PrintPreviewWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Each test starts with a folder of 120 files to inspect and with the program's printer list
// replaced by the fixture's own.
class PrintCommandTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ASSERT_TRUE(app->InitInstance(0));
        TheAnchor->TaskMutex = std::make_unique<platform::sync::NamedMutex>(temp.Path(), "TaskMutex");
        // Names longer than a heading, of two lengths, enough for three pages.
        folder = temp.File("Minutes");
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 120; ++i) {
            // Even numbers give names of 43 to 45 characters, odd ones names of 17 to 19. No name
            // repeats or holds a space: the test reads one word per printed row and compares the
            // words as a set.
            const std::string name = i % 2 == 0 ? "minutes-summary-of-the-weekly-meeting-" + std::to_string(i) + ".txt"
                                                : "report-2026-" + std::to_string(i) + ".doc";
            testsupport::WriteFileOfSize(folder + "/" + name, static_cast<std::size_t>(10 + i));
            names.push_back(name);
        }
        // The call hands back the list used so far, which TearDown needs to undo the replacement.
        previousPrinters = platform::print::SetPrinterList(&printers);
    }
    void TearDown() override
    {
        // The program holds a pointer to a member of this fixture, so the earlier list has to be
        // back before the fixture is destroyed.
        platform::print::SetPrinterList(previousPrinters);
        ApplicationTest::TearDown();
    }

    std::string folder;
    std::vector<std::string> names;
    // A machine without printers: the one printer writes the PDF file the user names.
    platform::print::PdfFilePrinterList printers;
    platform::print::PrinterList* previousPrinters = nullptr;
};

// The toolbar labels stand out from the toolbar's own background, which is the style's.
void ExpectReadableToolbar(PrintPreviewWindow& window)
{
    QDir().mkpath(QStringLiteral(QDX_SCREENSHOT_DIR));
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(QDX_SCREENSHOT_DIR "/print-preview.png")));
    auto* toolbar = window.findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    // A point 3 pixels from the right edge and 2 below the top, taken as bare toolbar. It is
    // mapped to the window because the picture shows the whole window; the coordinates fit the
    // picture's pixels as long as one window unit is one pixel.
    const QPoint corner = toolbar->mapTo(&window, QPoint(toolbar->width() - 3, 2));
    const QRgb background = shot.pixel(corner);
    EXPECT_LT(Distance(background, toolbar->palette().color(QPalette::Window).rgb()), 30) << "not the style's colour";
    for (const int command : {ID_PREVIEW_PRINT, ID_PREVIEW_HELP, ID_PREVIEW_CLOSE}) {
        QWidget* button = toolbar->widgetForAction(window.Command(command));
        ASSERT_NE(button, nullptr);
        const QRect area(button->mapTo(&window, QPoint(0, 0)), button->size());
        // Counts the pixels of the button that differ from the background by more than 200. On a
        // background of 240, 240, 240 a black pixel is 720 away and counts, while a grey of 200,
        // 200, 200 is 120 away and does not.
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += Distance(shot.pixel(x, y), background) > 200;
        EXPECT_GT(ink, 20) << command;
    }
}

// The steps are nested in the order the windows open: front end, print dialog, save dialog,
// question. None of them runs until the menu command near the end is triggered, and that call
// returns when the front end's loop is over. What the checks on the file need is carried out of
// the steps in previewPages and printed.
TEST_F(PrintCommandTest, TheResultWindowsRowsPrintFromThePreviewIntoAPdfFile)
{
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, folder);
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    const std::string pdf = temp.File("printed.pdf");
    // A file already under that name makes the save dialog ask about replacing it, and its old
    // text would fail the checks by pdfinfo.
    std::ofstream(pdf) << "an older file";
    int previewPages = 0;
    // A failed ASSERT inside a step leaves only that step, not the test. The flag tells the test
    // whether the steps got as far as printing.
    bool printed = false;
    WhenPreviewShows([&](CPreviewWindow& window) {
        ASSERT_EQ(ThePreviewListView()->GetRowCount(), 120) << "the front end shows the result window's rows";
        WhenModal<CInspectionPrintDialog>([&](CInspectionPrintDialog* dialog) {
            // The dialog ends with the step, however the step ends.
            struct Closer {
                QDialog* dialog;
                // Without this an ASSERT that leaves the step early would keep the dialog's loop
                // waiting for an answer.
                ~Closer() { dialog->reject(); }
            } closer{dialog};
            EXPECT_EQ(Control<QLabel>(dialog, IDC_PRINT_PRINTER)->text().toStdString(),
                      platform::print::PdfFilePrinterName);
            auto* available = Control<QListWidget>(dialog, IDC_PRINT_AVAILABLE);
            // Every column the window shows is offered, exported before or not.
            QAbstractItemModel* shown = ThePreviewListView()->GetListWindow()->model();
            ASSERT_GE(shown->columnCount(), 1);
            for (int column = 0; column < shown->columnCount(); ++column) {
                const QString heading = shown->headerData(column, Qt::Horizontal).toString();
                EXPECT_EQ(available->findItems(heading, Qt::MatchExactly).size(), 1) << heading.toStdString();
            }
            for (QListWidgetItem* item : available->findItems("File Name", Qt::MatchExactly))
                item->setSelected(true);
            Control<QPushButton>(dialog, IDC_PRINT_ADD)->click();
            const InspectionPrint::PrintField* field = InspectionPrint::Current()->FindPrintField("File Name");
            ASSERT_NE(field, nullptr);
            // 43 characters is the length of a long name with a one-digit number, far more than
            // the 9 of the heading, so a width taken from the heading alone fails here.
            EXPECT_GE(field->ChosenWidth, 43) << "as wide as the longest name";

            Control<QPushButton>(dialog, IDC_PRINT_PREVIEW)->click();
            PrintPreviewWindow* preview = OpenPreview();
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->parentWidget(), dialog) << "above the dialog it came from";
            preview->PaintPreview();
            std::smatch title;
            const std::string text = preview->windowTitle().toStdString();
            // The captured number is the page count: a title ending in "Page 1 of 3" gives 3,
            // which is compared later with the count pdfinfo finds in the file.
            ASSERT_TRUE(std::regex_match(text, title, std::regex(R"(Print Preview: \[.*Minutes\] Page 1 of (\d+))")))
                << text;
            previewPages = std::stoi(title[1]);
            EXPECT_GT(previewPages, 1);
            ExpectReadableToolbar(*preview);

            // The scroll bar's trough below the thumb jumps to the last page position.
            QScrollBar* bar = preview->Bar(1);
            ASSERT_TRUE(bar->isEnabled());
            // The lower arrow is taken to be as high as the bar is wide, and the click lands 4
            // pixels above it. On a bar 16 wide and 400 high that is the point 8, 380, with the
            // arrow starting at 384.
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
            EXPECT_GT(bar->value(), 0);
            // The bar's value alone would not show that the preview followed, so the offset kept
            // with the print job is checked too.
            EXPECT_GT(InspectionPrint::Current()->Preview.VerticalOffset, 0);

            WhenModal<QFileDialog>([&](QFileDialog* files) {
                files->selectFile(QString::fromStdString(pdf));
                ReplaceWhenAsked();
                // QFileDialog declares accept as protected; through the base class it can be
                // called, and being virtual it still runs the file dialog's version.
                static_cast<QDialog*>(files)->accept(); // the save dialog's own checks run
            });
            QToolBar* toolbar = preview->findChild<QToolBar*>();
            QTest::mouseClick(toolbar->widgetForAction(preview->Command(ID_PREVIEW_PRINT)), Qt::LeftButton);
            printed = true;
            EXPECT_TRUE(preview->isVisible()) << "printing keeps the preview";

            preview->close();
            EXPECT_EQ(OpenPreview(), nullptr);
            EXPECT_FALSE(InspectionPrint::Current()->PreviewWindow);
        });
        window.Command(PreviewCommand::Print)->trigger();
    });
    Frame().FindAction("Tools/Inspection Preview...")->trigger();
    ASSERT_TRUE(printed);

    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
    const std::string info = Output("pdfinfo " + ShellQuote(pdf));
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))"))) << info;
    EXPECT_EQ(std::stoi(pages[1]), previewPages);
    // Every name whole, one per row.
    std::istringstream lines(Output("pdftotext -layout " + ShellQuote(pdf) + " -"));
    std::set<std::string> printedNames;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // Splitting at white space drops the indentation of the layout. Blank lines and the
        // heading, which starts with "File" and can return on later pages, are skipped. A name
        // broken over two lines would pass the check for one word but fail the comparison of the
        // sets.
        std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
        if (row.empty() || row.front() == "File")
            continue;
        EXPECT_EQ(row.size(), 1u) << line;
        printedNames.insert(row.front());
    }
    EXPECT_EQ(printedNames, std::set<std::string>(names.begin(), names.end()));
}

} // namespace
