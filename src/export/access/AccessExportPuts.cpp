#include "export/access/AccessExportPuts.h"

#include "export/frame/ExportTextFiles.h"
#include "settings/Anchor.h"

std::vector<LibraryPut> AccessExportPuts(const ExportDocument& document, const Anchor& a)
{
    // Hyperlinks only for a folder inspection with a hyperlink mode (1 relative, 2 absolute).
    const bool hyperlinks =
        document.InspectionKind == InspectionKinds::FileSystem && a.AccessExport.AccessHyperlink != 0;
    const std::string insType = a.XmlExport.ShowInspectionType && document.InspectionKind != InspectionKinds::FileSystem
        ? "Outlook Folder"
        : "File System";
    return {
        {u"DBFileName", a.AccessExport.AccessFile.value_or("")},
        {u"AppOvrUpd", a.AccessExport.AccessRight == 1 ? "Append" : "Overwrite"},
        {u"ExportParameterFileName", ExportTextFilePath(ExportParametersFileName)},
        {u"DetailFileName", a.Folders.ExportDataPath},
        {u"FilePropMaster", ExportTextFilePath("ExportMaster.txt")},
        {u"HeaderFileName", ExportTextFilePath(ExportFieldListFileName)},
        {u"ErrorMessage", ""},
        {u"pub_str_ShowHlink", hyperlinks ? "0" : "1"},
        {u"pub_str_RHlink", hyperlinks && a.AccessExport.AccessHyperlink == 1 ? "1" : "0"},
        {u"pub_str_InspectionType", insType},
    };
}
