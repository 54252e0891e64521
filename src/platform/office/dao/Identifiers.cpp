#include "platform/office/dao/Identifiers.h"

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
    std::string quoted = "\"";
    for (const char c : Unbracketed(name)) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Unbracketed(a);
    b = Unbracketed(b);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace platform::dao
