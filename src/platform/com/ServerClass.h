// A creatable class of a server: the program's built-in servers and the server libraries describe
// their classes this way.
#pragma once

#include "platform/com/DispatchObject.h"
#include "platform/com/Interfaces.h"

#include <string_view>

namespace platform::com {

using CreateInstanceFunction = HRESULT (*)(const IID& iid, void** object);

struct ServerClass {
    CLSID clsid;
    std::string_view progId; // letters, digits, '.' and '_', starting with a letter; 39 at most
    std::string_view name;   // the class's readable name
    CreateInstanceFunction create;
};

// The create function of a class built on DispatchObject.
template <class T>
HRESULT CreateInstanceOf(const IID& iid, void** object)
{
    return CreateObject<T>(iid, object);
}

// A class factory for one class; E_OUTOFMEMORY aside it always succeeds.
HRESULT CreateClassFactory(CreateInstanceFunction create, const IID& iid, void** factory);

bool IsValidProgId(std::string_view progId);

} // namespace platform::com
