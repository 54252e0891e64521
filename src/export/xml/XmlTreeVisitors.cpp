/*
 * Writes a row for each visited node that has attributes, and steps the progress for every node.
 */
#include "export/xml/XmlTreeVisitors.h"

#include "export/xml/XmlExporter.h"

void XmlRowVisitor::Visit()
{
    auto& exporter = *static_cast<XmlExporter*>(GetUserData());
    FATFile* attributes = GetCurrent()->GetAttributes();
    if (attributes) {
        attributes->SetAtRecordStart(true);
        exporter.WriteRow(*attributes, stream_);
    }
    exporter.StepProgress();
}
