/*
 * Runs the main window: an MDI area of document windows, two sets of menus and the actions behind
 * them. The constructor makes the actions first, then the menus that share them, and then shows a
 * set; that order is needed. From then on ShowMenuFor swaps the sets as the active document window
 * changes and brings caption, enabled states and check marks into line. Actions on a document look
 * up ActiveChild() when they fire, while larger commands go to the callbacks in FrameCommands.
 * OpenDocumentWindow connects each new window's title, state and destruction back to the frame.
 */
#include "app/shell/CMainFrame.h"
#include "app/commands/ImposeCommand.h"

#include "ResourceIds.h"
#include "app/frontend/PreviewCommandIds.h"
#include "app/documents/AppServices.h"
#include "app/shell/CChildFrame.h"
#include "app/views/CLeftView.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/views/MenuPath.h"
#include "app/shell/MemoryGiveBack.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>

// Plain pointers that own nothing: the Qt parents delete the actions and menus. After BuildActions
// a null action means that no callback was supplied for it, and BuildMenus has to leave it out.
struct CMainFrame::Menus {
    QAction* inspectFolder = nullptr;
    QAction* exportWord = nullptr;
    QAction* exportExcel = nullptr;
    QAction* inspectOutlook = nullptr;
    QAction* import = nullptr;
    QAction* close = nullptr;
    QAction* exportXml = nullptr;
    QAction* exportAccess = nullptr;
    QAction* exit = nullptr;
    QAction* statusBar = nullptr;
    QAction* split = nullptr;
    QAction* smallIcons = nullptr;
    QAction* list = nullptr;
    QAction* details = nullptr;
    QAction* attributes = nullptr;
    QAction* allFiles = nullptr;
    QAction* refresh = nullptr;
    QAction* search = nullptr;
    QAction* filter = nullptr;
    QAction* group = nullptr;
    QAction* reFolder = nullptr;
    QAction* impose = nullptr;
    QAction* tile = nullptr;
    QAction* cascade = nullptr;
    QAction* windowClose = nullptr;
    QAction* closeAll = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;
    QAction* publishFolderStructure = nullptr;
    QAction* createFolderStructure = nullptr;
    QAction* inspectionPreview = nullptr;
    std::vector<QAction*> options; // Tools > Options
    QMenu* window = nullptr;       // Window, whose list of document windows is made as it opens
    // What FillWindowList added last time, its separator included, so that it can take out just
    // those and leave the fixed entries.
    std::vector<QAction*> windowList;
    // Menu 128 (no document window) and menu 139 (the document menu).
    std::vector<QMenu*> emptyFrame;
    // The order is that of the menu bar, and BuildMenus relies on it when it inserts a menu by
    // position.
    std::vector<QMenu*> document;
};

CMainFrame::CMainFrame(FrameCommands commands, QWidget* parent)
    : QMainWindow(parent), commands_(std::move(commands)), mdi_(new QMdiArea(this)), menus_(std::make_unique<Menus>())
{
    setCentralWidget(mdi_);
    setWindowTitle(QStringLiteral("Quiddex"));
    setWindowIcon(GetAppIcon());
    for (const char* key : {"CAP", "NUM", "SCRL"})
        statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(key), this));
    BuildActions();
    BuildMenus();
    // No window has been activated yet, so no signal would put up the first menu.
    ShowMenuFor(nullptr);
    // The window is null once the last document window has closed, which brings back the short set
    // of menus. A sub-window holding some other widget is treated the same way.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        ShowMenuFor(window != nullptr ? qobject_cast<CChildFrame*>(window->widget()) : nullptr);
    });
    // F6 and Shift+F6 move the focus between the tree and the list of the active window.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        // With two panes, forward and backward are the same step. When neither pane has the focus,
        // the tree gets it.
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] {
            if (CChildFrame* child = ActiveChild()) {
                QWidget* tree = child->GetTreeView();
                (tree->hasFocus() ? static_cast<QWidget*>(child->GetListView()) : tree)->setFocus();
            }
        });
    }
    // Ctrl+F6 and Ctrl+Shift+F6 go through every document window in turn, as the Window menu lists them.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this), &QShortcut::activated, mdi_,
            &QMdiArea::activateNextSubWindow);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this), &QShortcut::activated, mdi_,
            &QMdiArea::activatePreviousSubWindow);
    // Save and print have no effect.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_P)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &DoNothing);
    resize(1000, 700);
}

