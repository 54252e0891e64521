#include "operations/import/ImportedResult.h"

#include "model/results/InspectionResult.h"

void HandOverImportedResult(OwnedTree tree, int32_t inspectionKind, int32_t origin, const ImportedResultPlace& into)
{
    OwnedPtr<InspectionResult> result = inspectionKind == 1 ? NewFileSystemInspectionResult(tree.Release(), origin)
                                                            : NewOutlookInspectionResult(tree.Release(), origin);
    result->ComputeStatistics();
    into.Result.Reset(result.Release());
    into.InspectionKind = inspectionKind;
}
