/*
 * Sets up the preview window around a list that is held outside it, and takes that arrangement
 * down again on destruction. The constructor builds the menus, hands the list to HoldPreviewView
 * and puts its table in the centre; the destructor drops the list first, then the Anchor's handles
 * and the results in the front-end state. The two lookups search the finished menus.
 */
#include "app/frontend/CPreviewWindow.h"

#include "app/boxes/QtUserInterface.h"
#include "app/frontend/DispatchPreviewCommand.h"
#include "app/frontend/PreviewListView.h"
#include "app/frontend/FrontEndState.h"
#include "app/frontend/TaskMutexProbe.h"
#include "app/documents/AppServices.h"
#include "app/views/MenuPath.h"
#include "settings/Anchor.h"
#include "shared/log/Exception.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>

namespace {

constexpr int ClientWidth = 650;
constexpr int ClientHeight = 450;

} // namespace

CPreviewWindow::CPreviewWindow()
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Inspection Preview"));
    // Qt deletes the window after an accepted close, so it must be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    TheFrontEndState().PreviewTaskHeld = ProbeTaskMutex();
    setWindowIcon(GetAppIcon());
    BuildMenus();
    auto owned = std::make_unique<PreviewListView>(this);
    // Taken before the move, which leaves owned empty.
    PreviewListView* view = owned.get();
    HoldPreviewView(std::move(owned));
    setCentralWidget(view->GetListWindow());
    // The normal size is centred on the screen; the window itself starts maximised.
    const QRect screen = QGuiApplication::primaryScreen() != nullptr
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    // With a menu bar 22 pixels high this is 650 x 472, and the corner lies 325 left of and 236
    // above the screen's centre.
    const QSize size(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    setGeometry(QRect(screen.center() - QPoint(size.width() / 2, size.height() / 2), size));
    setWindowState(Qt::WindowMaximized);
}

CPreviewWindow::~CPreviewWindow()
{
    // The list goes with its window.
    if (ThePreviewListView() != nullptr)
        HoldPreviewView(nullptr);
    if (TheAnchor == nullptr)
        return;
    Anchor& a = *TheAnchor;
    if (a.PreviewWindow == ToHandle(this))
        a.PreviewWindow = nullptr;
    // No handle of this window outlives it.
    if (a.OwnerWindow == ToHandle(this))
        a.OwnerWindow = nullptr;
    FrontEndState& state = TheFrontEndState();
    try {
        if (ProbeTaskMutex())
            state.PreviewTaskHeld = false;
    } catch (const Exception&) {
        // Already logged; a destructor must not throw.
    }
    // The list points into these results, so it had to go first.
    state.FirstHeldRoot = nullptr;
    state.SecondHeldRoot = nullptr;
    state.ShowSecondRoot = false;
}

QAction* CPreviewWindow::Command(int id) const
{
    // The search is recursive, so items of submenus are found too.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName() == QString::number(id))
            return action;
    }
    return nullptr;
}

QAction* CPreviewWindow::FindAction(const QString& path) const
{
    return FindMenuAction(*menuBar(), path);
}
