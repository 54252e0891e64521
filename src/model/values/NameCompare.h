// Names are compared as the C locale does without case: ASCII letters fold, other bytes compare
// as they are.
#pragma once

#include <string_view>

// Negative, 0 or positive, like a case-insensitive strcmp.
int CompareIgnoringCase(std::string_view a, std::string_view b);

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Case is folded a byte at a time, so texts of other lengths never match: a catalogue's names
    // are mostly told apart without a look at their characters.
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}
