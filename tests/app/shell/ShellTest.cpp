// The document window over an inspected folder: the grouped list, sorting, the impose check boxes,
// All Files and the keyboard split; the main frame's menus.
#include "app/AppAnchorFixture.h"

#include "app/shell/CChildFrame.h"
#include "app/views/CLeftView.h"
#include "app/shell/CMainFrame.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/commands/InspectFolder.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "app/views/ElidingHeaderStyle.h"
#include "app/views/ResultListModel.h"
#include "inspection/FolderInspection.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FileKind.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "support/AnchorKindSettings.h"

#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// FrameCommands{} holds no commands, and FindAction gives null for a path that the menus lack, so
// the null checks show which items are left out.
TEST(MainFrameTest, EmptyFrameOffersOnlyItsOwnMenu)
{
    CMainFrame main(FrameCommands{});
    main.show();
    EXPECT_NE(main.FindAction("File/Exit"), nullptr);
    EXPECT_NE(main.FindAction("Help/About Quiddex"), nullptr);
    EXPECT_EQ(main.FindAction("File/Close"), nullptr);
    EXPECT_EQ(main.FindAction("Window/Tile"), nullptr);
    // Without a command to run, the inspection is not offered at all.
    EXPECT_EQ(main.FindAction("File/Inspect/Folder..."), nullptr);
}

// Covers the refusals only: an empty path, a relative one, a missing file, a program and a folder.
TEST(OpenLocalFileTest, OpensOnlyExistingPlainFiles)
{
    EXPECT_FALSE(OpenLocalFile(""));
    EXPECT_FALSE(OpenLocalFile("relative.txt"));
    EXPECT_FALSE(OpenLocalFile("/nonexistent/file.txt"));
    EXPECT_FALSE(OpenLocalFile("/bin/sh"));
    EXPECT_FALSE(OpenLocalFile(QDir::tempPath().toStdString()));
}

