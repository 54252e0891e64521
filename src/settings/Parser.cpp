#include "settings/Parser.h"

#include "settings/Anchor.h"
#include "shared/log/Exception.h"
#include "shared/boxes/UserInterface.h"

#include <string>

bool ParserArgumentValid = true;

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

Parser::Parser() : Parser(*TheAnchor) {}

Parser::Parser(Anchor& anchor) : anchor_(anchor), table_(SetupTagTable.begin(), SetupTagTable.end())
{
    anchor_.SetupDump = false;
}

int32_t Parser::Load(std::string_view path)
{
    lines_.clear();
    std::optional<std::string> text;
    try {
        text = anchor_.UnscrambleSetupFile(path);
    } catch (const Exception&) {
        return 0;
    }
    if (!text)
        return 0;
    ReadText(*text);
    return 1;
}

void Parser::ReadText(std::string_view text)
{
    // The text ends at its terminator, and never later than its length.
    text = text.substr(0, text.find('\0'));
    std::size_t at = 0;
    SetupLine line;
    while (at < text.size() && NextEntry(text, at, line)) {
        // Entries longer than the line store holds are left out rather than cut.
        if (FitsTheLineStore(line))
            lines_.push_back(std::move(line));
    }
}

const SetupTag* Parser::Find(std::string_view tag) const
{
    for (const SetupTag& entry : table_)
        if (entry.Tag == tag)
            return &entry;
    return nullptr;
}

bool Parser::Apply(const SetupLine& line)
{
    const SetupTag* match = Find(line.Tag);
    if (!match)
        return true;
    ParserArgumentValid = true;
    try {
        match->Callback(*this, line.Value);
    } catch (const Exception&) {
        // Logged by the exception; only this entry is lost.
        return false;
    }
    return ParserArgumentValid;
}

int32_t Parser::Dispatch()
{
    PrintFieldsReplaced = false;
    // A bad entry is skipped alone: every other entry keeps the value the user saved.
    std::string ignored;
    for (const SetupLine& line : lines_)
        if (!Apply(line))
            ignored += line.Tag + "=" + line.Value + "\n";
    if (!ignored.empty())
        ReportError("These settings could not be read and were left at their defaults:\n" + ignored, "Parser", 391);
    ValidateAfterDispatch();
    return ignored.empty() ? 1 : 0;
}

void Parser::ValidateAfterDispatch()
{
    // A date filter needs its type: one that is on without a type stays off.
    auto& a = anchor_;
    auto hasType = [](int32_t type) { return type >= DateFilterBefore && type <= DateFilterDays; };
    if (a.CreationDateFilterOn && !hasType(a.CreationDateFilterType))
        a.CreationDateFilterOn = false;
    if (a.ModifyDateFilterOn && !hasType(a.ModifyDateFilterType))
        a.ModifyDateFilterOn = false;
}
