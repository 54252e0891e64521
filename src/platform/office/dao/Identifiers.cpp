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
    return text::EqualsIgnoreAsciiCase(Unbracketed(a), Unbracketed(b));
}

} // namespace platform::dao
