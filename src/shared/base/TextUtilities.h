// Blank trimming and case-insensitive comparison of the program's texts. Only the space character
// counts as a blank (tabs and line ends stay); case folds ASCII letters only, as the C locale does.
#pragma once

#include <string>
#include <string_view>

// In place; each returns its argument.
std::string& Trim(std::string& text);
std::string& TrimLeft(std::string& text);
std::string& TrimRight(std::string& text);
// Trims both ends, then turns every run of blanks inside into one blank.
std::string& TrimAndCollapse(std::string& text);

// A trimmed copy.
std::string Trimmed(std::string_view text);

char ToUpperAscii(char c);
std::string ToUpperAscii(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// True when `part` occurs in `text`; an empty part occurs in every text.
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
// False when either is empty or the text is shorter than the prefix or suffix.
bool StartsWithIgnoreCase(std::string_view prefix, std::string_view text);
bool EndsWithIgnoreCase(std::string_view suffix, std::string_view text);

// The program's string duplicate.
std::string DuplicateString(std::string_view text);
