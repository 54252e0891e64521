// File > Import... and Ctrl+O, offscreen: a workbook written by openpyxl from the empty frame and
// an XML document the export wrote from a document window, each through the file dialog into a
// new document window of its inspection kind.
#include "support/WindowTurn.h"
#include "app/ApplicationFixture.h"
#include "app/boxes/CProgressDialog.h"
#include "app/boxes/CProgressStrip.h"
#include "export/frame/ExportCommandFrame.h"

#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/commands/ImportCommand.h"
#include "export/frame/ExportDocument.h"
#include "export/xml/XmlExporter.h"
#include "model/results/InspectionResult.h"
#include "platform/registry/RegistryFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QTimer>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

class ImportCommandTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ASSERT_TRUE(app->InitInstance(0));
    }
    void TearDown() override
    {
        platform::registry::SetRegistryFilePath("");
        ApplicationTest::TearDown();
    }

    // Runs the trigger with `file` chosen in the import dialog and its one box closed; gives the
    // box's text.
    std::vector<std::string> ImportThrough(const std::function<void()>& trigger, const std::string& file)
    {
        std::vector<std::string> boxes;
        WhenModal<QFileDialog>([this, file, &boxes](QFileDialog* chooser) {
            EXPECT_EQ(chooser->windowTitle().toStdString(), "Select Excel/XML File to Import");
            EXPECT_EQ(chooser->nameFilters(), QStringList({"Excel Files (*.xlsx)", "XML Files (*.xml)"}));
            const std::filesystem::path chosen(file);
            chooser->setDirectory(QString::fromStdString(chosen.parent_path().string()));
            chooser->selectFile(QString::fromStdString(chosen.filename().string()));
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
            CloseBoxes(boxes, 1);
        });
        trigger();
        return boxes;
    }

    // Closes the next `count` message boxes, noting their texts.
    static void CloseBoxes(std::vector<std::string>& boxes, int count)
    {
        if (count == 0)
            return;
        WhenModal<QMessageBox>([&boxes, count](QMessageBox* box) {
            boxes.push_back(box->text().toStdString());
            CloseBoxes(boxes, count - 1);
            box->button(QMessageBox::Ok)->click();
        });
    }

    std::string MakeWorkbooks() const
    {
        const std::string folder = temp.File("Workbooks");
        const std::string command = "/usr/bin/python3 '" + std::string(QDX_IMPORT_WORKBOOKS) + "' '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return folder + "/";
    }

    // A workbook laid out as the export lays it out: `folders` folders of a hundred files each.
    std::string MakeLargeWorkbook(int folders) const
    {
        const std::string path = temp.File("large.xlsx");
        const std::filesystem::path script(QDX_IMPORT_WORKBOOKS);
        const std::string command =
            "/usr/bin/python3 -c \"import sys; sys.path.insert(0, sys.argv[1]); import make_import_workbooks as m; "
            "rows = [['data', None, None, 'FLD', '/data', '0', '0', 4]]\n"
            "for k in range(int(sys.argv[3])):\n"
            "    rows.append(['d%d' % k, None, None, 'FLD', '/data/d%d' % k, '0.%d' % k, '0', 4])\n"
            "    rows += [['f%d.txt' % j, j, None, 'txt', '/data/d%d/f%d.txt' % (k, j), '0.%d.%d' % (k, j), '0', 4] "
            "for j in range(100)]\n"
            "m.workbook(sys.argv[2], data=rows)\" '"
            + script.parent_path().string() + "' '" + path + "' " + std::to_string(folders);
        EXPECT_EQ(std::system(command.c_str()), 0);
        return path;
    }

    const CQuiddexDoc& ActiveDocument() const { return Frame().ActiveChild()->GetDocument(); }

    // The active document exported to XML as the menu command does, the export library
    // registered; gives the document's path.
    std::string ExportActiveDocumentToXml()
    {
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
            + QDX_MERROWBIND + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   temp.File("Home/Export/ExportFieldMaster_XML.txt"),
                                   std::filesystem::copy_options::skip_existing);
        TheAnchor->XmlExport.XmlFile = temp.File("Work/tree.xml");
        TheAnchor->XmlExport.BrowserIsVersion6 = true;
        const CQuiddexDoc& document = ActiveDocument();
        XmlExporter exporter(ExportDocument{1, document.Template.Get(), document.GetResult(), nullptr},
                             TheExportSettings());
        EXPECT_TRUE(exporter.Run(nullptr, "help"));
        return *TheAnchor->XmlExport.XmlFile;
    }
};

} // namespace

