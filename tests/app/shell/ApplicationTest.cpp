// The program from start-up to exit: the empty frame, File > Inspect > Folder opening a document
// window over the new result, and the setup file written at exit.
#include "app/ApplicationFixture.h"
#include "app/shell/RequestedSleeps.h"

#include "app/views/CLeftView.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/views/ResultListModel.h"
#include "settings/ComInitialization.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "platform/shell/Opener.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <set>
#include <sys/stat.h>

namespace {

// Titles of the top-level menus from left to right. The mnemonic marker '&' is removed from a copy
// of the text, so the expected lists can use the plain words.
QStringList MenuTitles(const CMainFrame& frame)
{
    QStringList titles;
    for (const QAction* action : frame.menuBar()->actions())
        titles << QString(action->text()).remove(QLatin1Char('&'));
    return titles;
}

// Reads column 0 of the direct children only; deeper levels need a call of their own on the child
// item.
QStringList ItemNames(const QTreeWidgetItem* item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// Every row's value in the column of the attribute, top to bottom.
QStringList ColumnTexts(const CQuiddexView& view, int32_t id)
{
    const ResultListModel& model = *view.Model();
    // The model holds only the columns now shown, so the position is searched by id. If the id is
    // not there, the search stops at columnCount, one past the last column, and the result still
    // has one entry per row. The size of the list therefore says how many rows there are, not that
    // the column exists.
    int column = 0;
    while (column < model.columnCount() && model.ColumnId(column) != id)
        ++column;
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Stands in for the COM initialization. The top bit is set, so the value is negative as a signed
// 32-bit number, which is how a COM result reports failure.
int32_t FailingComInitializer()
{
    return static_cast<int32_t>(0x8000FFFFu);
}

} // namespace

TEST_F(ApplicationTest, StartsWithTheEmptyFrameItsMenusAndTheAnchor)
{
    ASSERT_TRUE(app->InitInstance(false));
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().windowTitle(), "Quiddex");
    EXPECT_EQ(MenuTitles(Frame()), QStringList({"File", "View", "Tools", "Help"}));
    QAction* inspect = Frame().FindAction("File/Inspect/Folder...");
    ASSERT_NE(inspect, nullptr);
    EXPECT_EQ(inspect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Close belongs to the menus of a document window, and FindAction gives null for a path the
    // current menus do not have. The inspection test below finds the same action once a document
    // is open.
    EXPECT_EQ(Frame().FindAction("File/Close"), nullptr);
    EXPECT_NE(Frame().FindAction("View/Split"), nullptr);
    EXPECT_FALSE(Frame().FindAction("View/Details")->isEnabled());
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());
    QStringList panes;
    // The labels come in the order in which they were added to the status bar, so the comparison
    // fixes their order as well as their texts.
    for (const QLabel* label : Frame().statusBar()->findChildren<QLabel*>())
        panes << label->text();
    EXPECT_EQ(panes, QStringList({"CAP", "NUM", "SCRL"}));

    ASSERT_NE(TheAnchor, nullptr);
    EXPECT_FALSE(TheAnchor->Inspection.InspectHomeFolder);
    EXPECT_EQ(TheAnchor->Folders.SetupFilePath, temp.File("Setup.isf"));
}

namespace {

// A splash counts only while it is visible: one that is hidden but not yet deleted is still among
// the top-level widgets and must not be taken for a standing one.
bool SplashIsUp()
{
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<const QSplashScreen*>(widget) != nullptr && widget->isVisible())
            return true;
    return false;
}

} // namespace

// The start used to sleep for a second and a half under its splash before doing anything: now the
// splash stays up while the start runs and goes as the main frame shows, or before a box.
TEST_F(ApplicationTest, TheSplashStaysUpWhileTheStartRunsAndGoesWithTheMainFrame)
{
    bool upDuringStart = false;
    // Replaces the fixture's program by one with its own Anchor maker. The maker is called in the
    // middle of InitInstance, which makes it the place to look at the screen while the start is
    // still running.
    app = std::make_unique<CQuiddexApp>([&](const std::string& setupFile) {
        upDuringStart = SplashIsUp();
        return MakeAnchor(setupFile);
    });
    ASSERT_TRUE(app->InitInstance(true));
    EXPECT_TRUE(upDuringStart);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_FALSE(SplashIsUp());
}

