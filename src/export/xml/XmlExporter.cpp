#include "export/xml/XmlExporter.h"

#include "export/frame/ExportFieldLists.h"
#include "export/frame/ExportRows.h"
#include "settings/Anchor.h"

void XmlExporter::WriteRow(FATFile& attributes)
{
    if (std::FILE* stream = TheAnchor->ExportDataStream.get(); stream && document_.Template)
        WriteExportRow(attributes, *document_.Template, XmlRowForm(TheAnchor->XmlExport.ShowFilesInXml), stream);
}

void XmlExporter::WriteFieldList()
{
    WriteFieldListFile(document_.Template ? TabFieldListText(*document_.Template, TheAnchor->XmlExport.ShowFilesInXml)
                                          : "\n");
}
