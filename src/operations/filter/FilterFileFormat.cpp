/*
 * Turns the bytes of a filter file into a FilterFileContent and back. ParseFilterFile cuts the
 * bytes into lines, reads the first as the header and each further one as a condition, and stops
 * at the first refusal; ReadHeader and ReadCondition report only a cause, to which it adds the
 * line number. FormatFilterFile writes the header and then the conditions, refusing texts that the
 * comma splitting could not give back. Both directions share the token order, the text limit and
 * the blank for an empty value, so a change to one needs the same change to the other.
 */
#include "operations/filter/FilterFileFormat.h"

#include "operations/filter/ConditionOperator.h"

#include <array>

namespace {

// Counted for each level on its own, so a file can hold up to twelve conditions.
constexpr int32_t MaxLevelConditions = 6;
constexpr std::size_t HeaderTokenCount = 6;
constexpr std::size_t ConditionTokenCount = 5;

std::string LineRefusal(std::size_t line, std::string_view cause)
{
    return "line " + std::to_string(line) + ": " + std::string(cause);
}

// The lines of the file without their line ends (LF or CR LF); a last line without one counts.
struct SplitLines {
    // Views into the bytes given to SplitIntoLines, valid only while those bytes live.
    std::vector<std::string_view> Lines;
    // Empty when the split succeeded; otherwise it already carries its line number.
    std::string Refusal;
};

SplitLines SplitIntoLines(std::string_view bytes)
{
    SplitLines split;
    // A final LF leaves nothing behind it and so adds no line: "a\r\nb\n" gives "a" and "b". A
    // blank line in the middle does count, and ParseFilterFile then refuses it as a condition with
    // too few values.
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // The CR of a CR LF goes before the two checks below, so it neither counts towards the
        // length nor passes for a stray one.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t number = split.Lines.size() + 1;
        if (line.size() > MaxFilterLineLength) {
            split.Refusal = LineRefusal(number, "line longer than 1023 characters");
            return split;
        }
        if (line.find('\r') != std::string_view::npos) {
            split.Refusal = LineRefusal(number, "carriage return inside the line");
            return split;
        }
        split.Lines.push_back(line);
    }
    return split;
}

// Comma-separated tokens: runs of commas count as one, a leading comma is skipped.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    // After a token the rest still starts with its comma, which the next round skips. ",0,Size,3,
    // ,5," gives "0", "Size", "3", " " and "5"; the blank survives as a token, whereas an empty
    // text between two commas would vanish and shift the later ones.
    while (true) {
        const std::size_t start = line.find_first_not_of(',');
        if (start == std::string_view::npos)
            return tokens;
        line.remove_prefix(start);
        const std::size_t end = line.find(',');
        tokens.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return tokens;
        line.remove_prefix(end);
    }
}

// A small decimal number of digits only, within 0..highest.
std::optional<int32_t> SmallNumber(std::string_view token, int32_t highest)
{
    // At most four digits keep the value within 9999, so the sum below cannot overflow. Leading
    // zeros pass ("0007" is 7), while signs and blanks are refused.
    if (token.empty() || token.size() > 4)
        return std::nullopt;
    int32_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > highest)
        return std::nullopt;
    return value;
}

// One blank stands for an empty text.
std::string TextOf(std::string_view token)
{
    return token == " " ? std::string() : std::string(token);
}