// The start used to sleep for a second and a half under its splash, which made a built program
// take 1.6 s to its main window: now it asks for no sleep but the splash's short waits for the
// main frame to be drawn (10 ms each, a few at most).
TEST_F(ApplicationTest, TheStartReachesTheMainFrameWithoutSleeping)
{
    // Must be made before InitInstance so that it covers the whole start. The limits below are on
    // the sleep asked for, not on measured time, so a slow machine does not fail the test. With
    // waits of 10 ms, a total under 250 ms leaves room for at most 24 of them.
    const RequestedSleeps sleeps;
    ASSERT_TRUE(app->InitInstance(true));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_FALSE(SplashIsUp());
    EXPECT_LE(sleeps.Longest(), std::chrono::milliseconds(10));
    EXPECT_LT(sleeps.Total(), std::chrono::milliseconds(250));
}

TEST_F(ApplicationTest, ABoxOfTheStartIsNotHiddenUnderTheSplash)
{
    const ComInitializer previous = SetComInitializer(&FailingComInitializer);
    // Starts as true, so the test also fails if no box came up and the callback never ran.
    bool upUnderBox = true;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        upUnderBox = SplashIsUp();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(app->InitInstance(true));
    // The initializer is replaced for the whole process, so the previous one is put back as soon
    // as the start has returned and before any check, or later tests would fail to start.
    SetComInitializer(previous);
    EXPECT_FALSE(upUnderBox);
}

// A failure at this step must leave nothing half made: InitInstance returns false after the box,
// and neither a main frame nor a global Anchor exists afterwards.
TEST_F(ApplicationTest, FailingObjectServicesEndTheStartWithTheirBox)
{
    const ComInitializer previous = SetComInitializer(&FailingComInitializer);
    QString text;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(app->InitInstance(false));
    SetComInitializer(previous);
    EXPECT_EQ(text, "OLE initialization failed.  Make sure that the OLE libraries are the correct version.");
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(TheAnchor, nullptr);
}

// A pipe named as the setup file would hold the start for good: the program starts at once, tells
// the user in one box owned by its frame, and the exit leaves the pipe where it was.
TEST_F(ApplicationTest, ASetupFileThatCannotBeReadIsToldInOneBoxAtTheStartAndKept)
{
    const std::string setup = temp.File("Setup.isf");
    ASSERT_EQ(::mkfifo(setup.c_str(), 0600), 0);
    // Each run of the callback adds an entry, so the comparison with a list of one text fails both
    // when no box was handled and when two were.
    QStringList texts;
    QWidget* owner = nullptr;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        texts << box->windowTitle() + ": " + box->text();
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(app->InitInstance(0));
    EXPECT_EQ(texts,
              QStringList({QString::fromStdString(
                  "Quiddex: The setup file " + setup
                  + " could not be read: it is not a regular file.\nIt is kept as it is and is not written over:"
                    " the settings of this run start from their defaults and are not saved.")}));
    EXPECT_EQ(owner, app->MainFrame());
    // Destroying the program here finishes its exit before the file type is read. Had the exit
    // written the setup file over the pipe by replacing it, the path would now name a regular
    // file.
    app.reset();
    EXPECT_EQ(std::filesystem::status(setup).type(), std::filesystem::file_type::fifo);
}

