#include "app/shell/InspectFolder.h"

#include "ResourceIds.h"
#include "app/dialogs/CInspectFolderDialog.h"
#include "app/shell/PendingAttributeTemplate.h"
#include "app/boxes/QtUserInterface.h"
#include "settings/Anchor.h"
#include "inspection/FolderInspection.h"
#include "shared/OwnedPtr.h"

#include <QApplication>

int InspectFolder()
{
    CInspectFolderDialog dialog(QApplication::activeWindow());
    if (dialog.DoModal() != IDOK)
        return 1;
    InspectionMessageOwner = ToHandle(QApplication::activeWindow());
    OwnedPtr<FolderInspection> inspection(new FolderInspection());
    if (!LastInspectionSucceeded)
        return 1;
    // The catalogue is handed on before the setup file is written, so a failing write can never
    // leave the pending result without it. The result's attribute objects keep it alive until the
    // document takes its own reference.
    TheAnchor->InspectionKind = 1;
    PendingAttributeTemplate = inspection->GetTemplate();
    TheAnchor->SaveSetupFile();
    return 0;
}
