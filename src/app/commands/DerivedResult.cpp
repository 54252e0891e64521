/*
 * Turns a tree into a finished result and parks it in TheAnchor, with the source's kind beside it
 * and its template in PendingAttributeTemplate. When the answer is false, none of these three has
 * been touched.
 */
#include "app/commands/DerivedResult.h"
#include "model/attributes/InspectionKinds.h"

#include "app/documents/CQuiddexDoc.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "model/results/InspectionResult.h"
#include "settings/Anchor.h"
#include "settings/ModelSettingsOf.h"

bool PrepareDerivedResult(const CQuiddexDoc& source, OwnedTree root, int32_t origin)
{
    if (!root || TheAnchor == nullptr)
        return false;
    OwnedPtr<InspectionResult> result = source.InspectionKind == InspectionKinds::FileSystem
        ? NewFileSystemInspectionResult(root.Release(), origin, ResultSettingsOf(*TheAnchor))
        : NewOutlookInspectionResult(root.Release(), origin, ResultSettingsOf(*TheAnchor));
    result->ComputeStatistics();
    // A tree derived from an imported result counts as imported too.
    if (source.GetResult() != nullptr && source.GetResult()->IsImported())
        result->MarkImported();
    // Statistics and the imported mark are already in place when the result becomes pending.
    TheAnchor->PendingResult.Reset(result.Release());
    TheAnchor->InspectionKind = source.InspectionKind;
    PendingAttributeTemplate = source.Template.Get();
    return true;
}
