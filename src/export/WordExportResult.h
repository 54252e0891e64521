// The texts the Word export command shows when its run ends.
#pragma once

#include <string>
#include <string_view>

// The support address of the last failure line is a setting of its own.
inline constexpr std::string_view WordExportSupportAddress = "support@quiddex.example";

std::string WordExportSuccessText(std::string_view wordFile);
std::string WordExportFailureText();
