// What a value typed into the list becomes. The editor starts from the value's own text; a text
// the user left as it was stores nothing, so no display form ever reaches a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class FATFile;

// The text the editor of a cell starts from: the whole value, with its tabs and line ends.
std::string EditStartText(const FATFile& file, int32_t id);

// Stores the edited text as the id's value; false when nothing was stored (the text is the one
// the edit started from, it does not convert, or the object cannot hold the id). A Time value
// also takes "HH:MM:SS", which changes only the time of day of the held value.
bool StoreEditedText(FATFile& file, int32_t id, std::string_view startText, std::string_view text);