// Tree/ sub/b.doc  zeta/  a.txt  big.dat, inspected, with the mails "Agenda" and "Letter" added
// under the root, shown in a document window of a main frame.
class DocumentWindowTest : public AppAnchorTest {
protected:
    // The base class supplies the tree with a.txt and sub/b.doc; an empty folder and a file of
    // 2000 bytes are added before the inspection reads it. If an ASSERT fails here, the test body
    // is skipped but TearDown still runs.
    void SetUp() override
    {
        AppAnchorTest::SetUp();
        std::filesystem::create_directories(tree + "/zeta");
        std::ofstream(tree + "/big.dat") << std::string(2000, 'x');
        anchor->Inspection.CurrentFolder = tree;
        // The inspection brings up a message box that waits for its button, so the answer is
        // arranged before it starts.
        WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
            ASSERT_TRUE(LastInspectionSucceeded);
            anchor->InspectionKind = 1;
            // Has to be set before the mails are added, since AddMail builds their attributes from
            // this template.
            PendingAttributeTemplate = inspection.GetTemplate();
            TreeNode* root = anchor->PendingResult->GetRoot();
            // The mails go in as Letter, Agenda, while the tests expect Agenda before Letter, so
            // the order they check is not simply the order of insertion.
            AddMail(*root, "Letter");
            AddMail(*root, "Agenda");
            main.show();
            child = main.OpenDocumentWindow(std::make_unique<CQuiddexDoc>());
        }
        list = child->GetListView();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The template pointer is a global that would outlast this test, so it is cleared before
        // the base class takes the rest down.
        PendingAttributeTemplate = nullptr;
        AppAnchorTest::TearDown();
    }

    // Makes a mail node with empty attributes and gives it the subject as its file name, which is
    // the text the list and the tree show. PendingAttributeTemplate must be set.
    static void AddMail(TreeNode& parent, const char* subject)
    {
        OwnedPtr<TreeNode> mail =
            CreateTreeNode(NodeKind::Mail,
                           CreateEmptyFileAttributes(FileKind::SimpleFile, PendingAttributeTemplate,
                                                     testsupport::AnchorKindSettings()));
        mail->SetPropertyFromText(FILE_NAME, subject);
        // Release gives up the ownership, and the parent holds the node from here on.
        parent.AddChild(mail.Release());
    }

    // The names in the rows' order from top to bottom. They are copied by length, so they need not
    // end in a null character.
    QStringList Names() const
    {
        QStringList names;
        for (const TreeNode* node : list->GetShownNodes())
            names << QString::fromUtf8(node->GetName().data(), static_cast<qsizetype>(node->GetName().size()));
        return names;
    }

    // Gives the column's logical index in the model, which stays the same when the user drags the
    // header, or -1 when the attribute is not shown.
    int Column(int32_t id) const
    {
        for (int column = 0; column < list->Model()->columnCount(); ++column)
            if (list->Model()->ColumnId(column) == id)
                return column;
        return -1;
    }

    void ClickHeader(int32_t id) const
    {
        QHeaderView* header = list->Table()->horizontalHeader();
        const int column = Column(id);
        // Aims at the middle of the section, away from its edges, where a press would start a
        // resize instead of a click. The viewport position already takes scrolling into account.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    void ClickCheckBox(int row) const
    {
        // visualRect answers in the viewport's coordinates, which is why the click is sent to the
        // viewport and not to the table itself.
        const QRect cell = list->Table()->visualRect(list->Model()->index(row, Column(CheckBoxColumnId)));
        QTest::mouseClick(list->Table()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    int RowOf(const QString& name) const { return static_cast<int>(Names().indexOf(name)); }

    // The name must be among the rows shown: RowOf gives -1 for a missing one, which is no valid
    // index here.
    bool Marked(const QString& name) const
    {
        return IsImposeMarked(*list->GetShownNodes()[static_cast<std::size_t>(RowOf(name))]);
    }

    CMainFrame main{FrameCommands{}};
    // SetUp fills in both pointers; the window they lead to was opened by main.
    CChildFrame* child = nullptr;
    CQuiddexView* list = nullptr;
};

// A location past a kilobyte is the title whole, as the window of a deep folder of long names.
TEST_F(AppAnchorTest, AWindowOverADeepFolderIsTitledWithItsWholeLocation)
{
    // Six levels of 201 characters each, slash included, add 1206 characters to the path, while
    // each folder name stays within the usual limit of 255 bytes.
    std::string deep = tree;
    for (int level = 0; level < 6; ++level)
        deep += "/" + std::string(200, 'f');
    std::filesystem::create_directories(deep);
    anchor->Inspection.CurrentFolder = deep;
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
    ASSERT_TRUE(LastInspectionSucceeded);
    anchor->InspectionKind = 1;
    PendingAttributeTemplate = inspection.GetTemplate();
    CMainFrame main{FrameCommands{}};
    main.show();
    const CChildFrame* child = main.OpenDocumentWindow(std::make_unique<CQuiddexDoc>());
    // This test runs on the base fixture, so it clears the global itself, and does so before the
    // check below can end it early.
    PendingAttributeTemplate = nullptr;
    ASSERT_NE(child, nullptr);
    // The title is the last folder's name, then the full path in brackets.
    EXPECT_EQ(child->windowTitle().toStdString(), std::string(200, 'f') + " [" + deep + "]");
}

TEST_F(DocumentWindowTest, SelectingAFolderListsItsFoldersThenMailsThenFiles)
{
    // The tree holds the folders and the mails, in the result's order.
    const QTreeWidgetItem* root = child->GetTreeView()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QStringList items;
    for (int i = 0; i < root->childCount(); ++i)
        items << root->child(i)->text(0);
    EXPECT_EQ(items, QStringList({"sub", "zeta", "Agenda", "Letter"}));

    // Nothing has been selected yet, so these are the rows the window opens with: the root's own
    // folders, mails and files.
    EXPECT_EQ(Names(), QStringList({"sub", "zeta", "Agenda", "Letter", "a.txt", "big.dat"}));
    EXPECT_EQ(list->FolderRows, 2);
    EXPECT_EQ(list->MailRows, 2);
    EXPECT_EQ(list->FileRows, 2);
    // The pane counts the files of the whole tree, b.doc in sub included, although only two file
    // rows are listed. The mails are not in the count.
    EXPECT_EQ(child->PaneText(2), "3 Files");

    child->GetTreeView()->setCurrentItem(root->child(0));
    EXPECT_EQ(Names(), QStringList({"b.doc"}));
    EXPECT_EQ(list->FileRows, 1);
    EXPECT_EQ(child->PaneText(2), "1 Files");
    EXPECT_EQ(child->PaneText(3), "0 Folders");
    EXPECT_EQ(child->PaneText(4), "Size 4");
}

TEST_F(DocumentWindowTest, ActivatingAFolderRowSelectsItInTheTree)
{
    // Activating the row goes by way of the tree: the folder becomes the tree's current node and
    // the list is filled with its contents.
    list->ActivateRow(RowOf("sub"));
    ASSERT_NE(child->GetTreeView()->CurrentNode, nullptr);
    EXPECT_EQ(child->GetTreeView()->CurrentNode->GetName(), "sub");
    EXPECT_EQ(Names(), QStringList({"b.doc"}));
}

TEST_F(DocumentWindowTest, SortingAColumnTwiceReversesEveryGroupInPlace)
{
    // The rows already stand in ascending order, so the first click turns them round and the
    // second restores them. Folders, mails and files are each sorted among themselves and the
    // three groups keep their places.
    ClickHeader(FILE_NAME);
    EXPECT_EQ(Names(), QStringList({"zeta", "sub", "Letter", "Agenda", "big.dat", "a.txt"}));
    ClickHeader(FILE_NAME);
    EXPECT_EQ(Names(), QStringList({"sub", "zeta", "Agenda", "Letter", "a.txt", "big.dat"}));
}

TEST_F(DocumentWindowTest, EachClickOnACheckBoxTogglesTheImposeMarkOnce)
{
    // A simulated click is a press and a release. If both toggled the mark, it would be off again
    // here.
    ClickCheckBox(RowOf("a.txt"));
    EXPECT_TRUE(Marked("a.txt"));
    EXPECT_FALSE(Marked("big.dat"));
    // The model has to report the same mark that the node carries, since the view draws the box
    // from this role.
    EXPECT_EQ(list->Model()->index(RowOf("a.txt"), Column(CheckBoxColumnId)).data(Qt::CheckStateRole), Qt::Checked);
    ClickCheckBox(RowOf("a.txt"));
    EXPECT_FALSE(Marked("a.txt"));

    // Folders and mails carry no mark.
    ClickCheckBox(RowOf("sub"));
    ClickCheckBox(RowOf("Agenda"));
    EXPECT_FALSE(Marked("sub"));
    EXPECT_FALSE(Marked("Agenda"));

    // The column's header marks every file row, then clears them all.
    ClickHeader(CheckBoxColumnId);
    EXPECT_TRUE(Marked("a.txt"));
    EXPECT_TRUE(Marked("big.dat"));
    EXPECT_FALSE(Marked("Letter"));
    ClickHeader(CheckBoxColumnId);
    EXPECT_FALSE(Marked("a.txt"));
    EXPECT_FALSE(Marked("big.dat"));
}

TEST_F(DocumentWindowTest, AllFilesListsEveryFileAndRefreshKeepsThatMode)
{
    // Files from all levels come in one list without folders or mails, and b.doc from the
    // subfolder stands before the root's own files.
    main.FindAction("View/All Files")->trigger();
    EXPECT_EQ(Names(), QStringList({"b.doc", "a.txt", "big.dat"}));
    EXPECT_TRUE(list->AllFilesMode);
    main.FindAction("View/Refresh")->trigger();
    EXPECT_EQ(Names(), QStringList({"b.doc", "a.txt", "big.dat"}));
    // Picking a folder in the tree ends the mode, and the list is back to that folder's contents.
    child->GetTreeView()->setCurrentItem(child->GetTreeView()->topLevelItem(0)->child(0));
    EXPECT_FALSE(list->AllFilesMode);
    EXPECT_EQ(Names(), QStringList({"b.doc"}));
}

TEST_F(DocumentWindowTest, SplitFollowsTheArrowKeysUntilEnterOrEscape)
{
    QSplitter& splitter = *child->GetSplitter();
    // The first size is the width of the pane to the left of the bar, the one the keys change.
    const int before = splitter.sizes()[0];
    QAction* split = main.FindAction("View/Split");
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(split->isEnabled());
    split->trigger();
    // The splitter numbers its handles by the widget they precede, and handle 0 is never shown, so
    // 1 is the bar between the two panes.
    QWidget* bar = splitter.handle(1);
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    // An arrow key moves the bar by 8 pixels, so two presses give 16. Escape below returns to the
    // width from before the split began, not just one step back.
    EXPECT_EQ(splitter.sizes()[0], before + 16);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(splitter.sizes()[0], before);

    split->trigger();
    QTest::keyClick(bar, Qt::Key_Left);
    // Return ends the split and keeps the new width, here 8 pixels less than at the start.
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(splitter.sizes()[0], before - 8);
    // Once ended, the keys no longer move it.
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(splitter.sizes()[0], before - 8);
}

TEST_F(DocumentWindowTest, HeaderDragsAndResizesReachTheCatalogue)
{
    // A reference to the document's own template, so the changes that the header makes can be read
    // from it directly.
    AttributeTemplate& catalogue = *child->GetDocument().Template;
    catalogue.AppendSelected(FILE_SIZE);
    catalogue.AppendSelected(FILE_TYPE);
    // The two attributes were appended to the template behind the list's back; the columns are
    // rebuilt to show them.
    list->BuildColumns();
    QHeaderView* header = list->Table()->horizontalHeader();
    // Walks the header from left to right as the user sees it. Dragging changes only the visual
    // position, so each one is turned into a logical index before the model is asked.
    const auto shownIds = [&] {
        std::vector<int32_t> ids;
        for (int position = 0; position < header->count(); ++position)
            ids.push_back(list->Model()->ColumnId(header->logicalIndex(position)));
        return ids;
    };
    // The same order as the template keeps it, read from its chain of selected attributes. The
    // check box column is no attribute and does not occur here.
    const auto selectedIds = [&] {
        std::vector<int32_t> ids;
        for (const AttributeTemplateNode* node = catalogue.GetSelectedHead(); node; node = node->GetNextSelected())
            ids.push_back(node->GetDefinition().GetId());
        return ids;
    };
    ASSERT_EQ(shownIds(), (std::vector<int32_t>{CheckBoxColumnId, FILE_NAME, FILE_SIZE, FILE_TYPE}));

    // moveSection takes visual positions. The check boxes are at 0, the name at 1, the size at 2
    // and the type at 3, so the type goes from 3 to 2 and changes places with the size.
    header->moveSection(header->visualIndex(Column(FILE_TYPE)), 2);
    // Lets work that the move has left in the event queue finish before the two orders are
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{FILE_NAME, FILE_TYPE, FILE_SIZE}));
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{CheckBoxColumnId, FILE_NAME, FILE_TYPE, FILE_SIZE}));

    // Size dragged to the far left: the name stays the first attribute, the check boxes the edge.
    header->moveSection(header->visualIndex(Column(FILE_SIZE)), 0);
    QApplication::processEvents();
    // The size was dropped before the check boxes but ends up right after the name: the drop is
    // carried out as far as the two fixed columns allow, and the header is put in line with the
    // template.
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{FILE_NAME, FILE_SIZE, FILE_TYPE}));
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{CheckBoxColumnId, FILE_NAME, FILE_SIZE, FILE_TYPE}));

    // Unlike a move, a resize takes the logical index, and its width is in the template without a
    // turn of the event loop.
    header->resizeSection(Column(FILE_SIZE), 123);
    EXPECT_EQ(catalogue.FindDefinition(FILE_SIZE)->GetPixelWidth(), 123);
}

