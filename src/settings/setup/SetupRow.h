// One setting as the setup file keeps it: the record field it fills, its tag, the form of its
// value, its default, the reset that sets it back and where the writer puts it. Each record's
// settings are declared once in a table of these rows; the parser, the writer, the resets and the
// facade all work from the tables (SetupSchema.h).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class Anchor;
class Parser;

// How a value is read and written. A value outside its form is refused: the entry is named and the
// field keeps its value.
enum class SetupForm {
    OnOff,       // ON or OFF; written ON or OFF
    True,        // TRUE or FALSE; written TRUE or FALSE
    TrueAnyCase, // TRUE or FALSE in any case; written TRUE or FALSE
    Integer,     // a 32-bit number within the row's bounds; written as a number
    Text,        // the text as it stands; an optional one is written only when set
    Custom,      // read and written by the row's own functions alone
};
// A row of another form may still give its own reader or writer, which then serves instead.

// Which reset sets the value back: the filters' reset (to the default), or the reset before a
// settings file of the user's is read (to the row's cleared value, the filters' reset included).
enum class ResetGroup { None, Filters, SettingsFile };

template <typename Record>
using SetupField = std::variant<std::monostate, bool Record::*, int32_t Record::*, std::string Record::*,
                                std::optional<std::string> Record::*>;

// A custom row's reader gets the parser (for the other records and its reports) and its record.
template <typename Record>
using SetupReader = void (*)(Parser& parser, Record& record, std::string_view value);
// A custom row's writer appends its lines, under its row's tag, with AppendSetupLine.
template <typename Record>
using SetupWriter = void (*)(const Anchor& anchor, const Record& record, std::string_view tag, std::string& text);

template <typename Record>
struct SetupRow {
    std::string_view Tag{};
    // The row's place in the written file, in rising order; 0: read only, never written.
    int32_t Position = 0;
    SetupForm Form = SetupForm::Custom;
    SetupField<Record> Field{};
    // Flags as 0 and 1.
    int32_t Default = 0;
    // The bounds of a number, where its use has any.
    int32_t Minimum = std::numeric_limits<int32_t>::min();
    int32_t Maximum = std::numeric_limits<int32_t>::max();
    ResetGroup Reset = ResetGroup::None;
    int32_t Cleared = 0;
    // The name the programming facade reads and sets it by, or none.
    std::string_view FacadeName{};
    SetupReader<Record> Read = nullptr;
    SetupWriter<Record> Write = nullptr;
};

// Appends "tag=value;\n" to the text.
void AppendSetupLine(std::string& text, std::string_view tag, std::string_view value);