CMainFrame::~CMainFrame()
{
    // The document windows go with the MDI area; their last activation, state and title signals
    // must not reach a frame that is half destroyed.
    disconnect(mdi_, nullptr, this, nullptr);
    // The MDI area is deleted by the base class, after menus_ and commands_ are gone, so a slot
    // running then would use destroyed members. The sub-windows and their child frames were
    // connected one by one in OpenDocumentWindow, and cutting the area's own signals does not cut
    // theirs.
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        disconnect(window, nullptr, this, nullptr);
        if (QWidget* child = window->widget())
            disconnect(child, nullptr, this, nullptr);
    }
}

// Actions come in two kinds. Those inside an `if` exist only when their callback was supplied, so
// their menu entry is absent otherwise. Attributes, Search, Filter, Group, Re-Folder, Impose, Help
// and About always exist and test the callback when triggered. One test or the other is needed,
// because calling an empty std::function throws.
void CMainFrame::BuildActions()
{
    Menus& m = *menus_;
    if (commands_.InspectFolder) {
        m.inspectFolder = new QAction(QStringLiteral("&Folder..."), this);
        m.inspectFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        connect(m.inspectFolder, &QAction::triggered, this, [this] { commands_.InspectFolder(); });
    }
    if (commands_.ExportExcel) {
        m.exportExcel = new QAction(QStringLiteral("&Excel..."), this);
        m.exportExcel->setObjectName(QStringLiteral("9003"));
        connect(m.exportExcel, &QAction::triggered, this, [this] { commands_.ExportExcel(); });
    }
    if (commands_.ExportWord) {
        m.exportWord = new QAction(QStringLiteral("&Word..."), this);
        m.exportWord->setObjectName(QStringLiteral("9004"));
        connect(m.exportWord, &QAction::triggered, this, [this] { commands_.ExportWord(); });
    }
    if (commands_.InspectOutlook) {
        m.inspectOutlook = new QAction(QStringLiteral("&Outlook..."), this);
        m.inspectOutlook->setObjectName(QString::number(ID_FILE_INSPECT_OUTLOOK));
        connect(m.inspectOutlook, &QAction::triggered, this, [this] { commands_.InspectOutlook(); });
    }
    if (commands_.Import) {
        m.import = new QAction(QStringLiteral("I&mport..."), this);
        m.import->setObjectName(QString::number(ID_FILE_IMPORT));
        m.import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        connect(m.import, &QAction::triggered, this, [this] { commands_.Import(); });
    }
    if (commands_.ExportXml) {
        m.exportXml = new QAction(QStringLiteral("&XML..."), this);
        connect(m.exportXml, &QAction::triggered, this, [this] { commands_.ExportXml(); });
    }
    if (commands_.PublishFolderStructure) {
        m.publishFolderStructure = new QAction(QStringLiteral("&Folder Structure..."), this);
        m.publishFolderStructure->setObjectName(QString::number(ID_PUBLISH_FOLDER_STRUCTURE));
        connect(m.publishFolderStructure, &QAction::triggered, this, [this] { commands_.PublishFolderStructure(); });
    }
    if (commands_.CreateFolderStructure) {
        m.createFolderStructure = new QAction(QStringLiteral("Create &Folder Structure..."), this);
        m.createFolderStructure->setObjectName(QString::number(ID_TOOLS_CREATE_FOLDER_STRUCTURE));
        connect(m.createFolderStructure, &QAction::triggered, this, [this] { commands_.CreateFolderStructure(); });
    }
    if (commands_.InspectionPreview) {
        m.inspectionPreview = new QAction(QStringLiteral("Inspection &Preview..."), this);
        m.inspectionPreview->setObjectName(QString::number(ID_TOOLS_INSPECTION_PREVIEW));
        connect(m.inspectionPreview, &QAction::triggered, this, [this] { commands_.InspectionPreview(); });
    }
    if (commands_.ExportAccess) {
        m.exportAccess = new QAction(QStringLiteral("&Access..."), this);
        m.exportAccess->setObjectName(QString::number(ID_FILE_EXPORT_ACCESS));
        connect(m.exportAccess, &QAction::triggered, this, [this] { commands_.ExportAccess(); });
    }
    // Makes one entry of the Options menu, or none without a callback. The connection holds its
    // own copy of the function and so does not depend on the reference passed in.
    const auto option = [this, &m](const char* text, int id, const std::function<void()>& command) {
        if (!command)
            return;
        auto* action = new QAction(QString::fromLatin1(text), this);
        // A QAction has no numeric identifier of its own, so the command number is kept as the
        // object name in decimal text.
        action->setObjectName(QString::number(id));
        connect(action, &QAction::triggered, this, [command] { command(); });
        m.options.push_back(action);
    };
    // The order of these calls is the order of the entries in the menu.
    option("&Folder...", ID_OPTIONS_FOLDER, commands_.FolderOptions);
    option("&Export Settings...", ID_OPTIONS_EXPORT_SETTINGS, commands_.ExportSettings);
    option("&Import Settings...", ID_OPTIONS_IMPORT_SETTINGS, commands_.ImportSettings);
    option("Folder &Structure...", ID_OPTIONS_FOLDER_STRUCTURE, commands_.FolderStructureOptions);
    option("&Volume Label...", ID_OPTIONS_VOLUME_LABEL, commands_.VolumeLabel);
    m.close = new QAction(QStringLiteral("&Close"), this);
    connect(m.close, &QAction::triggered, this, &CMainFrame::CloseView);
    m.exit = new QAction(QStringLiteral("E&xit"), this);
    // Exit goes through close() and so through closeEvent, where the open documents are asked.
    connect(m.exit, &QAction::triggered, this, &QWidget::close);
    m.statusBar = new QAction(QStringLiteral("&Status Bar"), this);
    m.statusBar->setCheckable(true);
    // Checked before the connection is made, so this first change does not reach the slot.
    m.statusBar->setChecked(true);
    // One entry serves two bars: that of the active document window, or the frame's own when there
    // is none. The toggled signal also fires when ShowMenuFor sets the mark, but the mark was read
    // from the bar's visibility, so the slot then sets what is already there.
    connect(m.statusBar, &QAction::toggled, this, [this](bool shown) {
        if (CChildFrame* child = ActiveChild())
            child->GetStatusBar()->setVisible(shown);
        else
            statusBar()->setVisible(shown);
    });
    m.split = new QAction(QStringLiteral("S&plit"), this);
    connect(m.split, &QAction::triggered, this, [this] {
        if (CChildFrame* child = ActiveChild())
            child->BeginKeyboardSplit();
    });
    // An action group is exclusive by default, so choosing one list style takes the mark from the
    // others.
    auto* styles = new QActionGroup(this);
    const auto style = [this, styles](const char* text, ListStyle listStyle) {
        auto* action = new QAction(QString::fromLatin1(text), styles);
        action->setCheckable(true);
        // The triggered signal answers a user's choice and not setChecked, so UpdateListStyleMarks
        // can set the marks without changing a list.
        connect(action, &QAction::triggered, this, [this, listStyle] {
            if (CChildFrame* child = ActiveChild())
                child->GetListView()->SetListStyle(listStyle);
        });
        return action;
    };
    m.smallIcons = style("S&mall Icons", ListStyle::SmallIcons);
    m.list = style("&List", ListStyle::List);
    m.details = style("&Details", ListStyle::Report);
    m.attributes = new QAction(QStringLiteral("&Attributes..."), this);
    connect(m.attributes, &QAction::triggered, this, [this] {
        if (commands_.Attributes)
            commands_.Attributes();
    });
    m.allFiles = new QAction(QStringLiteral("All &Files"), this);
    connect(m.allFiles, &QAction::triggered, this, [this] {
        if (CChildFrame* child = ActiveChild())
            child->GetListView()->ShowAllFiles();
    });
    m.refresh = new QAction(QStringLiteral("&Refresh"), this);
    connect(m.refresh, &QAction::triggered, this, [this] {
        if (CChildFrame* child = ActiveChild())
            child->GetListView()->Refresh();
    });
    m.search = new QAction(QStringLiteral("&Search..."), this);
    connect(m.search, &QAction::triggered, this, [this] {
        if (commands_.Search)
            commands_.Search();
    });
    m.filter = new QAction(QStringLiteral("&Filter..."), this);
    connect(m.filter, &QAction::triggered, this, [this] {
        if (commands_.Filter)
            commands_.Filter();
    });
    m.group = new QAction(QStringLiteral("&Group..."), this);
    connect(m.group, &QAction::triggered, this, [this] {
        if (commands_.Group)
            commands_.Group();
    });
    m.reFolder = new QAction(QStringLiteral("&Re-Folder..."), this);
    connect(m.reFolder, &QAction::triggered, this, [this] {
        if (commands_.ReFolder)
            commands_.ReFolder();
    });
    m.impose = new QAction(QStringLiteral("&Impose..."), this);
    m.impose->setObjectName(QString::number(ID_TOOLS_IMPOSE));
    connect(m.impose, &QAction::triggered, this, [this] {
        if (commands_.Impose)
            commands_.Impose();
    });
    m.tile = new QAction(QStringLiteral("&Tile"), this);
    connect(m.tile, &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
    m.cascade = new QAction(QStringLiteral("&Cascade"), this);
    connect(m.cascade, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    m.windowClose = new QAction(QStringLiteral("C&lose"), this);
    // Shares CloseView with File > Close, so both entries close the window in the same way.
    connect(m.windowClose, &QAction::triggered, this, &CMainFrame::CloseView);
    m.closeAll = new QAction(QStringLiteral("Close &All"), this);
    connect(m.closeAll, &QAction::triggered, this, &CMainFrame::CloseAll);
    m.help = new QAction(QStringLiteral("Quiddex &Help"), this);
    connect(m.help, &QAction::triggered, this, [this] {
        if (commands_.Help)
            commands_.Help();
    });
    m.about = new QAction(QStringLiteral("&About Quiddex"), this);
    connect(m.about, &QAction::triggered, this, [this] {
        if (commands_.About)
            commands_.About();
    });
}

// Builds both sets once. An action can sit in several menus, so a mark or an enabled state set on
// it shows in both sets.
void CMainFrame::BuildMenus()
{
    Menus& m = *menus_;
    // A null in the list stands for a separator. Actions that may be missing must therefore not be
    // passed here, since they would turn into stray separators; they are added one by one behind a
    // null test.
    const auto menu = [this](const char* title, std::initializer_list<QAction*> actions) {
        auto* built = new QMenu(QString::fromLatin1(title), this);
        for (QAction* action : actions) {
            if (action == nullptr)
                built->addSeparator();
            else
                built->addAction(action);
        }
        return built;
    };
    // Builds the File menu for either set; `document` adds Export and Close. With Import as the
    // one optional command, the document's menu reads Import, Close, separator, Exit.
    const auto fileMenu = [&](bool document) {
        QMenu* file = new QMenu(QStringLiteral("&File"), this);
        // The submenu is made only when it will have an entry, so an empty one does not appear.
        // Export below follows the same rule.
        if (m.inspectFolder != nullptr || m.inspectOutlook != nullptr) {
            QMenu* inspect = file->addMenu(QStringLiteral("&Inspect"));
            for (QAction* action : {m.inspectFolder, m.inspectOutlook})
                if (action != nullptr)
                    inspect->addAction(action);
        }
        if (m.import != nullptr)
            file->addAction(m.import);
        if (document
            && (m.exportAccess != nullptr || m.exportExcel != nullptr || m.exportWord != nullptr
                || m.exportXml != nullptr)) {
            QMenu* exports = file->addMenu(QStringLiteral("&Export"));
            for (QAction* action : {m.exportAccess, m.exportExcel, m.exportWord, m.exportXml})
                if (action != nullptr)
                    exports->addAction(action);
        }
        if (document)
            file->addAction(m.close);
        file->addSeparator();
        file->addAction(m.exit);
        return file;
    };
    // Makes a new submenu at each call, because both sets have a Tools menu of their own; the
    // actions in it are shared.
    const auto addOptions = [&](QMenu* tools) {
        if (m.options.empty())
            return;
        QMenu* options = tools->addMenu(QStringLiteral("&Options"));
        for (QAction* action : m.options)
            options->addAction(action);
    };
    m.emptyFrame = {fileMenu(false), menu("&View", {m.statusBar, m.split, nullptr, m.smallIcons, m.list, m.details}),
                    menu("&Help", {m.help, nullptr, m.about})};
    // Impose and Re-Folder are left out of this set. Everything remaining is optional, so the
    // whole menu is dropped when none of it exists.
    if (m.createFolderStructure != nullptr || m.inspectionPreview != nullptr || !m.options.empty()) {
        QMenu* tools = new QMenu(QStringLiteral("&Tools"), this);
        for (QAction* action : {m.createFolderStructure, m.inspectionPreview})
            if (action != nullptr)
                tools->addAction(action);
        addOptions(tools);
        // The position before the last puts Tools in front of Help: File, View, Tools, Help.
        m.emptyFrame.insert(m.emptyFrame.end() - 1, tools);
    }
    // Impose and Re-Folder always exist, so this Tools menu needs no test for being empty.
    const auto toolsMenu = [&] {
        QMenu* tools = menu("&Tools", {m.impose});
        if (m.createFolderStructure != nullptr)
            tools->addAction(m.createFolderStructure);
        tools->addAction(m.reFolder);
        if (m.inspectionPreview != nullptr)
            tools->addAction(m.inspectionPreview);
        addOptions(tools);
        return tools;
    };
    m.document = {fileMenu(true),
                  menu("&View",
                       {m.statusBar, m.split, nullptr, m.smallIcons, m.list, m.details, m.attributes, nullptr,
                        m.allFiles, m.refresh}),
                  menu("&Data", {m.search, m.filter, m.group}),
                  toolsMenu(),
                  m.window = menu("&Window", {m.tile, m.cascade, nullptr, m.windowClose, m.closeAll}),
                  menu("&Help", {m.help, nullptr, m.about})};
    // Position 3 lies between Data and Tools, giving File, View, Data, Publish, Tools, Window,
    // Help. A menu added before that point has to move this number too.
    if (m.publishFolderStructure != nullptr)
        m.document.insert(m.document.begin() + 3, menu("&Publish", {m.publishFolderStructure}));
    // The pointer was stored while the list above was built. Filling the menu as it opens means
    // that titles and the active window need not be followed in between.
    connect(m.window, &QMenu::aboutToShow, this, &CMainFrame::FillWindowList);
}

// The Window menu ends with every document window, numbered in the order they were opened, the
// active one checked, so that a user picks a window by its title rather than by cycling.
void CMainFrame::FillWindowList()
{
    Menus& m = *menus_;
    // Removal takes effect at once, while deletion waits for the event loop, so an action whose
    // signal is still being handled stays valid until then.
    for (QAction* action : m.windowList) {
        m.window->removeAction(action);
        action->deleteLater();
    }
    m.windowList.clear();
    // The creation order keeps a window's number steady while the user switches. Numbers move up
    // only when an earlier window closes: without the first of three, the second becomes 1.
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The separator goes into the list too, or one more would pile up at each opening. It is added
    // after the test for no windows, so an empty list leaves no trailing line.
    m.windowList.push_back(m.window->addSeparator());
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        QString title = window->widget() != nullptr ? window->widget()->windowTitle() : window->windowTitle();
        // A single ampersand in a menu text marks the access key; doubled, it is shown as itself,
        // so "R&D" becomes "R&&D".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine entries can be picked by their digit. From 10 on there is none, since an
        // access key is a single character. The title is put in last, so a "%1" inside it is not
        // mistaken for a placeholder.
        const QString label = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                          : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* action = m.window->addAction(label);
        action->setCheckable(true);
        action->setChecked(window == mdi_->activeSubWindow());
        // The entry stays in the menu until the next filling, and its window may close before
        // that. The guarded pointer is then null and the entry does nothing.
        connect(action, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target)
                mdi_->setActiveSubWindow(target);
        });
        m.windowList.push_back(action);
    }
}

