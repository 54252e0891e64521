// The class clsExportToXML, the only way into the XML side of the library: string properties put
// by name, one method called, a 16-bit result. Callers bind late, through IDispatch; the member
// table lists the properties' gets and puts, then the methods, in the interface's vtable order.
#pragma once

#include "platform/com/DispatchObject.h"
#include "platform/com/Guid.h"
#include "platform/com/ServerClass.h"

#include <cstdint>
#include <optional>
#include <string>

namespace merrowbind::xml {

inline constexpr platform::com::CLSID ClsExportToXMLClsid =
    platform::com::MakeGuid("{D35ECE76-A139-4AB4-8BE5-30E2A1233F8F}");
inline constexpr platform::com::IID ClsExportToXMLIid =
    platform::com::MakeGuid("{39900E51-6D25-4A97-83CF-BC59ACCC0233}");
inline constexpr const char* ClsExportToXMLProgId = "Merrowbind.clsExportToXML";

// The class as the library's class list names it.
platform::com::ServerClass ExportToXMLServerClass();

// A method's 16-bit result; nothing when a failure number does not fit in 16 bits, so that the
// call fails as a whole.
using MethodResult = std::optional<int16_t>;

class ClsExportToXML final : public platform::com::DispatchObject<ClsExportToXML> {
public:
    static constexpr platform::com::IID InterfaceIds[] = {ClsExportToXMLIid};
    static const platform::com::DispatchTable<ClsExportToXML>& Members();

    MethodResult ExportToXML();
    MethodResult ViewInHTML();
    MethodResult ViewInHTML_For_Export();
    MethodResult PrepareXmlFolderView();
    MethodResult PrepareXmlDataExport();
    MethodResult PrepareTextForImpose();
    MethodResult CreateFolderStructure();

    std::string pub_str_RelativePath;
    std::string pub_str_FilePropHdrMaster;
    std::string pub_str_FilePropOrgMaster;
    std::string pub_str_ExportDataFile;
    std::string pub_str_ExportParameterFileName;
    std::string pub_str_FilePropWholeMaster;
    std::string pub_str_XMLDataFileName;
    std::string pub_str_HTMLViewFileName;
    std::string pub_str_XSLTFileName;
    std::string pub_str_AppOvrUpd;
    std::string pub_str_ErrorMessage;
    int16_t pub_str_ErrorLevel = 0;
    std::string pub_str_ShowFolderName;
    std::string pub_str_ShowInsType;
    std::string pub_str_ShowInsDateTime;
    std::string pub_str_ShowFolderCount;
    std::string pub_str_ShowFileCount;
    std::string pub_str_ShowCustomHeader;
    std::string pub_str_ShowSaveButton;
    std::string pub_str_ShowPrintButton;
    std::string pub_str_ShowWithFile;
    std::string pub_str_InFolderName;
    std::string pub_str_IEVersion;
    std::string pub_str_InsType;
    std::string pub_str_CustomHeader;
    std::string pub_str_LaunchXmlHtml;
    std::string pub_str_FileLocationShow;
    std::string pub_str_FontStyle;
    std::string pub_str_FontSize;
    std::string pub_str_ForeColor;
    std::string pub_str_BackColorBody;
    std::string pub_str_BackColorHeader;
    std::string pub_str_TableView;
    std::string pub_str_ShowHyperlink;
    std::string pub_str_ShowFileType;
    std::string pub_str_RHlink;
    std::string pub_str_Out_Inspection_Type;
};

} // namespace merrowbind::xml
