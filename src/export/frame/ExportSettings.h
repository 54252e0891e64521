// The settings an export reads: the Anchor's own records, taken once at the command's edge (the
// export command table, the menu commands, the facade) and handed to the work. They are
// references, so the choices an options dialog stores before the run are the ones the run reads.
#pragma once

#include "settings/records/AccessExportSettings.h"
#include "settings/records/ExcelExportSettings.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/InspectionSettings.h"
#include "settings/records/MailSettings.h"
#include "settings/records/PreFilterSettings.h"
#include "settings/records/PrintSettings.h"
#include "settings/records/WordExportSettings.h"
#include "settings/records/XmlExportSettings.h"
#include "shared/boxes/UserInterface.h"

struct ExportSettings {
    const FolderSettings& Folders;
    const InspectionSettings& Inspection;
    const PreFilterSettings& PreFilter;
    const MailSettings& Mail;
    const ExcelExportSettings& ExcelExport;
    const AccessExportSettings& AccessExport;
    const XmlExportSettings& XmlExport;
    const WordExportSettings& WordExport;
    const PrintSettings& Print;
    // The window that owns the boxes of a command without a document window (null: none).
    WindowHandle OwnerWindow = nullptr;
    // Whether the start of the object services shows its notices.
    bool VerboseCom = false;
};