TEST_F(ImportCommandTest, CtrlOInTheEmptyFrameOpensAWorkbookAndTheMenuRefusesAnAppendedOne)
{
    const std::string workbooks = MakeWorkbooks();
    QAction* import = Frame().FindAction("File/Import...");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    const auto boxes =
        ImportThrough([&] { QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier); }, workbooks + "good.xlsx");
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(boxes, std::vector<std::string>{"Import Completed Successfully from " + workbooks + "good.xlsx"});
    EXPECT_EQ(ActiveDocument().InspectionKind, 1);
    EXPECT_EQ(ActiveDocument().GetResult()->GetOrigin(), ResultOrigin::ExcelImport);
    EXPECT_EQ(ActiveDocument().GetResult()->GetRoot()->GetName(), "data");
    EXPECT_FALSE(TheAnchor->PendingResult);

    // A refused workbook opens nothing and says why.
    const auto refused = ImportThrough([&] { import->trigger(); }, workbooks + "appended.xlsx");
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("contains appended data"), std::string::npos) << refused[0];
}

TEST_F(ImportCommandTest, CtrlOInADocumentWindowOpensAnXmlDocumentInItsOwnWindow)
{
    InspectTree();
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    const std::string xml = ExportActiveDocumentToXml();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    const auto boxes = ImportThrough(
        [&] { QTest::keyClick(Frame().ActiveChild()->GetListView()->Table(), Qt::Key_O, Qt::ControlModifier); }, xml);
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(boxes, std::vector<std::string>{"Import Completed Successfully From " + xml});
    EXPECT_EQ(ActiveDocument().InspectionKind, 1);
    EXPECT_EQ(ActiveDocument().GetResult()->GetOrigin(), ResultOrigin::XmlImport);
}

TEST(ImportFileKind, TheExtensionDecidesTheImport)
{
    EXPECT_EQ(ImportFileKind("/data/a.xlsx"), 1);
    EXPECT_EQ(ImportFileKind("/data/A.XLSX"), 1);
    EXPECT_EQ(ImportFileKind("/data/a.xml"), 2);
    EXPECT_EQ(ImportFileKind("/data/a.xls"), 0);
    EXPECT_EQ(ImportFileKind("/data.xml/a"), 0);
}

TEST_F(ImportCommandTest, NoExportTakesAnImportedResult)
{
    const std::string workbooks = MakeWorkbooks();
    ImportThrough([&] { Frame().FindAction("File/Import...")->trigger(); }, workbooks + "good.xlsx");
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    ASSERT_TRUE(ActiveDocument().GetResult()->IsImported());
    for (const char* name : {"Access", "Excel", "Word", "XML"}) {
        QAction* action = Frame().FindAction(QString::fromStdString("File/Export/" + std::string(name) + "..."));
        ASSERT_NE(action, nullptr) << name;
        // Whatever comes up first is noted and closed: it must be the refusal, never the options.
        std::string shown;
        WhenModalShows([&shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            shown = box != nullptr ? box->text().toStdString() : modal->metaObject()->className();
            if (box != nullptr)
                box->buttons().front()->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        action->trigger();
        EXPECT_EQ(shown,
                  "Export to " + std::string(name)
                      + " is Currently not supported with Import. Please inspect before export.");
    }
}

namespace {

using testsupport::QuarterSecondTurn;

// Watches from a timer on the GUI thread while an import runs: how long the event loop went
// without a turn, and how long a progress window stood with the same text (its title, lines and
// bar), from the first progress window on.
class ProgressWatch {
public:
    ProgressWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        clock_.start();
        timer_.start(10);
    }
    ~ProgressWatch() { timer_.stop(); }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // The progress texts seen, each change once.
    const QStringList& Texts() const { return texts_; }
    // Whether any text was seen that holds `part`.
    bool Saw(const QString& part) const
    {
        return std::any_of(texts_.begin(), texts_.end(), [&](const QString& text) { return text.contains(part); });
    }
    // Whether a window captioned so showed its bar between its bottom and its top.
    bool SawBarBetween(const QString& caption) const
    {
        return std::any_of(texts_.begin(), texts_.end(), [&](const QString& text) {
            if (!text.startsWith(caption + " | "))
                return false;
            const int percent = text.mid(caption.size() + 3).section('%', 0, 0).toInt();
            return percent > 0 && percent < 100;
        });
    }
    qint64 LongestTurn() const { return longestTurn_; }
    qint64 LongestStill() const { return longestStill_; }
    std::string StillAt() const { return stillAt_.toStdString(); }

private:
    static QString ProgressText()
    {
        QString now;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()
                || (qobject_cast<CProgressStrip*>(top) == nullptr && qobject_cast<CProgressDialog*>(top) == nullptr))
                continue;
            now += top->windowTitle();
            for (const QLabel* label : top->findChildren<QLabel*>())
                now += " | " + label->text();
            for (const QProgressBar* bar : top->findChildren<QProgressBar*>())
                now += " | " + bar->text();
        }
        return now;
    }

    void Look()
    {
        const QString now = ProgressText();
        const qint64 at = clock_.elapsed();
        if (!now.isEmpty() && (texts_.isEmpty() || texts_.back() != now)) {
            texts_.push_back(now);
            changedAt_ = at;
        }
        if (texts_.isEmpty())
            return; // the import has not begun
        if (lastTurn_ >= 0)
            longestTurn_ = std::max(longestTurn_, at - lastTurn_);
        lastTurn_ = at;
        // A box after the progress windows closed keeps its text as long as it is open.
        if (now.isEmpty()) {
            changedAt_ = -1;
        } else if (changedAt_ >= 0 && at - changedAt_ > longestStill_) {
            longestStill_ = at - changedAt_;
            stillAt_ = now;
        }
    }

    QTimer timer_;
    QElapsedTimer clock_;
    QStringList texts_;
    qint64 lastTurn_ = -1;
    qint64 changedAt_ = -1;
    qint64 longestTurn_ = 0;
    qint64 longestStill_ = 0;
    QString stillAt_;
};

} // namespace