// Brings the whole frame into line with the given document window, or with none. It can be called
// repeatedly for the same window, which OpenDocumentWindow and the title signal rely on.
void CMainFrame::ShowMenuFor(CChildFrame* child)
{
    UpdateCaption(child);
    // Clearing takes the menus off the bar without deleting them; they belong to the frame and are
    // added again at the next change.
    menuBar()->clear();
    for (QMenu* shown : child != nullptr ? menus_->document : menus_->emptyFrame)
        menuBar()->addMenu(shown);
    // Without a document window the split bar and the list styles have nothing to act on.
    for (QAction* action : {menus_->split, menus_->smallIcons, menus_->list, menus_->details})
        action->setEnabled(child != nullptr);
    // isVisibleTo tells whether the bar would show if its window did. isVisible would be false for
    // a window not yet shown and would clear the mark although nobody hid the bar.
    menus_->statusBar->setChecked(child != nullptr ? child->GetStatusBar()->isVisibleTo(child)
                                                   : statusBar()->isVisibleTo(this));
    UpdateListStyleMarks();
}

// The caption carries the title of the active document once. A maximised document window adds its
// own title to the frame's caption itself, so the frame then shows the program's name alone.
void CMainFrame::UpdateCaption(const CChildFrame* child)
{
    // The frame's parent is the sub-window once it has been added to the MDI area. Without such a
    // parent it counts as not maximised, so a document titled "Report" gives "Quiddex - Report".
    const auto* window = child != nullptr ? qobject_cast<const QMdiSubWindow*>(child->parentWidget()) : nullptr;
    if (child == nullptr || (window != nullptr && window->isMaximized()))
        setWindowTitle(QStringLiteral("Quiddex"));
    else
        setWindowTitle(QStringLiteral("Quiddex - ") + child->windowTitle());
}

