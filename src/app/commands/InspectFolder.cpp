#include "app/commands/InspectFolder.h"
#include "model/attributes/InspectionKinds.h"

#include "ResourceIds.h"
#include "app/commands/FrontEndFilterAside.h"
#include "app/dialogs/inspection/CInspectFolderDialog.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "app/boxes/QtUserInterface.h"
#include "settings/Anchor.h"
#include "settings/InspectionInputs.h"
#include "inspection/FolderInspection.h"
#include "shared/base/OwnedPtr.h"

#include <QApplication>

namespace {

// The inspection's boxes are owned by the window that was active when the command ran, for as long
// as the command runs: a handle left behind would name a frame that a later exit has destroyed.
class InspectionOwnerScope {
public:
    explicit InspectionOwnerScope(WindowHandle owner) { InspectionMessageOwner = owner; }
    ~InspectionOwnerScope() { InspectionMessageOwner = nullptr; }
    InspectionOwnerScope(const InspectionOwnerScope&) = delete;
    InspectionOwnerScope& operator=(const InspectionOwnerScope&) = delete;
};

} // namespace

int InspectFolder()
{
    CInspectFolderDialog dialog(QApplication::activeWindow());
    if (dialog.DoModal() != IDOK)
        return 1;
    const InspectionOwnerScope owner(ToHandle(QApplication::activeWindow()));
    OwnedPtr<FolderInspection> inspection;
    {
        const FrontEndFilterAside frontEndFilter;
        inspection.Reset(new FolderInspection(FolderInspectionInputsOf(*TheAnchor)));
    }
    if (!LastInspectionSucceeded)
        return 1;
    // The catalogue is handed on before the setup file is written, so a failing write can never
    // leave the pending result without it. The result's attribute objects keep it alive until the
    // document takes its own reference.
    TheAnchor->InspectionKind = InspectionKinds::FileSystem;
    PendingAttributeTemplate = inspection->GetTemplate();
    TheAnchor->SaveSetupFile();
    return 0;
}
