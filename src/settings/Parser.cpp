#include "settings/Parser.h"

#include "settings/Anchor.h"
#include "settings/setup/SetupSchema.h"
#include "shared/log/Exception.h"
#include "shared/boxes/UserInterface.h"

#include <string>

Parser::Parser(Anchor& anchor) : anchor_(anchor)
{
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
    lines_ = SplitSetupEntries(text);
}

bool Parser::Apply(const SetupLine& line)
{
    const SetupEntry* match = FindSetupEntry(line.Tag);
    if (!match)
        return true;
    accepted_ = true;
    try {
        match->Read(match->Row, *this, line.Value);
    } catch (const Exception&) {
        // Logged by the exception; only this entry is lost.
        return false;
    }
    return accepted_;
}

bool Parser::Dispatch()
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
    return ignored.empty();
}

void Parser::ValidateAfterDispatch()
{
    // A date filter needs its type: one that is on without a type stays off.
    auto& f = anchor_.PreFilter;
    auto hasType = [](int32_t type) { return type >= DateFilterBefore && type <= DateFilterDays; };
    if (f.CreationDateFilterOn && !hasType(f.CreationDateFilterType))
        f.CreationDateFilterOn = false;
    if (f.ModifyDateFilterOn && !hasType(f.ModifyDateFilterType))
        f.ModifyDateFilterOn = false;
}
