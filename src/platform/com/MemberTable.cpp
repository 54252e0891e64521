/*
 * Resolves names and prepares arguments for classes described by MemberInfo rows. For a call,
 * PrepareMemberCall picks a row, MapArguments works out which rgvarg entry feeds each parameter,
 * and ConvertArguments fills the DispatchCall. The caller then runs the row's handler and passes
 * the outcome to CompleteMemberCall. Nothing is kept here between calls.
 */
#include "platform/com/MemberTable.h"

#include <optional>

namespace platform::com {

namespace {

// Characters outside A to Z stay as they are, so accented letters match only in the same case.
char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// b is null-terminated and must not be null; a carries its length. The test inside the loop stops
// at the end of a shorter b, and the last test rejects a longer one, such as "Names" against
// "Name".
bool SameName(std::u16string_view a, const OLECHAR* b)
{
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == u'\0' || FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return b[i] == u'\0';
}

// The first row wins; a property's get and put rows share one id, so either gives the same answer.
const MemberInfo* FindByName(std::span<const MemberInfo> members, const OLECHAR* name)
{
    for (const MemberInfo& member : members)
        if (SameName(member.name, name))
            return &member;
    return nullptr;
}

// The parameter position of a name, looked up over every row of the member (get and put rows
// of a property may name different parameters).
std::optional<DISPID> FindParam(std::span<const MemberInfo> members, DISPID id, const OLECHAR* name)
{
    for (const MemberInfo& member : members) {
        if (member.id != id)
            continue;
        for (size_t i = 0; i < member.params.size(); ++i)
            if (SameName(member.params[i].name, name))
                return static_cast<DISPID>(i);
    }
    return std::nullopt;
}

// Puts the index of the matching row in chosen, which DispatchTable::Invoke uses to find the
// handler; without a match chosen stays untouched. A put flag outranks the others. With both
// method and get set, a method row is preferred and the get row is the fallback.
const MemberInfo* ChooseRow(std::span<const MemberInfo> members, DISPID id, WORD flags, size_t& chosen)
{
    const auto find = [&](MemberKind kind) -> const MemberInfo* {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].id == id && members[i].kind == kind) {
                chosen = i;
                return &members[i];
            }
        return nullptr;
    };
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        return find(MemberKind::PropertyPut);
    const MemberInfo* row = nullptr;
    if (flags & DISPATCH_METHOD)
        row = find(MemberKind::Method);
    if (!row && (flags & DISPATCH_PROPERTYGET))
        row = find(MemberKind::PropertyGet);
    return row;
}