// Returns the cause of a refusal, or none on success; `header` is changed only once all six values
// have passed. Tokens after the sixth are ignored.
std::optional<std::string> ReadHeader(std::string_view line, FilterFileHeader& header)
{
    const std::vector<std::string_view> tokens = Tokens(line);
    // Both arrays follow the order of the values in the file, so index i means the same thing in
    // `highest`, `names`, `tokens` and `values`.
    constexpr std::array<int32_t, HeaderTokenCount> highest = {1, 1, 2, 1, 1, 2};
    constexpr std::array<std::string_view, HeaderTokenCount> names = {"combination",        "level 1 match mode",
                                                                      "level 1 apply-to",   "second-level flag",
                                                                      "level 2 match mode", "level 2 apply-to"};
    std::array<int32_t, HeaderTokenCount> values{};
    for (std::size_t i = 0; i < HeaderTokenCount; ++i) {
        if (i >= tokens.size())
            return "missing " + std::string(names[i]);
        const std::optional<int32_t> value = SmallNumber(tokens[i], highest[i]);
        if (!value)
            return "bad " + std::string(names[i]) + " \"" + std::string(tokens[i]) + "\"";
        values[i] = *value;
    }
    // For the combination and the match modes 0 means OR or ANY, while for the second-level flag 0
    // means off. "0,1,2,0,0,0," therefore reads as OR, level 1 ALL with apply-to 2, no second
    // level, and level 2 ANY with apply-to 0.
    header.CombinationOr = values[0] == 0;
    header.Level0Any = values[1] == 0;
    header.Level0ApplyTo = values[2];
    header.SecondLevel = values[3] != 0;
    header.Level1Any = values[4] == 0;
    header.Level1ApplyTo = values[5];
    return std::nullopt;
}

// Returns the cause of a refusal, or none on success. After a late refusal `read` may already be
// filled, so the caller must drop it. Tokens after the fifth are ignored.
std::optional<std::string> ReadCondition(std::string_view line, const FieldTypeLookup& fieldType, FilterFileLine& read)
{
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.size() < ConditionTokenCount)
        return "fewer than five values";
    const std::optional<int32_t> level = SmallNumber(tokens[0], 1);
    if (!level)
        return "bad level \"" + std::string(tokens[0]) + "\"";
    // The upper bound is the last row of the table, which keeps the index into
    // ReducedOperatorTable() below within range.
    const std::optional<int32_t> row = SmallNumber(tokens[2], static_cast<int32_t>(ReducedOperatorTableSize) - 1);
    if (!row)
        return "bad operator row \"" + std::string(tokens[2]) + "\"";
    for (const std::size_t i : {std::size_t{1}, std::size_t{3}, std::size_t{4}}) {
        if (tokens[i].size() > MaxFilterTextLength)
            return "text longer than 299 characters";
    }
    read.Level = *level;
    read.FieldName = TextOf(tokens[1]);
    read.OperatorRow = *row;
    read.HighValue = TextOf(tokens[3]);
    read.LowValue = TextOf(tokens[4]);
    const std::optional<uint32_t> type = fieldType(read.FieldName);
    if (!type)
        return "unknown field \"" + read.FieldName + "\"";
    // An operator row belongs to one property type, so a row number that exists can still be wrong
    // for this field.
    if (ReducedOperatorTable()[static_cast<std::size_t>(*row)].PropertyType != *type)
        return "operator row " + std::to_string(*row) + " does not fit the field \"" + read.FieldName + "\"";
    return std::nullopt;
}

} // namespace