// A workbook of 50,601 rows imports beside the event loop: a timer on the GUI thread sees it turn
// at least every quarter second, and the progress strip's text moves on as often while the
// workbook is opened, its rows are read and the rebuilt tree is summed up; the bar moves while
// the sheets are read.
TEST_F(ImportCommandTest, ALargeWorkbookImportsWhileTheWindowKeepsTurning)
{
    const std::string workbook = MakeLargeWorkbook(500);
    ProgressWatch watch;
    const auto boxes = ImportThrough([&] { Frame().FindAction("File/Import...")->trigger(); }, workbook);
    EXPECT_EQ(boxes, std::vector<std::string>{"Import Completed Successfully from " + workbook});
    EXPECT_GT(watch.Texts().size(), 3);
    EXPECT_LE(watch.LongestTurn(), QuarterSecondTurn);
    EXPECT_LE(watch.LongestStill(), QuarterSecondTurn) << watch.StillAt();
    EXPECT_TRUE(watch.SawBarBetween("Checking validity of the Excel Sheet")) << watch.Texts().join("\n").toStdString();
    EXPECT_TRUE(watch.Saw("Importing data from Excel Sheet")) << watch.Texts().join("\n").toStdString();
}

// An XML document of 20,000 files imports beside the event loop: while the export library
// converts it, while the records it made are read and while the tree is summed up, the loop turns
// at least every quarter second and the progress box's text (its count of beats in the title)
// moves on as often.
TEST_F(ImportCommandTest, ALargeXmlDocumentImportsWhileTheWindowKeepsTurning)
{
    const std::string large = temp.File("Large");
    for (int folder = 0; folder < 80; ++folder) {
        const std::string path = large + "/folder " + std::to_string(folder);
        std::filesystem::create_directories(path);
        for (int file = 0; file < 250; ++file)
            std::ofstream(path + "/file " + std::to_string(file) + ".txt");
    }
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, large);
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    const std::string xml = ExportActiveDocumentToXml();
    ProgressWatch watch;
    const auto boxes = ImportThrough([&] { Frame().FindAction("File/Import...")->trigger(); }, xml);
    EXPECT_EQ(boxes, std::vector<std::string>{"Import Completed Successfully From " + xml});
    EXPECT_LE(watch.LongestTurn(), QuarterSecondTurn);
    EXPECT_LE(watch.LongestStill(), QuarterSecondTurn) << watch.StillAt();
    // The records' own texts come too fast here to be seen; LargeImportTest reads them.
    EXPECT_TRUE(watch.Saw("Import From XML Progress Information")) << watch.Texts().join("\n").toStdString();
}
