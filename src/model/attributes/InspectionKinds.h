// The kinds of inspection a result comes from, as the result hand-over, the documents and the
// exports number them.
#pragma once

#include <cstdint>

namespace InspectionKinds {
// None yet, or a mail inspection was abandoned.
inline constexpr int32_t None = 0;
inline constexpr int32_t FileSystem = 1;
inline constexpr int32_t Outlook = 2;
inline constexpr int32_t ExcelImport = 3;
inline constexpr int32_t XmlImport = 4;
} // namespace InspectionKinds
