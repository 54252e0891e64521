// Reads a setup file into the Anchor: splits the restored text into tag/value entries, then hands
// each entry to the row of its tag in the records' tables (settings/setup/SetupSchema.h).
#pragma once

#include "settings/SetupEntries.h"
#include "shared/base/Base.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Anchor;
class Parser;

class Parser : public Base {
public:
    // Clears the Anchor's SetupDump flag.
    explicit Parser(Anchor& anchor);

    // Fills the line store from the setup file; true when it was read (even partly).
    bool Load(std::string_view path);
    // Why the last Load could not read an existing file (none when it was read or is missing).
    const std::optional<std::string>& Refusal() const { return refusal_; }
    // Fills the line store from a restored text, read by its length up to its terminator.
    void ReadText(std::string_view text);
    // Applies the entries in file order; an entry of no known tag, one whose callback rejects its
    // value or throws, and text that holds no whole entry are skipped alone, and all of them are
    // reported together once. True when every entry was taken, false when one was skipped.
    bool Dispatch();
    // What the last Dispatch left out, each as the report shows it.
    const std::vector<std::string>& Unused() const { return unused_; }

    Anchor& Target() { return anchor_; }
    // Called by a row while it reads its value: the entry is refused and reported.
    void Reject() { accepted_ = false; }
    const std::vector<SetupLine>& Lines() const { return lines_; }
    // The file's print columns replace the held ones (so a second load adds none twice).
    bool PrintFieldsReplaced = false;

private:
    // False when the entry was rejected.
    bool Apply(const SetupLine& line);
    void NameMissingEntries();
    void ValidateAfterDispatch();

    Anchor& anchor_;
    bool accepted_ = true;
    std::vector<SetupLine> lines_;
    std::vector<std::string> unreadable_;
    bool beginsDamaged_ = false;
    std::vector<std::string> unused_;
    std::optional<std::string> refusal_;
};
