/*
 * Finds the open document, the focused view, a parent for message boxes and the icon for callers
 * that hold no window. The lookups walk from TheApp() through the main frame to its active child,
 * and a missing link yields null instead of a crash, so callers must test the result.
 */
#include "app/AppServices.h"

#include "app/CChildFrame.h"
#include "app/CLeftView.h"
#include "app/CMainFrame.h"
#include "app/CQuiddexApp.h"
#include "app/CQuiddexView.h"

#include <QApplication>
#include <QStyle>

CQuiddexDoc* GetActiveDocument()
{
    const CMainFrame* frame = TheApp() != nullptr ? TheApp()->MainFrame() : nullptr;
    const CChildFrame* child = frame != nullptr ? frame->ActiveChild() : nullptr;
    const CQuiddexView* list = child != nullptr ? child->GetListView() : nullptr;
    return list != nullptr ? &list->GetDocument() : nullptr;
}

QWidget* GetActiveView()
{
    const CMainFrame* frame = TheApp() != nullptr ? TheApp()->MainFrame() : nullptr;
    const CChildFrame* child = frame != nullptr ? frame->ActiveChild() : nullptr;
    if (child == nullptr)
        return nullptr;
    // The tree counts only while it has the focus; otherwise the list view is the answer, even if
    // neither has it.
    if (child->GetTreeView()->hasFocus())
        return child->GetTreeView();
    return child->GetListView();
}

QWidget* GetMessageBoxOwner()
{
    if (QWidget* view = GetActiveView())
        return view->window();
    return TheApp() != nullptr ? TheApp()->MainFrame() : nullptr;
}

void ActivateMainFrame()
{
    if (CMainFrame* frame = TheApp() != nullptr ? TheApp()->MainFrame() : nullptr) {
        frame->show();
        frame->activateWindow();
        frame->raise();
    }
}

void DoNothing() {}

QIcon GetAppIcon()
{
    // Looked up once, on the first call. The fallback argument is evaluated even when the theme
    // has the icon, so a QApplication must already exist.
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("system-file-manager"),
                                               QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon));
    return icon;
}