TEST_F(ApplicationTest, InspectingAFolderOpensADocumentWindowOverTheResult)
{
    ASSERT_TRUE(app->InitInstance(false));
    // InspectThrough is given the action that starts the inspection and the folder to inspect, and
    // returns the text shown at its end. The command is passed as a callable so that the menu and
    // the keyboard can share the same steps.
    const QString summary = InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, tree);
    EXPECT_TRUE(summary.startsWith("Inspection Summary:")) << summary.toStdString();

    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_NE(child, nullptr);
    // The finished result passes through PendingResult on its way to the document window. Once the
    // window is open the slot must be empty again, or the same result could be taken a second
    // time.
    EXPECT_EQ(TheAnchor->PendingResult.Get(), nullptr);
    EXPECT_EQ(child->GetDocument().InspectionKind, 1);
    EXPECT_EQ(child->windowTitle().toStdString(), "Tree [" + tree + "]");
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Quiddex - Tree [" + tree + "]");
    EXPECT_EQ(MenuTitles(Frame()), QStringList({"File", "View", "Data", "Publish", "Tools", "Window", "Help"}));
    EXPECT_NE(Frame().FindAction("File/Close"), nullptr);
    EXPECT_TRUE(Frame().FindAction("View/Details")->isChecked());

    EXPECT_EQ(child->PaneText(0), "File System");
    EXPECT_EQ(child->PaneText(1), "Inspection View");
    EXPECT_EQ(child->PaneText(2), "4 Files");
    // The root itself is not counted: the three are alpha, beta and alpha's subfolder inner.
    EXPECT_EQ(child->PaneText(3), "3 Folders");
    // The sum runs over the whole tree, not just the rows of the list. The three files in the root
    // have 1234567 + 50 + 999 = 1235616 bytes, and the remaining 5 belong to the fourth file,
    // which lies below alpha.
    EXPECT_EQ(child->PaneText(4), "Size 1235621");

    // The tree holds the containers only; a folder without subfolders has nothing to expand.
    const QTreeWidget& treeView = *child->GetTreeView();
    ASSERT_EQ(treeView.topLevelItemCount(), 1);
    const QTreeWidgetItem* root = treeView.topLevelItem(0);
    EXPECT_EQ(root->text(0), "Tree");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(ItemNames(root), QStringList({"alpha", "beta"}));
    EXPECT_EQ(ItemNames(root->child(0)), QStringList({"inner"}));
    EXPECT_EQ(root->child(1)->childCount(), 0);
    // The root is also the current item, which is why the list checked next shows the root's
    // children.
    EXPECT_EQ(treeView.currentItem(), root);

    // The list shows the root's children: folders first, then files; sizes with separators.
    CQuiddexView& list = *child->GetListView();
    EXPECT_EQ(ColumnTexts(list, CheckBoxColumnId).size(), 5);
    // Adding the attribute to the document's template does not change the list by itself.
    // BuildColumns has to follow, or the search for the size column would run past the last one.
    child->GetDocument().Template->AppendSelected(FILE_SIZE);
    list.BuildColumns();
    EXPECT_EQ(list.FolderRows, 2);
    EXPECT_EQ(list.FileRows, 3);
    EXPECT_EQ(ColumnTexts(list, FILE_NAME), QStringList({"alpha", "beta", "big.bin", "middle.doc", "small.txt"}));
    const QStringList sizes = ColumnTexts(list, FILE_SIZE);
    ASSERT_EQ(sizes.size(), 5);
    // The first two rows are the folders alpha and beta, so mid(2) leaves the sizes of the files.
    // They follow the order of the names: big.bin, middle.doc, small.txt.
    EXPECT_EQ(sizes.mid(2), QStringList({"1,234,567", "50", "999"}));
}

