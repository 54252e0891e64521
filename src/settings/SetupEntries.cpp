#include "settings/SetupEntries.h"

namespace {

// One entry of the text at `at`: false when the text holds no further whole entry.
bool NextEntry(std::string_view text, std::size_t& at, SetupLine& line)
{
    const auto equals = text.find('=', at);
    if (equals == std::string_view::npos)
        return false;
    const auto semicolon = text.find(';', equals + 1);
    if (semicolon == std::string_view::npos)
        return false;
    line.Tag = std::string(text.substr(at, equals - at));
    line.Value = std::string(text.substr(equals + 1, semicolon - equals - 1));
    const auto lineEnd = text.find('\n', semicolon + 1);
    at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    return true;
}

bool FitsTheLineStore(const SetupLine& line)
{
    return line.Tag.size() <= SetupLine::MaxTagLength && line.Value.size() <= SetupLine::MaxValueLength;
}

} // namespace

std::vector<SetupLine> SplitSetupEntries(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<SetupLine> lines;
    std::size_t at = 0;
    SetupLine line;
    while (at < text.size() && NextEntry(text, at, line)) {
        if (FitsTheLineStore(line))
            lines.push_back(std::move(line));
    }
    return lines;
}