HRESULT CheckParams(const DISPPARAMS* params)
{
    if (!params)
        return E_INVALIDARG;
    // Named arguments are part of cArgs, so cNamedArgs may not exceed it; MapArguments relies on
    // that when it subtracts the two as unsigned numbers.
    if ((params->cArgs && !params->rgvarg) || params->cNamedArgs > params->cArgs
        || (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;
    return S_OK;
}

bool IsMissingMarker(const VARIANT& value)
{
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

// For each parameter of the member the rgvarg index that supplies it, or -1.
HRESULT MapArguments(const MemberInfo& member, const DISPPARAMS& params, std::vector<int64_t>& source,
                     uint32_t* argumentError)
{
    const size_t count = member.params.size();
    source.assign(count, -1);
    // A put's last parameter is the new value; the others take the named and positional arguments.
    const size_t slots = member.kind == MemberKind::PropertyPut ? count - 1 : count;
    uint32_t named = params.cNamedArgs;
    uint32_t firstNamed = 0;
    if (member.kind == MemberKind::PropertyPut) {
        // A zero count must leave here, because slots has wrapped around for a put without
        // parameters.
        if (named == 0 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || count == 0)
            return DISP_E_PARAMNOTFOUND;
        source[count - 1] = 0;
        firstNamed = 1;
    }
    for (uint32_t i = firstNamed; i < named; ++i) {
        const DISPID position = params.rgdispidNamedArgs[i];
        // Rejects a position out of range, one given twice, and the slot of a put's new value.
        if (position < 0 || static_cast<size_t>(position) >= slots || source[static_cast<size_t>(position)] >= 0) {
            if (argumentError)
                *argumentError = i;
            return DISP_E_PARAMNOTFOUND;
        }
        source[static_cast<size_t>(position)] = i;
    }
    const uint32_t positional = params.cArgs - named;
    if (positional > slots)
        return DISP_E_BADPARAMCOUNT;
    // Example: three parameters, cArgs 3, one named argument for position 2. source[2] is already
    // 0, positional is 2, and the loop sets source[0] = 3 - 1 - 0 = 2 and source[1] = 1.
    for (uint32_t j = 0; j < positional; ++j) {
        if (source[j] >= 0)
            return DISP_E_PARAMNOTFOUND;
        source[j] = params.cArgs - 1 - j; // positional arguments come last first
    }
    return S_OK;
}

HRESULT ConvertArguments(const MemberInfo& member, const DISPPARAMS& params, const std::vector<int64_t>& source,
                         DispatchCall& call, uint32_t* argumentError)
{
    std::vector<Variant>& arguments = call.Arguments();
    arguments.resize(member.params.size());
    for (size_t i = 0; i < member.params.size(); ++i) {
        const ParamInfo& param = member.params[i];
        const VARIANT* given = source[i] >= 0 ? &params.rgvarg[source[i]] : nullptr;
        // An argument not given and the marker are treated alike for an optional parameter; for a
        // required one they give different codes.
        if (!given || IsMissingMarker(*given)) {
            if (!param.optional)
                return given ? DISP_E_PARAMNOTOPTIONAL : DISP_E_BADPARAMCOUNT;
            arguments[i] = Variant::Error(DISP_E_PARAMNOTFOUND);
            continue;
        }
        const HRESULT hr = param.type == VT_VARIANT ? VariantCopy(&arguments[i], given)
                                                    : VariantChangeType(&arguments[i], given, 0, param.type);
        if (Failed(hr)) {
            if (argumentError)
                *argumentError = static_cast<uint32_t>(source[i]);
            return hr == E_OUTOFMEMORY ? hr : DISP_E_TYPEMISMATCH;
        }
    }
    return S_OK;
}

} // namespace

HRESULT ResolveMemberNames(std::span<const MemberInfo> members, const IID& iid, const OLECHAR* const* names,
                           uint32_t count, DISPID* ids)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Set first, so that an unknown member name leaves DISPID_UNKNOWN in each entry.
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    const MemberInfo* member = names[0] ? FindByName(members, names[0]) : nullptr;
    if (!member)
        return DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    HRESULT hr = S_OK;
    // An unknown parameter name does not end the loop: the remaining ones are still resolved and
    // hr reports the failure.
    for (uint32_t i = 1; i < count; ++i) {
        const auto position = names[i] ? FindParam(members, member->id, names[i]) : std::nullopt;
        if (position)
            ids[i] = *position;
        else
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT PrepareMemberCall(std::span<const MemberInfo> members, DISPID id, const IID& iid, WORD flags,
                          const DISPPARAMS* params, DispatchCall& call, size_t& chosen, uint32_t* argumentError)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (const HRESULT hr = CheckParams(params); Failed(hr))
        return hr;
    const MemberInfo* member = ChooseRow(members, id, flags, chosen);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    std::vector<int64_t> source;
    if (const HRESULT hr = MapArguments(*member, *params, source, argumentError); Failed(hr))
        return hr;
    return ConvertArguments(*member, *params, source, call, argumentError);
}

HRESULT CompleteMemberCall(const MemberInfo& member, DispatchCall& call, VARIANT* result)
{
    if (!result)
        return S_OK;
    VariantInit(result);
    if (member.resultType == VT_EMPTY)
        return S_OK;
    // Detach hands the value over without a copy, so the call no longer owns it.
    if (member.resultType == VT_VARIANT || call.Result().vt == member.resultType) {
        *result = call.Result().Detach();
        return S_OK;
    }
    // A failed conversion becomes the result of Invoke although the handler has already run.
    return VariantChangeType(result, &call.Result(), 0, member.resultType);
}

} // namespace platform::com
