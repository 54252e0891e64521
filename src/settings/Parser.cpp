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
    lines_.reserve(MaxLines);
    anchor_.SetupDump = false;
}

bool Parser::Load(std::string_view path)
{
    lines_.clear();
    std::optional<std::string> text;
    try {
        text = anchor_.UnscrambleSetupFile(path);
    } catch (const Exception&) {
        return false;
    }
    if (!text)
        return false;
    ReadText(*text);
    return true;
}

void Parser::ReadText(std::string_view text)
{
    // The text ends at its terminator, and never later than its length.
    text = text.substr(0, text.find('\0'));
    std::size_t at = 0;
    SetupLine line;
    while (at < text.size() && NextEntry(text, at, line)) {
        // Entries longer than the line store holds are left out rather than cut.
        if (!FitsTheLineStore(line))
            continue;
        lines_.push_back(std::move(line));
        if (lines_.size() == MaxLines) {
            try {
                throw Exception("Too many tags in the Set up File. Should be made dynamic.", ExceptionSeverity::Fatal,
                                "Parser", 310);
            } catch (const Exception&) {
                // Logged; the entries read so far are kept.
            }
            break;
        }
    }
}

bool Parser::Dispatch()
{
    PrintFieldsReplaced = false;
    bool result = true;
    try {
        for (const SetupLine& line : lines_) {
            const SetupTag* match = nullptr;
            for (const SetupTag& tag : table_) {
                if (tag.Tag == line.Tag) {
                    match = &tag;
                    break;
                }
            }
            if (!match)
                continue;
            ParserArgumentValid = true;
            match->Callback(*this, line.Value);
            if (!ParserArgumentValid) {
                ReportError(line.Tag + "=" + line.Value + " : Invalid command argument", "Parser", 391);
                result = false;
                break;
            }
        }
    } catch (const Exception&) {
        // Logged by the exception; the remaining entries are not applied.
        result = true;
    }
    ValidateAfterDispatch();
    return result;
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
