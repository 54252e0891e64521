/*
 * Serves the Word export with two tree walks: one counts the nodes that get a block, the other
 * writes each such node's label lines to the stream. Both ask HasWordBlock, so the count matches
 * the blocks visited. A visited block steps the progress twice, once at the end of WriteRow and
 * once after it returns.
 */
#include "export/word/WordLabelLines.h"

#include "export/frame/ExportColumns.h"
#include "export/word/WordExporter.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/attributes/PropertyIds.h"
#include "shared/log/Exception.h"

bool HasWordBlock(const TreeNode* node)
{
    return node && node->GetKind() != NodeKind::Mail && node->GetAttributes();
}

void WordBlockCounter::Visit()
{
    if (HasWordBlock(GetCurrent()))
        ++count_;
}

void WordRowVisitor::Visit()
{
    TreeNode* node = GetCurrent();
    if (!HasWordBlock(node))
        return;
    FATFile* attributes = node->GetAttributes();
    attributes->SetAtRecordStart(true);
    auto* exporter = static_cast<WordExporter*>(GetUserData());
    exporter->WriteRow(attributes, stream_);
    exporter->StepProgress(false);
}

void WordExporter::WriteRow(FATFile* attributes, std::FILE* stream)
{
    AttributeTemplate* catalogue = document_->Template;
    if (catalogue && stream) {
        try {
            ForEachExportedAttribute(*catalogue, false, [&](const AttributeDefinition& definition) {
                const int32_t id = definition.GetId();
                if ((id == FILE_TYPE && !settings_.WordExport.ShowWordFileType)
                    || (id == FILE_LOCATION && settings_.XmlExport.LocationOption == 0))
                    return;
                attributes->WriteLabeledField(id, stream);
                ++dataLines_;
            });
        } catch (const Exception&) {
            // The node's remaining lines are skipped; the export goes on with the next node.
        }
        // Written even after an Exception cut the block short, so blocks stay separated. A node
        // with five exported attributes adds 6 to dataLines_: five label lines and this blank one.
        std::fputc('\n', stream);
        ++dataLines_;
    }
    StepProgress(false);
}
