// Reads a setup file into the Anchor: splits the restored text into tag/value entries, then hands
// each entry to the callback of its tag in SetupTagTable.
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

// The callback of a tag: takes the value, validates it and sets the Anchor's fields.
using SetupCallback = void (*)(Parser& parser, std::string_view value);

struct SetupTag {
    static constexpr std::size_t MaxLength = 51;
    std::string_view Tag;
    SetupCallback Callback;
};

inline constexpr std::size_t SetupTagCount = 89;
extern const std::array<SetupTag, SetupTagCount> SetupTagTable;

// Set to 1 before each callback; a callback clears it to reject its value.
extern bool ParserArgumentValid;

class Parser : public Base {
public:
    // Works on TheAnchor; clears its SetupDump flag.
    Parser();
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
    const std::vector<SetupLine>& Lines() const { return lines_; }
    // The file's print columns replace the held ones (so a second load adds none twice).
    bool PrintFieldsReplaced = false;

private:
    const SetupTag* Find(std::string_view tag) const;
    // False when the entry was rejected.
    bool Apply(const SetupLine& line);
    void ValidateAfterDispatch();

    Anchor& anchor_;
    std::vector<SetupTag> table_;
    std::vector<SetupLine> lines_;
};
