// "Excel.Application" as an automation object of this process, over real .xlsx files: the
// application with its Workbooks, each workbook's Worksheets and BuiltinDocumentProperties, a
// sheet's Range, Outline and Hyperlinks, and a range's Value, Font, Interior, Borders, rows,
// columns and grouping. Version answers "11.0"; SheetsInNewWorkbook starts at 3.
#pragma once

#include <string_view>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Guid.h"

namespace platform::excel {

inline constexpr std::string_view ExcelApplicationProgId = "Excel.Application";
inline constexpr platform::com::CLSID ExcelApplicationClassId =
    platform::com::MakeGuid("{6B1E2C04-93D5-4C0B-A7E2-5F3D8C21B9A6}");

// Makes "Excel.Application" creatable in this process for as long as the handle lives.
[[nodiscard]] platform::com::BuiltInClassRegistration RegisterExcelApplicationClass();

} // namespace platform::excel
