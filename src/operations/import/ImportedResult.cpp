#include "operations/import/ImportedResult.h"

#include "model/results/InspectionResult.h"
#include "settings/Anchor.h"

void HandOverImportedResult(OwnedTree tree, int32_t inspectionKind, int32_t origin)
{
    OwnedPtr<InspectionResult> result = inspectionKind == 1 ? NewFileSystemInspectionResult(tree.Release(), origin)
                                                            : NewOutlookInspectionResult(tree.Release(), origin);
    result->ComputeStatistics();
    TheAnchor->PendingResult.Reset(result.Release());
    TheAnchor->InspectionKind = inspectionKind;
}