// Exactly one of Content and Refusal is filled: Content is set only at the very end, after every
// line has passed.
FilterFileReading ParseFilterFile(std::string_view bytes, const FieldTypeLookup& fieldType)
{
    FilterFileReading reading;
    // Checked on the whole file first, so this refusal names no line.
    if (bytes.find('\0') != std::string_view::npos) {
        reading.Refusal = "the file holds a NUL byte";
        return reading;
    }
    SplitLines split = SplitIntoLines(bytes);
    if (!split.Refusal.empty()) {
        reading.Refusal = std::move(split.Refusal);
        return reading;
    }
    // Reached only for an empty file, since any byte at all yields at least one line.
    if (split.Lines.empty()) {
        reading.Refusal = LineRefusal(1, "missing header");
        return reading;
    }
    FilterFileContent content;
    if (std::optional<std::string> refusal = ReadHeader(split.Lines[0], content.Header)) {
        reading.Refusal = LineRefusal(1, *refusal);
        return reading;
    }
    std::array<int32_t, 2> counts{};
    for (std::size_t i = 1; i < split.Lines.size(); ++i) {
        FilterFileLine line;
        std::optional<std::string> refusal = ReadCondition(split.Lines[i], fieldType, line);
        // The count rises only for a line that was read without refusal, when its Level is known
        // to be 0 or 1 and can serve as an index. The sixth condition of a level gives 6 and
        // passes, the seventh gives 7 and is refused.
        if (!refusal && ++counts[static_cast<std::size_t>(line.Level)] > MaxLevelConditions)
            refusal = "a seventh condition in level " + std::to_string(line.Level + 1);
        if (refusal) {
            reading.Refusal = LineRefusal(i + 1, *refusal);
            return reading;
        }
        content.Lines.push_back(std::move(line));
    }
    // A level without conditions is not created, so its header values mean nothing.
    FilterFileHeader& header = content.Header;
    // Presence is taken from the conditions found, not from the header; the values of an absent
    // level still had to be in range for ReadHeader to accept them.
    header.Level0Present = counts[0] > 0;
    header.Level1Present = counts[1] > 0;
    if (!header.Level0Present) {
        header.Level0Any = true;
        header.Level0ApplyTo = 0;
    }
    if (!header.Level1Present) {
        header.Level1Any = true;
        header.Level1ApplyTo = 0;
    }
    reading.Content = std::move(content);
    return reading;
}

namespace {

// A text reads back as written: no separator or line end in it, within the reading limit, and
// not the single blank that stands for an empty text.
bool Storable(std::string_view text)
{
    // The explicit length 4 is needed because the last character is a NUL; without it the view
    // would end before the NUL and a text holding one would pass.
    return text.find_first_of(std::string_view(",\r\n\0", 4)) == std::string_view::npos
        && text.size() <= MaxFilterTextLength && text != " ";
}

// An empty value must be written as a blank: "" gives " ," and "100" gives "100,". With nothing
// between the commas, Tokens would skip the value.
std::string ValueField(std::string_view text)
{
    return (text.empty() ? std::string(" ") : std::string(text)) + ",";
}

// OR, level 1 ALL with apply-to 1, the second level on and level 2 ANY with apply-to 0 give
// "0,1,1,1,0,0\n,".
std::string HeaderText(const FilterFileHeader& header)
{
    const auto number = [](int32_t value) { return std::to_string(value) + ","; };
    std::string text = number(header.CombinationOr ? 0 : 1);
    text += header.Level0Present ? number(header.Level0Any ? 0 : 1) + number(header.Level0ApplyTo) : "0,0,";
    text += number(header.SecondLevel ? 1 : 0);
    // With the second level present the line end comes before the last comma, so the first
    // condition line begins with a comma; readers skip it.
    if (header.Level1Present)
        text += number(header.Level1Any ? 0 : 1) + std::to_string(header.Level1ApplyTo) + "\n,";
    else
        text += "0,0,\n";
    return text;
}

} // namespace

FilterFileWriting FormatFilterFile(const FilterFileContent& content)
{
    FilterFileWriting writing;
    std::string text = HeaderText(content.Header);
    for (const FilterFileLine& line : content.Lines) {
        if (line.FieldName.empty()) {
            writing.Refusal = "a condition without a field name cannot be stored";
            return writing;
        }
        for (const std::string* field : {&line.FieldName, &line.HighValue, &line.LowValue}) {
            if (!Storable(*field)) {
                writing.Refusal = "the text \"" + *field
                    + "\" cannot be stored (a comma, a line end, a single blank or "
                      "over 299 characters)";
                return writing;
            }
        }
        // High value before low value, the order in which ReadCondition takes tokens 3 and 4.
        text += std::to_string(line.Level) + "," + line.FieldName + "," + std::to_string(line.OperatorRow) + ","
            + ValueField(line.HighValue) + ValueField(line.LowValue) + "\n";
    }
    writing.Bytes = std::move(text);
    return writing;
}
