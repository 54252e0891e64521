#include "merrowbind/xml/ModuleConvention.h"

#include "merrowbind/xml/ExportToXMLState.h"

#include "platform/fso/FileTests.h"
#include "platform/text/AnyOf.h"
#include "platform/text/AsciiCase.h"

#include <vector>

namespace merrowbind::xml {

std::string_view TrimmedView(std::string_view value)
{
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

std::string TrimValue(std::string_view value)
{
    return std::string(TrimmedView(value));
}

std::string TrimNullable(const std::optional<std::string>& value)
{
    return value ? TrimValue(*value) : std::string();
}

bool FileExists(std::string_view path)
{
    return platform::fso::FileExists(path);
}

void ShowBox(std::string_view text, std::string_view title, platform::box::Icon icon)
{
    platform::box::MessageBox(text, title, icon);
}

int32_t ReportFailure(std::string_view procedure, const Failure& failure)
{
    State().ErrorMessage = failure.description;
    ShowBox(failure.description + "(" + std::string(procedure) + ")", "", platform::box::Icon::Critical);
    return failure.number;
}

int32_t Refuse(std::string_view message, platform::box::Icon icon)
{
    ExportToXMLState& s = State();
    s.ErrorMessage = std::string(message);
    s.ErrorLevel = 1;
    ShowBox(message, "", icon);
    return 1;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with)
{
    // Most texts hold nothing to replace: one copy, and no growing string for long ones.
    if (what.empty() || text.find(what) == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found = text.find(what); found != std::string_view::npos; found = text.find(what, at)) {
        out.append(text.substr(at, found - at));
        out.append(with);
        at = found + what.size();
    }
    out.append(text.substr(at));
    return out;
}

std::string RemoveAll(std::string_view text, std::string_view what)
{
    return ReplaceAll(text, what, "");
}

std::string QuotedCellText(std::string_view piece, bool opens, bool closes)
{
    if (opens && piece.starts_with('"'))
        piece.remove_prefix(1);
    if (closes && piece.ends_with('"'))
        piece.remove_suffix(1);
    // A doubled quote stands for one: the text up to each quote goes in at once.
    std::string text;
    text.reserve(piece.size());
    size_t at = 0;
    for (size_t quote = piece.find('"'); quote != std::string_view::npos; quote = piece.find('"', at)) {
        text.append(piece.substr(at, quote + 1 - at));
        at = quote + 1;
        if (at < piece.size() && piece[at] == '"')
            ++at;
    }
    text.append(piece.substr(at));
    return text;
}

std::string CellValue(std::string_view cell)
{
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        return QuotedCellText(cell, true, true);
    return RemoveAll(cell, "\"");
}

bool IsNameColumn(std::string_view key)
{
    for (const std::string_view name : {"FILE_NAME", "FILE_DOS_NAME", "FILE_LOCATION", "TREE_PATH", "F_L_H", "T_P_H"})
        if (platform::text::EqualsIgnoreAsciiCase(key, name))
            return true;
    return false;
}

std::string_view NameCellValue(std::string_view value)
{
    return value == " " ? std::string_view() : value;
}

bool EndsWithOwnName(std::string_view key)
{
    for (const std::string_view name : {"FILE_NAME", "FILE_DOS_NAME", "TREE_PATH", "T_P_H"})
        if (platform::text::EqualsIgnoreAsciiCase(key, name))
            return true;
    return false;
}

std::string_view OwnNameValue(std::string_view value, std::string_view location)
{
    return value.empty() && location.ends_with("/ ") ? location.substr(location.size() - 1) : value;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t found = text.find(separator); found != std::string_view::npos; found = text.find(separator, at)) {
        parts.emplace_back(text.substr(at, found - at));
        at = found + separator.size();
    }
    parts.emplace_back(text.substr(at));
    return parts;
}

void SplitCellViews(std::string_view line, char separator, std::vector<std::string_view>& cells)
{
    cells.clear();
    // Each quote flips the quoted state (a doubled quote flips twice, so it never ends the cell),
    // and a separator outside quotes ends a cell. Outside quotes the next quote or separator is
    // searched for, inside them the closing quote.
    const char stops[] = {separator, '"'};
    const std::string_view stop(stops, sizeof stops);
    size_t start = 0;
    for (size_t at = 0;;) {
        // Most cells open with their quote and close just before the separator, which are seen at
        // once: the text of a quoted cell is passed over by the search for its closing quote alone.
        size_t next = at;
        if (at >= line.size() || (line[at] != separator && line[at] != '"')) {
            const size_t found = platform::text::FindAnyOf(line.substr(at), stop);
            if (found == std::string_view::npos)
                break;
            next = at + found;
        }
        if (line[next] == separator) {
            cells.push_back(line.substr(start, next - start));
            start = at = next + 1;
            continue;
        }
        // A quote without its closing one keeps the rest of the line in the last cell.
        const size_t closing = line.find('"', next + 1);
        if (closing == std::string_view::npos)
            break;
        at = closing + 1;
    }
    cells.push_back(line.substr(start));
}

std::vector<std::string> SplitCells(std::string_view line, char separator)
{
    std::vector<std::string_view> views;
    SplitCellViews(line, separator, views);
    return {views.begin(), views.end()};
}

bool ContainsIgnoreCase(std::string_view text, std::string_view what)
{
    return ToUpperAscii(text).find(ToUpperAscii(what)) != std::string::npos;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // Most texts agree in case too: one comparison settles them.
    const std::string_view start = text.substr(0, prefix.size());
    return start == prefix || platform::text::EqualsIgnoreAsciiCase(start, prefix);
}

} // namespace merrowbind::xml
