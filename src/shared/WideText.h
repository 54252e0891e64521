// Texts at COM boundaries: the program's UTF-8 texts and the UTF-16 wide strings of automation.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16 and back; broken sequences become U+FFFD, so neither fails.
std::u16string MultiByte2WideChar(std::string_view text);
std::string WideChar2MultiByte(std::u16string_view text);

// An automation string holding a copy of `text`. Until the automation layer serves its own
// strings this is an owned UTF-16 string; callers keep it only as long as one call needs it.
using AutomationString = std::u16string;
AutomationString AllocateBstr(std::u16string_view text);
// Releases the string; returns 0.
int FreeBstr(AutomationString& text);