TEST_F(ApplicationTest, TheKeyInspectsAgainFromADocumentWindow)
{
    ASSERT_TRUE(app->InitInstance(false));
    InspectTree();
    // Qt triggers a window's shortcuts only while that window is active, so the key press has to
    // wait until the activation has really happened.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    InspectThrough(
        [this] { QTest::keyClick(Frame().ActiveChild()->GetListView()->Table(), Qt::Key_N, Qt::ControlModifier); },
        tree + "/alpha");
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    CChildFrame* second = Frame().ActiveChild();
    EXPECT_EQ(second->windowTitle().toStdString(), "alpha [" + tree + "/alpha]");
    EXPECT_EQ(second->PaneText(2), "1 Files");
    // Each inspection has its own number, kept by every node it made.
    const InspectionResult& first =
        *qobject_cast<CChildFrame*>(Frame().MdiArea()->subWindowList()[0]->widget())->GetDocument().GetResult();
    const InspectionResult& next = *second->GetDocument().GetResult();
    EXPECT_EQ(next.GetInspectionId(), first.GetInspectionId() + 1);
    // GetProperty gives an untyped pointer, so the reader has to know the type stored under the
    // id; for INSPECTION_ID it is a 32-bit integer.
    EXPECT_EQ(*static_cast<const int32_t*>(next.GetRoot()->GetFirstChild()->GetProperty(INSPECTION_ID)),
              next.GetInspectionId());
}

TEST_F(ApplicationTest, ClosingEveryWindowAndExitingWritesTheSetupFile)
{
    ASSERT_TRUE(app->InitInstance(false));
    InspectTree();
    // The inspection wrote the setup file; exit must write it again with what changed since.
    std::filesystem::remove(temp.File("Setup.isf"));
    // Changed only after the inspection. Together with the removed file this makes the check at
    // the end meaningful: a 1 read back can only have been written by the exit.
    TheAnchor->Inspection.TraversalMode = 1;
    Frame().FindAction("Window/Close All")->trigger();
    // Lets Qt handle the events posted while the windows closed before the window list, the menus
    // and the caption are read.
    QApplication::processEvents();
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(MenuTitles(Frame()), QStringList({"File", "View", "Tools", "Help"}));
    EXPECT_EQ(Frame().windowTitle(), "Quiddex");
    Frame().FindAction("File/Exit")->trigger();
    EXPECT_FALSE(Frame().isVisible());
    // Called by hand because the test does not run the program's main loop. The Exit command has
    // only hidden the frame so far; this call ends the Anchor, after which TheAnchor is null and
    // the setup file can be read by a new one.
    app->ExitInstance();
    EXPECT_EQ(TheAnchor, nullptr);

    ASSERT_TRUE(std::filesystem::exists(temp.File("Setup.isf")));
    const std::unique_ptr<Anchor> reread = MakeAnchor("Setup.isf");
    EXPECT_EQ(reread->Inspection.TraversalMode, 1);
}

TEST_F(ApplicationTest, AFileGivenAsTheFolderIsRefusedAndNeverBecomesTheRootFolder)
{
    ASSERT_TRUE(app->InitInstance(false));
    // Copied before the attempt, as the same value is compared twice: with the current folder of
    // the running program and with the root folder read back from the setup file after the exit.
    const std::string root = TheAnchor->Folders.RootFolder;
    const QString shown =
        InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, tree + "/small.txt");
    EXPECT_EQ(shown, "\n\tInvalid path or folder name");
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(TheAnchor->Inspection.CurrentFolder, root);
    Frame().FindAction("File/Exit")->trigger();
    app->ExitInstance();
    // A new Anchor over the file written at exit shows that the refused path was not saved either,
    // so the next start would not pick it up.
    EXPECT_EQ(MakeAnchor("Setup.isf")->Folders.RootFolder, root);
}

