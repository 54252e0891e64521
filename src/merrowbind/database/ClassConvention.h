// What the procedures of clsExportAppend share: their two ways of reporting a caught failure, the
// boxes without a caption, and the readers of the comma files.
#pragma once

#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/RunTimeError.h"

#include "platform/box/MessageBox.h"

#include <string>
#include <string_view>
#include <vector>

namespace merrowbind::database {

using xml::Failure;

// The failure being handled (call inside a catch block); database failures keep their numbers.
Failure CaughtFailure();

// "VB Runtime Error :-" CR LF "Error Code = " number CR LF "Error Description = " description.
std::string RunTimeErrorText(const Failure& failure);

// A box with an OK button and no caption of its own.
void ShowBox(std::string_view text, platform::box::Icon icon = platform::box::Icon::None);

// The fields of one line of a comma file: a field stands between double quotes, a double quote
// inside it written twice, so a comma inside it is text. An unquoted field runs to the next comma.
std::vector<std::string> SplitCommaFields(std::string_view line);

using xml::CellValue;

// The leading whole number of a text, with its sign (0 when there is none), in 64 bits.
int64_t LeadingInteger(std::string_view text);

} // namespace merrowbind::database