void CMainFrame::UpdateListStyleMarks()
{
    const CChildFrame* child = ActiveChild();
    // Report is only a filler when there is no document window; the tests below then clear all
    // three marks.
    const ListStyle style = child != nullptr ? child->GetListView()->GetListStyle() : ListStyle::Report;
    menus_->smallIcons->setChecked(child != nullptr && style == ListStyle::SmallIcons);
    menus_->list->setChecked(child != nullptr && style == ListStyle::List);
    menus_->details->setChecked(child != nullptr && style == ListStyle::Report);
}

// Null has two causes, no active sub-window or one that holds another kind of widget, so callers
// test it before each use.
CChildFrame* CMainFrame::ActiveChild() const
{
    const QMdiSubWindow* window = mdi_->activeSubWindow();
    return window != nullptr ? qobject_cast<CChildFrame*>(window->widget()) : nullptr;
}

// Takes the document over. The child frame belongs to the sub-window and that to the MDI area, so
// the returned pointer holds only until the window is closed.
CChildFrame* CMainFrame::OpenDocumentWindow(std::unique_ptr<CQuiddexDoc> document)
{
    auto* child = new CChildFrame(std::move(document));
    QMdiSubWindow* window = mdi_->addSubWindow(child);
    // Closing deletes the window and does not merely hide it. That ends the child frame with its
    // document and sends the destroyed signal used below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window's result is gone once the window is: its memory goes back to the system. Queued,
    // since the window's children, and the document with them, go after its destroyed signal.
    connect(
        window, &QObject::destroyed, this, [] { GiveBackFreedProgramMemory(); }, Qt::QueuedConnection);
    window->setWindowIcon(GetAppIcon());
    window->resize(800, 500);
    // A window in the background may change its title too, but only the active one may touch the
    // frame's caption.
    connect(child, &QWidget::windowTitleChanged, this, [this, child] {
        if (ActiveChild() == child)
            ShowMenuFor(child);
    });
    // Maximising and restoring change who shows the title, so the caption is worked out again. The
    // signal comes from the sub-window, so the child is compared by address before it is used.
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this, child] {
        if (ActiveChild() == child)
            UpdateCaption(child);
    });
    window->show();
    mdi_->setActiveSubWindow(window);
    // Called directly too, in case the activation sent no signal; after a signal it just repeats
    // the same settings.
    ShowMenuFor(child);
    return child;
}

// Goes through CloseWindow, which closes the surrounding sub-window along with the child frame.
void CMainFrame::CloseView()
{
    if (CChildFrame* child = ActiveChild())
        child->CloseWindow();
}

void CMainFrame::CloseAll()
{
    // The list is a copy, so windows that close during the loop do not disturb it. Each document
    // is asked its impose question on the way, through the child frame's closeEvent.
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (auto* child = qobject_cast<CChildFrame*>(window->widget()))
            child->CloseWindow();
    }
}

QAction* CMainFrame::FindAction(const QString& path) const
{
    // Searches the menu bar as it stands, so an entry found just in the document menus is missing
    // while no document window is active.
    return FindMenuAction(*menuBar(), path);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Every document is asked once whether it may close (its impose question).
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        // The frame's close event is not passed on to the document windows, so their own
        // closeEvent does not ask; the question is put to each document directly.
        if (auto* child = qobject_cast<CChildFrame*>(window->widget()))
            child->GetDocument().SaveModified([](CQuiddexDoc& document) { RunDocumentImpose(&document); });
    }
    // Accepted in every case: the questions decide about imposing, not about whether the program
    // ends.
    event->accept();
}