TEST_F(DocumentWindowTest, AMailDocumentHasNoCheckBoxColumn)
{
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
    ASSERT_TRUE(LastInspectionSucceeded);
    // SetUp opened its window with kind 1. With 2 the next document is shown as a mail result,
    // although the same folder was inspected.
    anchor->InspectionKind = 2;
    PendingAttributeTemplate = inspection.GetTemplate();
    CChildFrame* mails = main.OpenDocumentWindow(std::make_unique<CQuiddexDoc>());
    EXPECT_EQ(mails->PaneText(0), "Outlook");
    const ResultListModel& model = *mails->GetListView()->Model();
    ASSERT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.ColumnId(0), FILE_NAME);
    // An invalid QVariant means that the cell has no check state at all, which differs from an
    // unchecked box.
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole), QVariant());
}

TEST_F(DocumentWindowTest, ListStylesSwitchTheLayoutAndMoveTheMark)
{
    struct Case {
        const char* item;
        ListStyle style;
    };
    // Details comes last, so the table is reached by a real switch from the icon layout.
    for (const Case& c : {Case{"View/List", ListStyle::List}, Case{"View/Small Icons", ListStyle::SmallIcons},
                          Case{"View/Details", ListStyle::Report}}) {
        QAction* action = main.FindAction(c.item);
        ASSERT_NE(action, nullptr) << c.item;
        action->trigger();
        EXPECT_EQ(list->GetListStyle(), c.style) << c.item;
        EXPECT_TRUE(action->isChecked()) << c.item;
        // Compares two conditions, so it also checks that the table is not the current page in the
        // other two styles.
        EXPECT_EQ(list->currentWidget() == list->Table(), c.style == ListStyle::Report) << c.item;
    }
}

