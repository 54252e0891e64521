// Reads a setup file into the Anchor: splits the restored text into tag/value entries, then hands
// each entry to the row of its tag in the records' tables (settings/setup/SetupSchema.h).
#pragma once

#include "settings/SetupEntries.h"
#include "shared/base/Base.h"

#include <array>
#include <cstdint>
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
    // Fills the line store from a restored text, read by its length up to its terminator.
    void ReadText(std::string_view text);
    // Applies the entries in file order; an entry whose callback rejects its value or throws is
    // skipped alone, and all such entries are reported together once. True when every entry was
    // taken, false when one was skipped.
    bool Dispatch();

    Anchor& Target() { return anchor_; }
    // Called by a row while it reads its value: the entry is refused and reported.
    void Reject() { accepted_ = false; }
    const std::vector<SetupLine>& Lines() const { return lines_; }
    // The file's print columns replace the held ones (so a second load adds none twice).
    bool PrintFieldsReplaced = false;

private:
    // False when the entry was rejected.
    bool Apply(const SetupLine& line);
    void ValidateAfterDispatch();

    Anchor& anchor_;
    bool accepted_ = true;
    std::vector<SetupLine> lines_;
};
