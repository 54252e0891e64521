// The bytes of a filter file, without the filter: a header of six comma-terminated values and one
// line per condition (level, field name, reduced operator row, high value, low value). Written
// with "\n" line ends; read with LF or CR LF. Reading refuses anything it could not load whole
// and names the line and the cause.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FilterFileHeader {
    bool CombinationOr = true;
    bool Level0Any = true;
    int32_t Level0ApplyTo = 0;
    bool SecondLevel = false;
    bool Level1Any = true;
    int32_t Level1ApplyTo = 0;
    // Only for writing: an absent level is written as zeros.
    bool Level0Present = false;
    bool Level1Present = false;

    bool operator==(const FilterFileHeader&) const = default;
};

struct FilterFileLine {
    int32_t Level = 0;
    std::string FieldName;
    int32_t OperatorRow = 0; // a ReducedOperatorTable row
    std::string HighValue;   // empty: none
    std::string LowValue;

    bool operator==(const FilterFileLine&) const = default;
};

struct FilterFileContent {
    FilterFileHeader Header;
    std::vector<FilterFileLine> Lines; // level 0 first, then level 1

    bool operator==(const FilterFileContent&) const = default;
};

// The value type of a field name, or none when the catalogue does not know the name.
using FieldTypeLookup = std::function<std::optional<uint32_t>(std::string_view fieldName)>;

struct FilterFileReading {
    std::optional<FilterFileContent> Content;
    std::string Refusal; // "line 3: unknown field \"Sizee\"" when there is no content
};

inline constexpr std::size_t MaxFilterLineLength = 1023;
inline constexpr std::size_t MaxFilterTextLength = 299;

FilterFileReading ParseFilterFile(std::string_view bytes, const FieldTypeLookup& fieldType);

struct FilterFileWriting {
    std::optional<std::string> Bytes;
    std::string Refusal;
};

// Refuses a field name or value holding a comma or a line end, which could not be read back.
FilterFileWriting FormatFilterFile(const FilterFileContent& content);
