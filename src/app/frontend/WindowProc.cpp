/*
 * Starts the front-end window unless one is already open in this process, and runs the filter
 * dialog over the post-inspection filter. The start tests Qt's top-level widgets first and then
 * leaves the making of the window to CreatePreviewWindow.
 */
#include "app/frontend/WindowProc.h"

#include "ResourceIds.h"
#include "app/frontend/PreviewListView.h"
#include "app/frontend/PreviewServices.h"
#include "operations/filter/FilterHolder.h"
#include "operations/filter/dialogs/FilterDlgProc.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"

#include <QApplication>
#include <QWidget>

namespace {

// Qt keeps no window classes: the atom only tells the caller that a window was made.
constexpr int32_t InspectClassAtom = 0xC0DE;

bool InspectWindowExists()
{
    // Name and title must both match. Hidden top-level widgets are in this list too.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Inspect") && widget->windowTitle() == QLatin1String("Quiddex"))
            return true;
    }
    return false;
}

} // namespace

int32_t CreateInspectWindow(bool)
{
    if (InspectWindowExists()) {
        MemoBox("Quiddex", "\r\n\t Quiddex is already running.");
        return 0;
    }
    return CreatePreviewWindow() != 0 ? InspectClassAtom : 0;
}

void RunFilterDialog(QWidget* owner)
{
    try {
        // Built inside the try block, so an Exception from the holder itself is caught as well.
        PostInspectionFilterHolder holder(*TheInspectionFilters());
        if (FilterDlgProc(owner, holder) == IDOK) {
            // The dialog can be used without a preview list; there is then nothing to show again.
            if (PreviewListView* view = ThePreviewListView())
                view->ShowResult(owner, nullptr);
        }
    } catch (const Exception&) {
        // Logged already; the command ends here.
    }
}
