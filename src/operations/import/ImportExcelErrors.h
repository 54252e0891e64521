// The Excel import's error codes and their messages.
#pragma once

#include <cstdint>
#include <string_view>

// The import's error codes; a message is shown as the message, " \r\n\t" and the detail text.
namespace ImportExcelError {
inline constexpr int32_t InvalidDataType = 7;
inline constexpr int32_t NoGroupData = 10;
inline constexpr int32_t AppendedData = 12;
inline constexpr int32_t NotExportData = 1;
// The message of a code 1-13; empty for any other.
std::string_view Message(int32_t code);
} // namespace ImportExcelError
