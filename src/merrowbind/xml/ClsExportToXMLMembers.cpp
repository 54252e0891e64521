// The member table of clsExportToXML: property n has dispatch id 0x40030000 + n, its get and put
// in that order; the seven methods follow with ids from 0x60030000.
#include "merrowbind/xml/ClsExportToXML.h"

#include "platform/com/DispatchTable.h"

namespace merrowbind::xml {

using namespace platform::com;
using Cls = ClsExportToXML;

namespace {

// The number is added to the base, so pub_str_Out_Inspection_Type, number 36, gets 0x40030024.
// Late-bound callers may keep an id once they have looked it up, so a property's number must stay
// its own when others are added.
constexpr DISPID PropertyId(int n)
{
    return 0x40030000 + n;
}

// Methods count from 0 again on a base of their own, so a new property never moves a method's id:
// CreateFolderStructure, number 6, is 0x60030006 however many properties come before it.
constexpr DISPID MethodId(int k)
{
    return 0x60030000 + k;
}

// Makes one plain function for each method of the class. The method is a template argument rather
// than a call argument, so each instance has the same signature and can stand in the table, while
// the object arrives with the call.
template <MethodResult (Cls::*Run)()>
HRESULT CallMethod(Cls& object, DispatchCall& call)
{
    const MethodResult result = (object.*Run)();
    // This tests whether there is a result, not whether it is zero: a method that returns 0 goes
    // on to SetResult, and only an empty result raises an error, under the class's ProgID.
    if (!result)
        return call.Raise(ClsExportToXMLProgId, "The failure number does not fit in the result.");
    // The value is still an int16_t here, which agrees with the VT_I2 that the table declares for
    // the methods. A wider MethodResult would need both places changed together.
    call.SetResult(Variant(*result));
    return S_OK;
}

} // namespace

// The names here are what late-bound callers ask for, so renaming a field must leave its text
// alone. Each row ties a name and an id to a field or method by hand: a wrong pairing of two
// string fields still compiles. pub_str_ErrorLevel is the one property held as a 16-bit number,
// despite its prefix.
const DispatchTable<Cls>& Cls::Members()
{
    // Built once, on the first call, and shared by all objects of the class. The language makes
    // that first initialization thread-safe, and the reference returned stays good because the
    // table is static.
    static const auto table =
        DispatchTable<Cls>()
            .Property<&Cls::pub_str_RelativePath>(u"pub_str_RelativePath", PropertyId(0))
            .Property<&Cls::pub_str_FilePropHdrMaster>(u"pub_str_FilePropHdrMaster", PropertyId(1))
            .Property<&Cls::pub_str_FilePropOrgMaster>(u"pub_str_FilePropOrgMaster", PropertyId(2))
            .Property<&Cls::pub_str_ExportDataFile>(u"pub_str_ExportDataFile", PropertyId(3))
            .Property<&Cls::pub_str_ExportParameterFileName>(u"pub_str_ExportParameterFileName", PropertyId(4))
            .Property<&Cls::pub_str_FilePropWholeMaster>(u"pub_str_FilePropWholeMaster", PropertyId(5))
            .Property<&Cls::pub_str_XMLDataFileName>(u"pub_str_XMLDataFileName", PropertyId(6))
            .Property<&Cls::pub_str_HTMLViewFileName>(u"pub_str_HTMLViewFileName", PropertyId(7))
            .Property<&Cls::pub_str_XSLTFileName>(u"pub_str_XSLTFileName", PropertyId(8))
            .Property<&Cls::pub_str_AppOvrUpd>(u"pub_str_AppOvrUpd", PropertyId(9))
            .Property<&Cls::pub_str_ErrorMessage>(u"pub_str_ErrorMessage", PropertyId(10))
            .Property<&Cls::pub_str_ErrorLevel>(u"pub_str_ErrorLevel", PropertyId(11))
            .Property<&Cls::pub_str_ShowFolderName>(u"pub_str_ShowFolderName", PropertyId(12))
            .Property<&Cls::pub_str_ShowInsType>(u"pub_str_ShowInsType", PropertyId(13))
            .Property<&Cls::pub_str_ShowInsDateTime>(u"pub_str_ShowInsDateTime", PropertyId(14))
            .Property<&Cls::pub_str_ShowFolderCount>(u"pub_str_ShowFolderCount", PropertyId(15))
            .Property<&Cls::pub_str_ShowFileCount>(u"pub_str_ShowFileCount", PropertyId(16))
            .Property<&Cls::pub_str_ShowCustomHeader>(u"pub_str_ShowCustomHeader", PropertyId(17))
            .Property<&Cls::pub_str_ShowSaveButton>(u"pub_str_ShowSaveButton", PropertyId(18))
            .Property<&Cls::pub_str_ShowPrintButton>(u"pub_str_ShowPrintButton", PropertyId(19))
            .Property<&Cls::pub_str_ShowWithFile>(u"pub_str_ShowWithFile", PropertyId(20))
            .Property<&Cls::pub_str_InFolderName>(u"pub_str_InFolderName", PropertyId(21))
            .Property<&Cls::pub_str_IEVersion>(u"pub_str_IEVersion", PropertyId(22))
            .Property<&Cls::pub_str_InsType>(u"pub_str_InsType", PropertyId(23))
            .Property<&Cls::pub_str_CustomHeader>(u"pub_str_CustomHeader", PropertyId(24))
            .Property<&Cls::pub_str_LaunchXmlHtml>(u"pub_str_LaunchXmlHtml", PropertyId(25))
            .Property<&Cls::pub_str_FileLocationShow>(u"pub_str_FileLocationShow", PropertyId(26))
            .Property<&Cls::pub_str_FontStyle>(u"pub_str_FontStyle", PropertyId(27))
            .Property<&Cls::pub_str_FontSize>(u"pub_str_FontSize", PropertyId(28))
            .Property<&Cls::pub_str_ForeColor>(u"pub_str_ForeColor", PropertyId(29))
            .Property<&Cls::pub_str_BackColorBody>(u"pub_str_BackColorBody", PropertyId(30))
            .Property<&Cls::pub_str_BackColorHeader>(u"pub_str_BackColorHeader", PropertyId(31))
            .Property<&Cls::pub_str_TableView>(u"pub_str_TableView", PropertyId(32))
            .Property<&Cls::pub_str_ShowHyperlink>(u"pub_str_ShowHyperlink", PropertyId(33))
            .Property<&Cls::pub_str_ShowFileType>(u"pub_str_ShowFileType", PropertyId(34))
            .Property<&Cls::pub_str_RHlink>(u"pub_str_RHlink", PropertyId(35))
            .Property<&Cls::pub_str_Out_Inspection_Type>(u"pub_str_Out_Inspection_Type", PropertyId(36))
            .Method(u"ExportToXML", MethodId(0), {}, VT_I2, CallMethod<&Cls::ExportToXML>)
            .Method(u"ViewInHTML", MethodId(1), {}, VT_I2, CallMethod<&Cls::ViewInHTML>)
            .Method(u"ViewInHTML_For_Export", MethodId(2), {}, VT_I2, CallMethod<&Cls::ViewInHTML_For_Export>)
            .Method(u"PrepareXmlFolderView", MethodId(3), {}, VT_I2, CallMethod<&Cls::PrepareXmlFolderView>)
            .Method(u"PrepareXmlDataExport", MethodId(4), {}, VT_I2, CallMethod<&Cls::PrepareXmlDataExport>)
            .Method(u"PrepareTextForImpose", MethodId(5), {}, VT_I2, CallMethod<&Cls::PrepareTextForImpose>)
            .Method(u"CreateFolderStructure", MethodId(6), {}, VT_I2, CallMethod<&Cls::CreateFolderStructure>);
    return table;
}

// Ties the CLSID and ProgID to the function that creates the object. Only the function's address
// is handed over, so listing the class creates no instance.
ServerClass ExportToXMLServerClass()
{
    return {ClsExportToXMLClsid, ClsExportToXMLProgId, "clsExportToXML", &CreateInstanceOf<Cls>};
}

} // namespace merrowbind::xml
