// Texts at COM boundaries: the program's UTF-8 texts and the UTF-16 wide strings of automation.
#pragma once

#include "platform/com/Bstr.h"

#include <string>
#include <string_view>

// UTF-8 to UTF-16 and back; broken sequences become U+FFFD, so neither fails.
std::u16string MultiByte2WideChar(std::string_view text);
std::string WideChar2MultiByte(std::u16string_view text);

// A new automation string holding a copy of `text`; throws Exception "Could not allocate string"
// when there is no memory for it.
platform::com::Bstr AllocateBstr(std::u16string_view text);
// Releases the string; returns 0.
int FreeBstr(platform::com::Bstr& text);
