/*
 * Writes the data rows during the tree walk, reaching the exporter through the iterator's user
 * data. Mail nodes neither write a row nor step.
 */
#include "export/access/AccessTreeVisitors.h"

#include "export/access/AccessExporter.h"

void AccessRowVisitor::Visit()
{
    TreeNode* node = GetCurrent();
    if (node->GetKind() == NodeKind::Mail)
        return;
    auto& exporter = *static_cast<AccessExporter*>(GetUserData());
    if (FATFile* attributes = node->GetAttributes()) {
        attributes->SetAtRecordStart(true);
        exporter.WriteRow(*attributes, stream_);
    }
    // A node without attributes writes no row but still counts as a step.
    exporter.StepProgress();
}
