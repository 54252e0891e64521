// The PDF document as an automation object, "AcroExch.PDDoc", for callers that reach it by late
// binding: Open, GetFlags, GetInfo, SetInfo, GetNumPages, AcquirePage, Save and Close. A page
// answers GetSize with a point whose x and y are its width and height in points.
#pragma once

#include <string_view>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Guid.h"

namespace platform::pdf {

inline constexpr std::string_view PdDocProgId = "AcroExch.PDDoc";
inline constexpr platform::com::CLSID PdDocClassId = platform::com::MakeGuid("{EFA0DE8C-6ACD-468D-B951-0D8EC4ECDA21}");

// Makes "AcroExch.PDDoc" creatable in this process for as long as the handle lives.
[[nodiscard]] platform::com::BuiltInClassRegistration RegisterPdDocClass();

} // namespace platform::pdf
