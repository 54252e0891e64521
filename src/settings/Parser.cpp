#include "settings/Parser.h"

#include "settings/Anchor.h"
#include "settings/SetupFile.h"
#include "settings/setup/SetupSchema.h"
#include "shared/log/Exception.h"
#include "shared/boxes/UserInterface.h"

#include <set>
#include <string>

Parser::Parser(Anchor& anchor) : anchor_(anchor)
{
    anchor_.SetupDump = false;
}

bool Parser::Load(std::string_view path)
{
    lines_.clear();
    unreadable_.clear();
    beginsDamaged_ = false;
    refusal_.reset();
    StoredSetupText stored;
    try {
        stored = anchor_.UnscrambleSetupFile(path);
    } catch (const Exception&) {
        return false;
    }
    if (stored.Result == StoredSetupText::Outcome::Refused)
        refusal_ = stored.Reason;
    if (stored.Result != StoredSetupText::Outcome::Read)
        return false;
    ReadText(stored.Text);
    return true;
}

void Parser::ReadText(std::string_view text)
{
    SetupEntries entries = SplitSetupText(text);
    lines_ = std::move(entries.Lines);
    unreadable_ = std::move(entries.Unreadable);
    beginsDamaged_ = entries.BeginsDamaged;
}

bool Parser::Apply(const SetupLine& line)
{
    // A tag the tables do not hold is a damaged one as often as an unknown one: it is named too.
    const SetupEntry* match = FindSetupEntry(line.Tag);
    if (!match)
        return false;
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
    unused_.clear();
    for (const std::string& piece : unreadable_)
        unused_.push_back(ShownSetupText(piece));
    for (const SetupLine& line : lines_)
        if (!Apply(line))
            unused_.push_back(ShownSetupText(line.Tag + "=" + line.Value));
    if (beginsDamaged_)
        NameMissingEntries();
    if (!unused_.empty()) {
        std::string ignored;
        for (const std::string& entry : unused_)
            ignored += entry + "\n";
        ReportError("These settings could not be read and were left at their defaults:\n" + ignored, "Parser", 391);
    }
    ValidateAfterDispatch();
    return unused_.empty();
}

void Parser::NameMissingEntries()
{
    // A file whose first line is damaged was most likely cut at its start (it is stored from its
    // end), and whole entries went with it: every entry the program always writes that the file
    // lacks is named as well.
    std::set<std::string_view> present;
    for (const SetupLine& line : lines_)
        present.insert(line.Tag);
    for (const SetupEntry& entry : SetupSchema())
        if (entry.AlwaysWritten && !present.contains(entry.Tag))
            unused_.push_back(std::string(entry.Tag) + " (not in the file)");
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