TEST_F(ApplicationTest, TheCaptionNamesTheActiveDocumentOnceMaximisedOrNot)
{
    ASSERT_TRUE(app->InitInstance(false));
    InspectTree();
    const QString title = QString::fromStdString("Tree [" + tree + "]");
    EXPECT_EQ(Frame().windowTitle(), "Quiddex - " + title);
    QMdiSubWindow* window = Frame().MdiArea()->activeSubWindow();
    window->showMaximized();
    QApplication::processEvents();
    // Qt can add the title of a maximised subwindow to the caption of its main window. As the
    // program puts the document's name there itself, the name is counted: 2 would mean that both
    // had added it.
    EXPECT_EQ(Frame().windowTitle().count(title), 1) << Frame().windowTitle().toStdString();
    EXPECT_TRUE(Frame().windowTitle().startsWith("Quiddex - ")) << Frame().windowTitle().toStdString();
    // A second window opens maximised too and takes the caption over.
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, tree + "/alpha");
    QApplication::processEvents();
    const QString second = QString::fromStdString("alpha [" + tree + "/alpha]");
    EXPECT_EQ(Frame().windowTitle().count(second), 1) << Frame().windowTitle().toStdString();
    EXPECT_EQ(Frame().windowTitle().count(title), 0) << Frame().windowTitle().toStdString();
    Frame().MdiArea()->activeSubWindow()->showNormal();
    QApplication::processEvents();
    // Back at normal size the whole caption is compared, so nothing added while the window was
    // maximised may remain.
    EXPECT_EQ(Frame().windowTitle(), "Quiddex - " + second);
    Frame().FindAction("Window/Close All")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Frame().windowTitle(), "Quiddex");
}

TEST_F(ApplicationTest, ScreenshotOfTheMainWindowWithOneInspectedFolder)
{
    ASSERT_TRUE(app->InitInstance(false));
    InspectTree();
    Frame().MdiArea()->activeSubWindow()->showMaximized();
    QApplication::processEvents();
    const QImage shot = Frame().grab().toImage();
    const QString folder = QStringLiteral(QDX_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/main-window.png");
    // An older picture is removed first, so the checks below cannot pass on a file left by an
    // earlier run.
    QFile::remove(file);
    ASSERT_TRUE(shot.save(file));

    // Read back from the disk rather than taken from memory, so the written file itself is
    // checked.
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    // Holds at a device pixel ratio of 1, since grab() gives device pixels while size() counts
    // logical ones.
    EXPECT_EQ(written.size(), Frame().size());
    std::set<QRgb> colours;
    // Every third pixel in both directions is enough to tell a drawn window from a blank one: an
    // area of one colour would give a set of size 1, far from the more than 8 asked for.
    for (int y = 0; y < written.height(); y += 3)
        for (int x = 0; x < written.width(); x += 3)
            colours.insert(written.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

TEST_F(ApplicationTest, HelpOpensTheInstalledHelpPageWithTheDesktop)
{
    auto recorder = std::make_unique<platform::shell::RecordingOpener>();
    // The plain pointer is taken before ownership moves to InstallOpener and can be used only
    // while the recorder stays installed.
    const platform::shell::RecordingOpener* opened = recorder.get();
    auto previous = platform::shell::InstallOpener(std::move(recorder));
    ASSERT_TRUE(app->InitInstance(false));
    Frame().FindAction("Help/Quiddex Help")->trigger();
    // The paths are copied out before the previous opener goes back in, because the recorder may
    // not outlive that exchange.
    const std::vector<std::string> paths = opened->Opened();
    platform::shell::InstallOpener(std::move(previous));
    EXPECT_EQ(paths, std::vector<std::string>{temp.File("Home") + "/Help/Quiddex.html"});
    // The program's own layout carries that page.
    EXPECT_TRUE(std::filesystem::exists(std::string(QDX_APP_DIR) + "/Home/Help/Quiddex.html"));
}

TEST_F(ApplicationTest, WordExportIsOnTheDocumentMenuAndAsksForItsOptions)
{
    ASSERT_TRUE(app->InitInstance(false));
    EXPECT_EQ(Frame().FindAction("File/Export/Word..."), nullptr); // no document yet
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, tree);
    // Looked up again after the inspection, because opening the document brought in another set of
    // menus.
    QAction* word = Frame().FindAction("File/Export/Word...");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->objectName(), "9004");
    QString title;
    WhenModalShows([&](QWidget* dialog) {
        title = dialog->windowTitle();
        // Rejecting ends the modal dialog without an export, so trigger() can return and the title
        // be compared.
        static_cast<QDialog*>(dialog)->reject();
    });
    word->trigger();
    EXPECT_EQ(title, "Export To Word");
}