// A column narrower than its header keeps the header's start and ends it in "...", also when the
// column's values are right-aligned (Qt alone cuts such a header on the left).
TEST_F(DocumentWindowTest, HeadersTooWideForTheirColumnEndInAnEllipsis)
{
    QHeaderView* header = list->Table()->horizontalHeader();
    // The eliding works only if the header really uses this style, so that is checked apart from
    // the label function below.
    ASSERT_NE(dynamic_cast<ElidingHeaderStyle*>(header->style()), nullptr);
    const QFontMetrics metrics(header->font());
    const QString text = QStringLiteral("PDF Number of Pages");
    // Half of the text's own width forces a cut whatever the font; one pixel more than the full
    // width, as below, leaves the text whole.
    const QString cut = ElidingHeaderStyle::ElidedLabel(text, metrics, metrics.horizontalAdvance(text) / 2);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("PDF"))) << cut.toStdString();
    // The ending is the single ellipsis character, not three dots.
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_EQ(ElidingHeaderStyle::ElidedLabel(text, metrics, metrics.horizontalAdvance(text) + 1), text);
}

// A mail row shows the theme's mail picture (Adwaita names it mail-read, not mail-message), never
// the plain file icon of the style.
TEST_F(DocumentWindowTest, MailRowsShowTheThemesMailIcon)
{
    const int column = Column(FILE_NAME);
    ASSERT_GE(column, 0);
    for (const char* name : {"Letter", "Agenda"}) {
        const int row = RowOf(QString::fromLatin1(name));
        ASSERT_GE(row, 0) << name;
        // An icon taken from the theme carries its theme name, while one built from the style's
        // pixmaps has none, so the name tells the two apart.
        const QIcon icon = list->Model()->index(row, column).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_TRUE(icon.name().startsWith(QStringLiteral("mail")) || icon.name() == QStringLiteral("emblem-mail"))
            << name << ": " << icon.name().toStdString();
    }
}

