// The interfaces of our COM: IUnknown, IDispatch, IClassFactory, with the dispatch records.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

#include <cstdint>

namespace platform::com {

using DISPID = int32_t;
using LCID = uint32_t;
using WORD = uint16_t;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// Invocation flags of IDispatch::Invoke.
inline constexpr WORD DISPATCH_METHOD = 1;
inline constexpr WORD DISPATCH_PROPERTYGET = 2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 8;

// Arguments of one invocation: rgvarg holds the named arguments first (in the order of
// rgdispidNamedArgs), then the positional ones, last argument first.
struct DISPPARAMS {
    VARIANTARG* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    uint32_t cArgs = 0;
    uint32_t cNamedArgs = 0;
};

// What a server tells about a failure it raised with DISP_E_EXCEPTION.
struct EXCEPINFO {
    WORD wCode = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    BSTR bstrHelpFile = nullptr;
    uint32_t dwHelpContext = 0;
    SCODE scode = 0;
};

// Frees the texts of the record and zeroes it.
void ClearExcepInfo(EXCEPINFO* info);

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDispatch : public IUnknown {
public:
    // names[0] is the member, further names are its parameters (their ids are their positions).
    virtual HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, const IID& iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, uint32_t* argumentError) = 0;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

// The identifier each interface type answers to in QueryInterface.
template <class T>
struct InterfaceId;
template <>
struct InterfaceId<IUnknown> {
    static constexpr IID value = IID_IUnknown;
};
template <>
struct InterfaceId<IDispatch> {
    static constexpr IID value = IID_IDispatch;
};
template <>
struct InterfaceId<IClassFactory> {
    static constexpr IID value = IID_IClassFactory;
};

} // namespace platform::com
