/*
 * Connects grouping and re-foldering to documents and their dialogs. Grouping yields a tree that
 * PrepareDerivedResult makes pending, while re-foldering returns nothing to the caller. Both need
 * TheAnchor to be set beforehand.
 */
#include "app/commands/GroupAndReFolder.h"

#include "app/boxes/WarningDialog.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/commands/DerivedResult.h"
#include "model/results/InspectionResult.h"
#include "operations/grouping/Grouping.h"
#include "operations/refolder/ReFolder.h"
#include "operations/grouping/dialogs/CGroupingDialog.h"
#include "operations/refolder/dialogs/CReFolderDialog.h"
#include "settings/Anchor.h"
#include "ResourceIds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace {

// Null when there is no document or it has no result; both commands pass that on to their
// operation.
TreeNode* RootOf(CQuiddexDoc* document)
{
    return document != nullptr && document->GetResult() != nullptr ? document->GetResult()->GetRoot() : nullptr;
}

} // namespace

bool GroupDocument(CQuiddexDoc* document, QWidget* owner)
{
    AttributeTemplate* catalogue = document != nullptr ? document->Template.Get() : nullptr;
    const KindSettings folders{.InspectionId = TheAnchor->Inspection.InspectionId};
    OwnedTree grouped = RunGrouping(RootOf(document), catalogue, folders, owner, EditGrouping);
    // A null document still goes through RunGrouping, with a null root and catalogue; the check
    // here guards the dereference and makes the answer false.
    return document != nullptr && PrepareDerivedResult(*document, std::move(grouped), ResultOrigin::Grouping);
}

void ReFolderDocument(CQuiddexDoc* document, QWidget* owner)
{
    // Without a document the kind falls back to 1, beside a null root.
    RunReFolder(RootOf(document), document != nullptr ? document->InspectionKind : 1, owner, TheAnchor->Folders,
                EditReFolder, TheAnchor->OwnerWindow);
}

void InstallReFolderPrompts(bool install)
{
    if (!install) {
        SetReFolderPrompts(nullptr);
        return;
    }
    ReFolderPrompts prompts;
    prompts.ConfirmOverwrite = [](std::string_view text, WindowHandle owner) {
        WarningDialog warning(text, "Ok", "Cancel", true, true, static_cast<QWidget*>(owner));
        return warning.DoModal() == IDOK;
    };
    // The stop text stays readable while the window keeps answering.
    prompts.Pause = [] {
        QElapsedTimer timer;
        timer.start();
        // Each turn handles events for at most about 50 ms before the clock is read again, so a
        // busy queue hardly stretches the two seconds.
        while (timer.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    SetReFolderPrompts(&prompts);
}
