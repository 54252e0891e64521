/*
 * Wraps a rebuilt tree as a result and computes its statistics before touching the context's
 * place, so an exception there leaves the earlier result and kind standing.
 */
#include "operations/import/ImportedResult.h"

#include "model/results/InspectionResult.h"

void HandOverImportedResult(OwnedTree tree, int32_t inspectionKind, int32_t origin, const ImportContext& context)
{
    OwnedPtr<InspectionResult> result = inspectionKind == 1
        ? NewFileSystemInspectionResult(tree.Release(), origin, context.Result)
        : NewOutlookInspectionResult(tree.Release(), origin, context.Result);
    result->ComputeStatistics();
    context.Into.Result.Reset(result.Release());
    context.Into.InspectionKind = inspectionKind;
}
