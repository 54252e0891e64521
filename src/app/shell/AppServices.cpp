/*
 * Answers which document, view and box owner are current, and supplies the program's icon. The
 * lookups go from the application to the main frame and on to its active child; a missing link
 * gives null, so callers have to test what they get.
 */
#include "app/documents/AppServices.h"

#include "app/shell/CChildFrame.h"
#include "app/views/CLeftView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQuiddexApp.h"
#include "app/views/CQuiddexView.h"

#include <QApplication>
#include <QStyle>

namespace {

CMainFrame* TheMainFrame()
{
    return TheApp() != nullptr ? TheApp()->MainFrame() : nullptr;
}

CChildFrame* ActiveChildFrame()
{
    const CMainFrame* frame = TheMainFrame();
    return frame != nullptr ? frame->ActiveChild() : nullptr;
}

} // namespace

CQuiddexDoc* GetActiveDocument()
{
    const CChildFrame* child = ActiveChildFrame();
    const CQuiddexView* list = child != nullptr ? child->GetListView() : nullptr;
    return list != nullptr ? &list->GetDocument() : nullptr;
}

QWidget* GetActiveView()
{
    const CChildFrame* child = ActiveChildFrame();
    if (child == nullptr)
        return nullptr;
    // The list is the answer unless the tree has the focus, so it is also chosen while the focus
    // is in neither.
    if (child->GetTreeView()->hasFocus())
        return child->GetTreeView();
    return child->GetListView();
}

QWidget* GetMessageBoxOwner()
{
    if (QWidget* view = GetActiveView())
        return view->window();
    return TheMainFrame();
}

void ActivateMainFrame()
{
    if (CMainFrame* frame = TheMainFrame()) {
        frame->show();
        frame->activateWindow();
        frame->raise();
    }
}

void DoNothing() {}

QIcon GetAppIcon()
{
    // Made at the first call and shared afterwards. The fallback asks the application's style, so
    // the QApplication must exist by then.
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("system-file-manager"),
                                               QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon));
    return icon;
}
