/*
 * Writes the Access export's rows and field list from the document's template; without a template
 * no row is written and the field list is a single line end.
 */
#include "export/AccessExporter.h"

#include "export/ExportFieldLists.h"
#include "export/ExportRows.h"
#include "settings/Anchor.h"

void AccessExporter::WriteRow(FATFile& attributes)
{
    if (std::FILE* stream = TheAnchor->ExportDataStream.get(); stream && document_.Template)
        WriteExportRow(attributes, *document_.Template, AccessRowForm(), stream);
}

void AccessExporter::WriteFieldList()
{
    WriteFieldListFile(document_.Template ? CommaFieldListText(*document_.Template) : "\n");
}
