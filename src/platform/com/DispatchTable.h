// The member table of one late-bound class: each row describes a member and names the function
// that runs it, so GetIDsOfNames and Invoke need no hand-written switch per object.
//
//   static const DispatchTable<Sheet>& Members() {
//       static const auto table = DispatchTable<Sheet>()
//           .Property<&Sheet::name_>(u"Name", 1)
//           .Method(u"Activate", 2, {}, VT_EMPTY, [](Sheet& s, DispatchCall&) { return s.Activate(); });
//       return table;
//   }
#pragma once

#include "platform/com/MemberTable.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::com {

// The automation type that stands for a C++ field type in a table property.
template <class V>
constexpr VARTYPE VarTypeOf()
{
    if constexpr (std::is_same_v<V, std::string>)
        return VT_BSTR;
    else if constexpr (std::is_same_v<V, bool>)
        return VT_BOOL;
    else if constexpr (std::is_same_v<V, int16_t>)
        return VT_I2;
    else if constexpr (std::is_same_v<V, int32_t>)
        return VT_I4;
    else if constexpr (std::is_same_v<V, double>)
        return VT_R8;
    else
        static_assert(sizeof(V) == 0, "no automation type for this field type");
}

template <class V>
V FieldFromVariant(const VARIANT& value)
{
    if constexpr (std::is_same_v<V, std::string>)
        return BstrToUtf8(value.bstrVal);
    else if constexpr (std::is_same_v<V, bool>)
        return value.boolVal != VARIANT_FALSE;
    else if constexpr (std::is_same_v<V, int16_t>)
        return value.iVal;
    else if constexpr (std::is_same_v<V, int32_t>)
        return value.lVal;
    else
        return value.dblVal;
}

template <class T>
class DispatchTable {
public:
    using Handler = HRESULT (*)(T& object, DispatchCall& call);

    DispatchTable& Method(std::u16string_view name, DISPID id, std::vector<ParamInfo> params, VARTYPE result,
                          Handler handler)
    {
        return Add({name, id, MemberKind::Method, std::move(params), result}, handler);
    }
    DispatchTable& Get(std::u16string_view name, DISPID id, std::vector<ParamInfo> params, VARTYPE result,
                       Handler handler)
    {
        return Add({name, id, MemberKind::PropertyGet, std::move(params), result}, handler);
    }
    // A member that callers both call and read as a property.
    DispatchTable& GetOrCall(std::u16string_view name, DISPID id, std::vector<ParamInfo> params, VARTYPE result,
                             Handler handler)
    {
        Get(name, id, params, result, handler);
        return Method(name, id, std::move(params), result, handler);
    }
    // params ends with the new value.
    DispatchTable& Put(std::u16string_view name, DISPID id, std::vector<ParamInfo> params, Handler handler)
    {
        return Add({name, id, MemberKind::PropertyPut, std::move(params), VT_EMPTY}, handler);
    }

    // A property stored in a field of the object: the get returns it, the put stores it.
    template <auto Field>
    DispatchTable& Property(std::u16string_view name, DISPID id)
    {
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*Field)>;
        Get(name, id, {}, VarTypeOf<V>(), [](T& object, DispatchCall& call) {
            call.SetResult(Variant(object.*Field));
            return S_OK;
        });
        return Put(name, id, {{u"value", VarTypeOf<V>()}}, [](T& object, DispatchCall& call) {
            object.*Field = FieldFromVariant<V>(call.Arg(0));
            return S_OK;
        });
    }

    std::span<const MemberInfo> Members() const { return members_; }

    HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count, DISPID* ids) const
    {
        return ResolveMemberNames(members_, iid, names, count, ids);
    }

    HRESULT Invoke(T& object, DISPID id, const IID& iid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, uint32_t* argumentError) const
    {
        DispatchCall call(exception);
        size_t row = 0;
        if (const HRESULT hr = PrepareMemberCall(members_, id, iid, flags, params, call, row, argumentError);
            Failed(hr))
            return hr;
        if (const HRESULT hr = handlers_[row](object, call); Failed(hr))
            return hr;
        return CompleteMemberCall(members_[row], call, result);
    }

private:
    DispatchTable& Add(MemberInfo info, Handler handler)
    {
        members_.push_back(std::move(info));
        handlers_.push_back(handler);
        return *this;
    }

    std::vector<MemberInfo> members_;
    std::vector<Handler> handlers_;
};

} // namespace platform::com
