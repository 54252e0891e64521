/*
 * Writes rows and the field list from the document's template under the same ShowFilesInXml
 * setting; without a template, rows are skipped and the list is a lone newline.
 */
#include "export/xml/XmlExporter.h"

#include "export/frame/ExportFieldLists.h"
#include "export/frame/ExportRows.h"

void XmlExporter::WriteRow(FATFile& attributes, std::FILE* stream)
{
    if (document_.Template)
        WriteExportRow(attributes, *document_.Template, XmlRowForm(settings_.XmlExport.ShowFilesInXml), stream);
}

void XmlExporter::WriteFieldList()
{
    WriteFieldListFile(settings_.Folders,
                       document_.Template ? TabFieldListText(*document_.Template, settings_.XmlExport.ShowFilesInXml)
                                          : "\n");
}
