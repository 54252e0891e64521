// File > Import... and Ctrl+O, offscreen: a workbook written by openpyxl from the empty frame and
// an XML document the export wrote from a document window, each through the file dialog into a
// new document window of its inspection kind.
#include "app/ApplicationFixture.h"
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
#include <QMdiArea>
#include <QProgressBar>
#include <QTimer>
#include <QTableView>
#include <QTest>

#include <cstdlib>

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
    platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
    const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
        + QDX_MERROWBIND + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                               temp.File("Home/Export/ExportFieldMaster_XML.txt"),
                               std::filesystem::copy_options::skip_existing);
    TheAnchor->XmlExport.XmlFile = temp.File("Work/tree.xml");
    TheAnchor->XmlExport.BrowserIsVersion6 = true;
    {
        const CQuiddexDoc& document = ActiveDocument();
        XmlExporter exporter(ExportDocument{1, document.Template.Get(), document.GetResult(), nullptr},
                             TheExportSettings());
        ASSERT_TRUE(exporter.Run(nullptr, "help"));
    }
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    const auto boxes = ImportThrough(
        [&] { QTest::keyClick(Frame().ActiveChild()->GetListView()->Table(), Qt::Key_O, Qt::ControlModifier); },
        *TheAnchor->XmlExport.XmlFile);
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(boxes, std::vector<std::string>{"Import Completed Successfully From " + *TheAnchor->XmlExport.XmlFile});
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

// The turn a built program keeps to; the sanitized build runs the same code two to three times
// slower, so its turns are allowed three times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 QuarterSecondTurn = 3 * 250;
#else
constexpr qint64 QuarterSecondTurn = 250;
#endif

// A workbook of 50,601 rows imports beside the event loop: a timer on the GUI thread sees it turn
// at least every quarter second, and the progress strip's text moves on while the import runs
// (the summing up of the rebuilt tree at its end beats too).
TEST_F(ImportCommandTest, ALargeWorkbookImportsWhileTheWindowKeepsTurning)
{
    const std::string workbook = MakeLargeWorkbook(500);
    QElapsedTimer clock;
    qint64 lastTurn = -1;
    qint64 longestGap = 0;
    QString beforeGap;
    QString afterGap;
    QStringList texts;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QString now;
        for (const QWidget* top : QApplication::topLevelWidgets())
            for (QProgressBar* bar : top->findChildren<QProgressBar*>())
                now = top->windowTitle() + ": " + bar->text();
        if (!now.isEmpty() && (texts.isEmpty() || texts.back() != now))
            texts.push_back(now);
        if (texts.isEmpty())
            return; // the import has not begun
        const qint64 at = clock.elapsed();
        if (lastTurn >= 0 && at - lastTurn > longestGap) {
            longestGap = at - lastTurn;
            beforeGap = texts.size() > 1 ? texts[texts.size() - 2] : QString();
            afterGap = now;
        }
        lastTurn = at;
    });
    clock.start();
    watch.start(10);
    const auto boxes = ImportThrough([&] { Frame().FindAction("File/Import...")->trigger(); }, workbook);
    watch.stop();
    EXPECT_EQ(boxes, std::vector<std::string>{"Import Completed Successfully from " + workbook});
    EXPECT_GT(texts.size(), 3);
    EXPECT_LE(longestGap, QuarterSecondTurn) << (beforeGap + " -> " + afterGap).toStdString();
}
