/*
 * Writes the rows and the tab field list of the dynamic folder view. Both take their form from
 * ShowFilesInXml, read anew at each call, so it should not change between them.
 */
#include "export/DynamicFolderViewExporter.h"

#include "export/ExportFieldLists.h"
#include "export/ExportRows.h"
#include "settings/Anchor.h"

void DynamicFolderViewExporter::WriteRow(FATFile& attributes)
{
    if (std::FILE* stream = TheAnchor->ExportDataStream.get(); stream && document_.Template)
        WriteExportRow(attributes, *document_.Template, DynamicViewRowForm(TheAnchor->ShowFilesInXml), stream);
}

void DynamicFolderViewExporter::WriteFieldList()
{
    WriteFieldListFile(document_.Template ? TabFieldListText(*document_.Template, TheAnchor->ShowFilesInXml) : "\n");
}
