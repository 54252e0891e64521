/*
 * Binds the parts of an Anchor that an inspection uses, mostly by reference, so what a run writes
 * lands directly in the Anchor, which must outlive the inputs.
 */
#include "settings/InspectionInputs.h"

#include "settings/Anchor.h"

namespace {

InspectionHandOver HandOverOf(Anchor& anchor)
{
    // Filled by position, so the order must follow the members of InspectionHandOver.
    return {anchor.PendingResult, anchor.CurrentParameters, anchor.InspectionKind, anchor.AbortRequested};
}

} // namespace

FolderInspectionInputs FolderInspectionInputsOf(Anchor& anchor)
{
    return {anchor.Inspection,
            anchor.Folders,
            anchor.PreFilter,
            HandOverOf(anchor),
            anchor.FileAttributesList.Get(),
            anchor.ExportMaster.get(),
            anchor.OwnerWindow,
            anchor.VerboseCom};
}

OutlookInspectionInputs OutlookInspectionInputsOf(Anchor& anchor)
{
    return {anchor.Mail,        anchor.Inspection,         anchor.Folders,   anchor.PreFilter,
            HandOverOf(anchor), anchor.ExportMaster.get(), anchor.VerboseCom};
}
