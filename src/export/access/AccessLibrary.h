// The export library's database class as the program binds it: by class identifier, then its
// dual interface, driven by member name.
#pragma once

#include "platform/com/Guid.h"

inline constexpr platform::com::CLSID AccessLibraryClsid =
    platform::com::MakeGuid("{D850E161-3A17-494A-BEDD-18B9A3E58CC4}");
inline constexpr platform::com::IID AccessLibraryInterfaceId =
    platform::com::MakeGuid("{61474BF7-AD3A-4265-8CFE-FB5EC0DDDAF0}");
