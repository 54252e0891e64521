/*
 * Turns an import error code into its message by position in a fixed table.
 */
#include "operations/import/ImportExcelErrors.h"

#include <array>
#include <cstddef>

namespace {

// The order is part of the contract: code n is entry n - 1, so a new message goes at the end, and
// moving one would give the existing codes wrong texts.
constexpr std::array<std::string_view, 13> Messages = {
    "\t Invalid Worksheet. \r\n\t The selected worksheet does not \r\n\t contain application specific \r\n\t Export "
    "data.",
    "\t Invalid Worksheet. \r\n\t The selected worksheet contains \r\n\t multiple inspection data",
    "\t Invalid Worksheet. \r\n\t Mandatory fields does not found.",
    "\t Tampered Worksheet. \r\n\t Invalid NULL value.",
    "\t Tampered Worksheet. \r\n\t Probable Reason - Record Deletion",
    "\t Tampered Worksheet. \r\n\t Missing data",
    "\t Tampered Worksheet. \r\n\t Invalid Data Type",
    "\t Wrong Worksheet.\t\r\n\t No imposeable field is found.",
    "\t Tampered Worksheet.\t\r\n\t This field is not supported in impose",
    "\t Invalid Workbook. The selected workbook does not contain group data.",
    "\t Invalid Workbook. The selected workbook does not have File System scan data.",
    "\t Invalid Workbook. The selected workbook contains appended data.",
    "\t Import does not support Custom Attributes.\n\tThe selected Excel File contains Custom Property",
};

} // namespace

std::string_view ImportExcelError::Message(int32_t code)
{
    // Code 7 reads entry 6, "Invalid Data Type". The range is tested before the subtraction, so 0
    // and negative codes give an empty text and never index the table.
    return code >= 1 && code <= static_cast<int32_t>(Messages.size()) ? Messages[static_cast<size_t>(code - 1)]
                                                                      : std::string_view();
}
