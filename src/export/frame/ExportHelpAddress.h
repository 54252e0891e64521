// Where users get help: the address the last line of every export's failure text names. It is a
// value of the registry file, so an installation can point it at its own support.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view HelpAddressKey = "Software\\Quiddex\\Support";
inline constexpr std::string_view HelpAddressName = "HelpAddress";
inline constexpr std::string_view DefaultHelpAddress = "support@quiddex.example";

std::string ExportHelpAddress();

// "If the problem persists, please report the following message to <address>. \r\n"
std::string ReportProblemLine();
