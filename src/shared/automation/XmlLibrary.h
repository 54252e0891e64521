// The export library's XML class as the program binds it: by class identifier, then its dual
// interface, driven by member name.
#pragma once

#include "platform/com/Guid.h"

#include <string>
#include <string_view>

inline constexpr platform::com::CLSID XmlLibraryClsid =
    platform::com::MakeGuid("{D35ECE76-A139-4AB4-8BE5-30E2A1233F8F}");
inline constexpr platform::com::IID XmlLibraryInterfaceId =
    platform::com::MakeGuid("{39900E51-6D25-4A97-83CF-BC59ACCC0233}");

// The box when the class can't be bound; the help line is the last line.
std::string XmlLibraryNotRegisteredText(std::string_view helpLine);