// Three results open: the Window menu lists them in the order they were opened with the active one
// checked, a listed window is picked from it, and Ctrl+F6 goes round them all, not between two.
TEST_F(DocumentWindowTest, TheWindowMenuListsEveryResultAndCtrlF6GoesRoundThem)
{
    // With the window that SetUp opened, these two make three.
    for (int more = 0; more < 2; ++more) {
        WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        ASSERT_TRUE(LastInspectionSucceeded);
        PendingAttributeTemplate = inspection.GetTemplate();
        main.OpenDocumentWindow(std::make_unique<CQuiddexDoc>());
    }
    auto* mdi = qobject_cast<QMdiArea*>(main.centralWidget());
    ASSERT_NE(mdi, nullptr);
    const QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    const auto listed = [&] {
        // The menu is reached through one of its fixed items: the Tile action knows the widgets it
        // was added to, and the first of them is taken.
        auto* menu = qobject_cast<QMenu*>(main.FindAction("Window/Tile")->associatedObjects().value(0));
        // Sent by hand, since the menu brings its window list up to date when it is about to open
        // and the test never opens it.
        emit menu->aboutToShow();
        std::vector<QAction*> entries;
        for (QAction* action : menu->actions())
            if (action->isCheckable())
                entries.push_back(action);
        return entries;
    };
    std::vector<QAction*> entries = listed();
    ASSERT_EQ(entries.size(), 3u);
    // The entry starts with its number, and the ampersand makes that digit its access key.
    EXPECT_TRUE(entries[2]->text().startsWith(QStringLiteral("&3 ")));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[2]->isChecked());
    entries[0]->trigger();
    EXPECT_EQ(mdi->activeSubWindow(), windows[0]);
    // Read afresh after the switch, as the update may replace the actions and leave the earlier
    // pointers dangling.
    entries = listed();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[2]->isChecked());

    for (QMdiSubWindow* window : windows)
        window->showMaximized();
    mdi->setActiveSubWindow(windows[0]);
    // A window shortcut fires only in the active window.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // From window 0 the steps lead to 1, 2 and back to 0, which is step % 3. A switch between the
    // two most recent windows would already be back at 0 on the second step.
    for (int step = 1; step <= 3; ++step) {
        QTest::keyClick(&main, Qt::Key_F6, Qt::ControlModifier);
        EXPECT_EQ(mdi->activeSubWindow(), windows[step % 3]) << step;
    }
    // With Shift the round goes backwards, so from window 0 it wraps to the last one.
    QTest::keyClick(&main, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mdi->activeSubWindow(), windows[2]);
}

} // namespace
