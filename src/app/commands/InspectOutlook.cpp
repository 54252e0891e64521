#include "app/commands/InspectOutlook.h"

#include <QApplication>

#include "app/boxes/QtUserInterface.h"
#include "app/commands/FrontEndFilterAside.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "inspection/OutlookInspection.h"
#include "settings/Anchor.h"
#include "settings/InspectionInputs.h"

int InspectOutlookCommand()
{
    // The catalogue is handed on before the setup file is written, as for a folder inspection.
    AttributeTemplate* catalogue = nullptr;
    {
        const FrontEndFilterAside frontEndFilter;
        catalogue = InspectOutlook(OutlookInspectionInputsOf(*TheAnchor), ToHandle(QApplication::activeWindow()));
    }
    if (catalogue == nullptr)
        return 1;
    PendingAttributeTemplate = catalogue;
    TheAnchor->SaveSetupFile();
    return 0;
}
