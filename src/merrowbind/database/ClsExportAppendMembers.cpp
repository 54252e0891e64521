// The member table of clsExportAppend: property n has dispatch id 0x40030000 + n, its get and put
// in that order; the methods follow with their own ids.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/com/DispatchTable.h"

namespace merrowbind::database {

using namespace platform::com;
using Cls = ClsExportAppend;

namespace {

// The number is given by hand and does not come from the order of the lines: 5 makes 0x40030005
// for ErrorMessage. A client that has stored an id calls by it, so a new property needs a new
// number and the old ones must stay.
constexpr DISPID PropertyId(int n)
{
    return 0x40030000 + n;
}

// Fits a member that takes nothing and gives a bool into the table's handler form. The member is a
// template argument, so each use is a plain function with nothing captured. The call itself gives
// S_OK even when the member gives false, so a caller learns of the failure from the result value.
template <bool (Cls::*Run)()>
HRESULT CallTruth(Cls& object, DispatchCall& call)
{
    call.SetResult(Variant((object.*Run)()));
    return S_OK;
}

// fnTrim: the text of a value without the spaces at its ends; a value without a text form shows
// the failure and gives the empty text.
std::string TrimVariant(const VARIANT& value)
{
    // Empty and Null leave before the conversion, because Null cannot be changed to a BSTR and
    // would otherwise bring up the type mismatch box.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return {};
    Variant text;
    // Values of other types go through their text form, so the number 12 is trimmed as the text
    // 12.
    if (Failed(VariantChangeType(&text, &value, 0, VT_BSTR))) {
        ShowBox(xml::RunTimeErrorText(xml::ErrTypeMismatch), platform::box::Icon::Critical);
        return {};
    }
    return xml::TrimValue(BstrToUtf8(text.bstrVal));
}

} // namespace

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. One table serves every object: the handlers get the object as an argument and keep
// nothing of it.
const DispatchTable<Cls>& Cls::Members()
{
    static const auto table =
        DispatchTable<Cls>()
            .Property<&Cls::FilePropMaster>(u"FilePropMaster", PropertyId(0))
            .Property<&Cls::HeaderFileName>(u"HeaderFileName", PropertyId(1))
            .Property<&Cls::DetailFileName>(u"DetailFileName", PropertyId(2))
            .Property<&Cls::DBFileName>(u"DBFileName", PropertyId(3))
            .Property<&Cls::AppOvrUpd>(u"AppOvrUpd", PropertyId(4))
            .Property<&Cls::ErrorMessage>(u"ErrorMessage", PropertyId(5))
            .Property<&Cls::ExportParameterFileName>(u"ExportParameterFileName", PropertyId(6))
            .Property<&Cls::ErrorLevel>(u"ErrorLevel", PropertyId(7))
            .Property<&Cls::Relative_path>(u"Relative_path", PropertyId(8))
            .Property<&Cls::pub_str_InspectionType>(u"pub_str_InspectionType", PropertyId(9))
            .Property<&Cls::pub_str_ShowHlink>(u"pub_str_ShowHlink", PropertyId(10))
            .Property<&Cls::pub_str_RHlink>(u"pub_str_RHlink", PropertyId(11))
            .Method(u"ExportAccess", 0x60030000, {}, VT_I2,
                    [](Cls& object, DispatchCall& call) {
                        call.SetResult(Variant(object.ExportAccess()));
                        return S_OK;
                    })
            .Method(u"PopulateParamVariables", 0x60030009, {}, VT_BOOL, CallTruth<&Cls::PopulateParamVariables>)
            .Method(u"PopulateParamSheet", 0x6003000A, {{u"RowNo", VT_I4}}, VT_BOOL,
                    [](Cls& object, DispatchCall& call) {
                        // Arguments are read by their place in the parameter list declared with
                        // the method, counted from 0, and the getter has to fit the declared type:
                        // I4 for VT_I4, Text for VT_BSTR.
                        call.SetResult(Variant(object.PopulateParamSheet(call.I4(0))));
                        return S_OK;
                    })
            .Method(u"AppendData", 0x6003000B, {{u"RowNo", VT_I4}, {u"DetailFileName", VT_BSTR}}, VT_BOOL,
                    [](Cls& object, DispatchCall& call) {
                        // The row number is passed as a local copy and nothing here copies it
                        // back, so the caller's RowNo keeps its value whatever AppendData does
                        // with it.
                        int32_t row = call.I4(0);
                        call.SetResult(Variant(object.AppendData(row, call.Text(1))));
                        return S_OK;
                    })
            .Method(u"Create_Header", 0x6003000C, {}, VT_BOOL, CallTruth<&Cls::Create_Header>)
            .Method(u"InsertCol", 0x6003000D, {{u"ColNo", VT_BSTR}, {u"PropName", VT_BSTR}}, VT_BOOL,
                    [](Cls& object, DispatchCall& call) {
                        call.SetResult(Variant(object.InsertCol(call.Text(0), call.Text(1))));
                        return S_OK;
                    })
            .Method(u"CreateFile", 0x6003000E, {}, VT_BOOL, CallTruth<&Cls::CreateFile>)
            .Method(u"PopulateParamTable", 0x6003000F, {}, VT_BOOL, CallTruth<&Cls::PopulateParamTable>)
            .Method(u"Prepare_Table", 0x60030010, {{u"DetailFileName", VT_BSTR}}, VT_BOOL,
                    [](Cls& object, DispatchCall& call) {
                        // Prepare_Table works on the database held in Db, so a method that opens
                        // it, such as Create_DB, has to come first on the same object.
                        call.SetResult(Variant(object.Prepare_Table(call.Text(0))));
                        return S_OK;
                    })
            .Method(u"CreateDB", 0x60030011, {}, VT_BOOL, CallTruth<&Cls::CreateDB>)
            .Method(u"Create_DB", 0x60030014, {}, VT_BOOL, CallTruth<&Cls::Create_DB>)
            .Method(u"GetPropType", 0x60030015, {{u"PropertyName", VT_BSTR}}, VT_I2,
                    [](Cls& object, DispatchCall& call) {
                        // The codes pass through unchanged: 0 for an unknown name, -1 for a master
                        // list shorter than its count.
                        call.SetResult(Variant(object.GetPropType(call.Text(0))));
                        return S_OK;
                    })
            .Method(u"PutData", 0x60030016, {{u"ColNo", VT_BSTR}, {u"PropName", VT_BSTR}}, VT_BOOL,
                    [](Cls& object, DispatchCall& call) {
                        call.SetResult(Variant(object.PutData(call.Text(0), call.Text(1))));
                        return S_OK;
                    })
            .Method(u"Create_Group", 0x60030017, {{u"StartRowNo", VT_I4}, {u"EndRowNo", VT_I4}}, VT_BOOL,
                    [](Cls& object, DispatchCall& call) {
                        // The catch has to stand inside the handler, since CaughtFailure reads the
                        // exception being handled. When Create_Group throws, SetResult is not
                        // reached and the call carries the description instead of a truth value.
                        try {
                            call.SetResult(Variant(object.Create_Group(call.I4(0), call.I4(1))));
                            return S_OK;
                        } catch (...) {
                            // The one member whose failure reaches the caller as the call's result.
                            return call.Raise("Merrowbind", CaughtFailure().description);
                        }
                    })
            .Method(u"fnTrim", 0x6003001B, {{u"vntStr", VT_VARIANT}}, VT_BSTR, [](Cls&, DispatchCall& call) {
                // The raw VARIANT is handed on, not a converted text, so that TrimVariant can
                // still tell Empty and Null from other values. No object state is used.
                call.SetResult(Variant(TrimVariant(call.Arg(0))));
                return S_OK;
            });
    return table;
}

ServerClass ExportAppendServerClass()
{
    // Ties the class id and the ProgId to the factory for this class. The factory is passed as a
    // pointer and is not run here.
    return {ClsExportAppendClsid, ClsExportAppendProgId, "clsExportAppend", &CreateInstanceOf<Cls>};
}

} // namespace merrowbind::database
