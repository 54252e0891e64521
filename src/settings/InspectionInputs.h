// What an inspection reads and sets of the settings, and where it leaves what it hands over. The
// command that runs an inspection binds these to the Anchor once (the ...Of functions); the
// inspection reads and writes nothing else of it.
#pragma once

#include "settings/HeldObject.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/InspectionSettings.h"
#include "settings/records/MailSettings.h"
#include "settings/records/PreFilterSettings.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>

class Anchor;
class ExportMaster;
class FileAttributesList;
class InspectionParameters;
class InspectionResult;

// The result for the document that shows it, with its kind and parameters, and the stop of a run.
struct InspectionHandOver {
    HeldObject<InspectionResult>& PendingResult;
    HeldObject<InspectionParameters>& CurrentParameters;
    int32_t& InspectionKind;
    bool& AbortRequested;
};

struct FolderInspectionInputs {
    InspectionSettings& Inspection;
    FolderSettings& Folders;
    PreFilterSettings& PreFilter;
    InspectionHandOver HandOver;
    // The attribute objects of a run, collected for the item-field file, and its fields; either
    // may be null.
    FileAttributesList* ItemFieldObjects;
    const ExportMaster* ExportFields;
    WindowHandle Owner;
    bool VerboseCom; // refusals of the storage layer are reported
};

struct OutlookInspectionInputs {
    MailSettings& Mail;
    InspectionSettings& Inspection;
    FolderSettings& Folders;
    PreFilterSettings& PreFilter;
    InspectionHandOver HandOver;
    ExportMaster* ExportFields; // a run clears its custom fields; may be null
    bool VerboseCom;            // the start of the object services is reported
};

FolderInspectionInputs FolderInspectionInputsOf(Anchor& anchor);
OutlookInspectionInputs OutlookInspectionInputsOf(Anchor& anchor);
