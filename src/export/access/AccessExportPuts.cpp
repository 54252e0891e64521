/*
 * Translates the export settings, the document's kind and the folder paths into name and value
 * pairs for the database class. Nothing is sent from here; AccessExporter::CallLibrary walks the
 * list and puts each pair.
 */
#include "export/access/AccessExportPuts.h"

#include "export/frame/ExportTextFiles.h"

std::vector<LibraryPut> AccessExportPuts(const ExportDocument& document, const AccessExportSettings& access,
                                         const XmlExportSettings& xml, const FolderSettings& folders)
{
    // Hyperlinks only for a folder inspection with a hyperlink mode (1 relative, 2 absolute).
    const bool hyperlinks = document.InspectionKind == InspectionKinds::FileSystem && access.AccessHyperlink != 0;
    // Both conditions have to hold for the Outlook text, so with ShowInspectionType off every kind
    // goes out as "File System".
    const std::string insType = xml.ShowInspectionType && document.InspectionKind != InspectionKinds::FileSystem
        ? "Outlook Folder"
        : "File System";
    // pub_str_ShowHlink works in reverse, "0" meaning shown. For a folder inspection, mode 1 gives
    // "0" and "1" for the two link properties, mode 2 gives "0" and "0", and mode 0 gives "1" and
    // "0".
    return {
        {u"DBFileName", access.AccessFile.value_or("")},
        {u"AppOvrUpd", access.AccessRight == 1 ? "Append" : "Overwrite"},
        {u"ExportParameterFileName", ExportTextFilePath(folders, ExportParametersFileName)},
        {u"DetailFileName", folders.ExportDataPath},
        {u"FilePropMaster", ExportTextFilePath(folders, "ExportMaster.txt")},
        {u"HeaderFileName", ExportTextFilePath(folders, ExportFieldListFileName)},
        {u"ErrorMessage", ""},
        {u"pub_str_ShowHlink", hyperlinks ? "0" : "1"},
        {u"pub_str_RHlink", hyperlinks && access.AccessHyperlink == 1 ? "1" : "0"},
        {u"pub_str_InspectionType", insType},
    };
}
