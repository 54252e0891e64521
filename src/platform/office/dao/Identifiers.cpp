/*
 * Unwraps, quotes and compares names. Names from a caller lose one pair of enclosing brackets
 * first, while names read back from the database are taken literally.
 */
#include "platform/office/dao/Identifiers.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace platform::dao {

std::string_view Unbracketed(std::string_view name)
{
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        return name.substr(1, name.size() - 2);
    return name;
}

std::string QuoteIdentifier(std::string_view name)
{
    return QuoteStoredName(Unbracketed(name));
}

std::string QuoteStoredName(std::string_view stored)
{
    std::string quoted = "\"";
    for (const char c : stored) {
        quoted += c;
        // Doubling keeps the quote inside the identifier: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

bool SameName(std::string_view a, std::string_view b)
{
    return text::EqualsIgnoreAsciiCase(Unbracketed(a), Unbracketed(b));
}

// Only the caller's name is unwrapped, unlike SameName, which unwraps both.
bool StoredNameIs(std::string_view stored, std::string_view name)
{
    return text::EqualsIgnoreAsciiCase(stored, Unbracketed(name));
}

} // namespace platform::dao
