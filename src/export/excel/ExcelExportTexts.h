// The texts of the Excel export's boxes.
#pragma once

#include <string>
#include <string_view>

#include "export/frame/ExportHelpAddress.h"

namespace excel_texts {

// Caption of the boxes raised while the export is running; its trailing space is part of the text.
// The closing box uses ResultCaption.
inline constexpr std::string_view FailureCaption = "Export to Excel ";
inline constexpr std::string_view ResultCaption = "Export to Excel";

// Lead used by ExcelExporter::InternalProblem, which adds the detail of the step that failed.
inline constexpr std::string_view InternalProblem =
    "Export to Excel has experienced some internal problem. Please re-start the application, inspect and try to "
    "export to a different Excel file. ";
// Lead for the case where no class is found for Excel.Application.
inline constexpr std::string_view ExcelNotFound =
    "Quiddex cannot locate the Excel application. If Excel is not installed, please install it. If it is "
    "installed, please confirm if it opens Excel files properly. If Excel works normally on the machine, close all "
    "Excel files and re-start Quiddex again. ";
// Lead for the case where the class is found but the object can't be created.
inline constexpr std::string_view ExcelDoesNotStart =
    "Quiddex cannot start the Excel application. Check if Excel is already running, close all Excel files and "
    "re-start Quiddex again. ";
inline constexpr std::string_view ExcelDoesNotStop =
    "Quiddex cannot stop the Excel application. This may cause problems for opening Excel files in future. Please "
    "end the Excel processes from Task Manager. Note that all Excel applications would automatically stop and close "
    "when the machine is shutdown. ";
// Shown by itself, without the reporting lines of FailureText, when an append target is refused.
inline constexpr std::string_view NotValidWorkbook =
    "It is not a valid Excel work book for exporting inspection data. Either the selected file is not generated "
    "from the Quiddex application or the existing hyperlink type in the Excel sheet does not match with current "
    "settings. \r\nPlease select an appropriate Excel file to proceed.";
// The export adds five columns to the selected attributes, so 102 of them fill 107 columns and end
// at DC. The next column, DD, holds the raw sheet's row marker that an append reads.
inline constexpr std::string_view TooManyAttributes =
    "At most 102 attributes fit into an Excel export: the columns after them hold the workbook's markers. Please "
    "select fewer attributes and export again.";

// lead, "\r\n\r\n", the reporting sentence, the detail line.
inline std::string FailureText(std::string_view lead, std::string_view detail)
{
    // The detail follows the line break unchanged, so any leading space or closing full stop has
    // to come with it.
    return std::string(lead) + "\r\n\r\n"
        + "If the problem persists, please report the following message with the installed Excel version (97, "
          "2000, XP, 2003) to "
        + ExportHelpAddress() + ". \r\n" + std::string(detail);
}

// Shown by GroupRows for a major version outside 7 to 11, which includes the 0 it uses for an
// unreadable version.
inline std::string VersionText()
{
    // The first piece is made a std::string because two string literals can't be joined with +.
    return std::string("Export to Excel has detected an invalid version for Microsoft Excel as a part of the Office "
                       "Suite. Please note that supported Office versions are - Office 95, Office 97, Office 2000 "
                       "and Office XP. \r\n")
        + "This error may be caused due to improperly installed Office Applications. To be confirmed, attempt to "
          "use EXCEL.You may proceed even in the presence of this error; but you would not get the data grouped in "
          "the exported file. \r\n\r\n"
        + "If the problem persists, please report the following message to " + ExportHelpAddress() + ". ";
}

// The name is quoted as given; ShowResult passes the file from the settings, not the full path.
inline std::string SuccessText(std::string_view file)
{
    return "Export to Excel file \r\n\r\n\"" + std::string(file) + "\"\r\n\r\nhas been successfully completed.";
}

// Names neither the file nor a cause, so it fits every way a run can fail.
inline std::string FailedRunText()
{
    return std::string("Export to Excel has experienced some problem.\r\n")
        + "Please try to export to a new Excel file.\r\n"
        + "If the problem continues, re-start the application, inspect and export again.\r\n\r\n"
        + "If the problem persists, please report the following message to " + ExportHelpAddress() + ". \r\n";
}

} // namespace excel_texts
