// The texts of the result box of each export command: success, the refused append, and the
// failure text that asks the user to report the problem.
#pragma once

#include "export/frame/ExportCommandFrame.h"

#include <string>
#include <string_view>

inline constexpr std::string_view AppendRefusedText = "Error! Cannot Append Different Inspection Type Data";

// The general failure text of an export by its name ("XML", "Access", "Word"), ending with the
// line that names the help address.
std::string ExportFailureText(std::string_view exportName);

// Success when the library returned 0; the append text only for the library's refusal (status 1)
// in append mode.
std::string XmlResultText(const ExportOutcome& outcome, const std::string& file, bool append);
// Status 0 success, 2 the append text, else the failure text with the library's message.
std::string AccessResultText(const ExportOutcome& outcome, const std::string& file, bool append);
std::string WordResultText(const ExportOutcome& outcome, const std::string& file, bool append);
