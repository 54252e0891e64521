/*
 * Checks the raw choices of a bucket dialog and writes them into a BucketSpec once they have
 * passed, so a refused entry leaves the spec as it was. The date and letter checks go through the
 * boxes from the first one on, and the first failure decides the message. The boxes mark an empty
 * entry with NoChoice (-1) but the spec marks it with 0, so storing and reading back both
 * translate. RangesOfSpec goes the opposite way and rebuilds the letter rows from a stored spec.
 */
#include "operations/grouping/BucketDialogLogic.h"

#include <cstdlib>
#include <string>

namespace {

// Adjacent literals are joined when compiling, so these views point at static text and stay valid
// after the function that returns them has ended.
#define QDX_BUCKET_MESSAGE(text) std::string_view("The bucket specification is not valid. " text)

constexpr std::string_view FirstMissing = QDX_BUCKET_MESSAGE("First bucket must be selected.");
constexpr std::string_view NotSequential =
    QDX_BUCKET_MESSAGE("Make sure that the bucket by boxes are sequentially filled up.");
constexpr std::string_view NotUnique = QDX_BUCKET_MESSAGE("Make sure that the bucket by boxes are uniquely filled up.");
constexpr std::string_view Incomplete = QDX_BUCKET_MESSAGE("Make sure that the ranges should be complete.");
constexpr std::string_view NoUpper = QDX_BUCKET_MESSAGE("Make sure that the upper range must be selected.");
constexpr std::string_view UpperBelow = QDX_BUCKET_MESSAGE("The upper range must be greater than lower range.");
constexpr std::string_view Overlap = QDX_BUCKET_MESSAGE("Make sure that the ranges can not be coenside.");
constexpr std::string_view Gap = QDX_BUCKET_MESSAGE("Make sure that the ranges should be contiguous.");
constexpr std::string_view BothBounds =
    QDX_BUCKET_MESSAGE("Make sure that both of upper and lower bound must be specified.");
#undef QDX_BUCKET_MESSAGE

bool Filled(const LetterRange& row)
{
    return row.From != NoChoice;
}

// Rows must be checked from 0 upward: the previous row has then passed, so its To is set whenever
// its From is. After A to F, a row starting at F is an Overlap and one starting at H is a Gap,
// because 'F' + 1 is 'G'.
std::optional<std::string_view> CheckRow(const LetterRanges& rows, std::size_t index)
{
    const LetterRange& row = rows[index];
    if (index == 0) {
        if (row.From == NoChoice || row.To == NoChoice)
            return FirstMissing;
        if (row.From != 'A')
            return Incomplete;
        return std::nullopt;
    }
    const LetterRange& previous = rows[index - 1];
    if (!Filled(row))
        return row.To != NoChoice ? std::optional(BothBounds) : std::nullopt;
    if (!Filled(previous))
        return NotSequential;
    if (row.To == NoChoice)
        return NoUpper;
    if (row.To < row.From)
        return UpperBelow;
    if (row.From <= previous.To)
        return Overlap;
    if (row.From != previous.To + 1)
        return Gap;
    for (std::size_t earlier = 0; earlier < index; ++earlier)
        if (rows[earlier].From == row.From)
            return NotUnique;
    return std::nullopt;
}

// A filled row that ends the ranges must reach Z.
bool EndsShort(const LetterRanges& rows, std::size_t index)
{
    // The size test comes first and keeps rows[index + 1] inside the array. With A to F, G to M
    // and the rest empty, row 1 is the last and stops at M, so it ends short.
    const bool last = index + 1 == rows.size() || !Filled(rows[index + 1]);
    return Filled(rows[index]) && last && rows[index].To != 'Z';
}

} // namespace

std::optional<std::string_view> AcceptIntervalBucket(BucketSpec& spec, int32_t unit, std::string_view interval)
{
    if (unit == NoChoice)
        return "Please select a valid Bucket Type.";
    const std::string text(interval.substr(0, 300));
    const double size = text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
    // Text without a leading number parses as 0 and is refused here; the negated comparison
    // refuses NaN as well.
    if (!(size > 0))
        return "Please provide a valid Bucket Size.";
    spec.SubType = unit;
    // BuildGroupLevels reads only DateLevels for a spec of Date type, so the unit has to stand
    // there too.
    spec.SetDateLevel(0, unit);
    spec.Size = size;
    return std::nullopt;
}

std::optional<std::string_view> AcceptDateBucket(BucketSpec& spec, const std::array<int32_t, 7>& levels)
{
    if (levels[0] == NoChoice)
        return FirstMissing;
    std::size_t chosen = 0;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        if (levels[index] == NoChoice)
            continue;
        // Any empty box before this one leaves chosen behind index: with boxes 6, none, 9 the
        // third has index 2 but chosen 1.
        if (chosen != index)
            return NotSequential;
        for (std::size_t earlier = 0; earlier < index; ++earlier)
            if (levels[earlier] == levels[index])
                return NotUnique;
        ++chosen;
    }
    // Unused entries are overwritten with 0, or levels of an earlier, longer choice would remain.
    for (std::size_t index = 0; index < levels.size(); ++index)
        spec.SetDateLevel(static_cast<int>(index), index < chosen ? levels[index] : 0);
    return std::nullopt;
}

std::optional<std::string_view> AcceptStringBucket(BucketSpec& spec, bool rangeWise, const LetterRanges& rows)
{
    if (rangeWise) {
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (std::optional<std::string_view> message = CheckRow(rows, index))
                return message;
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (EndsShort(rows, index))
                return Incomplete;
    }
    spec.RangeStarts.fill(0);
    if (!rangeWise) {
        spec.SubType = BucketSubType::AlphabetWise;
        return std::nullopt;
    }
    // Only the starts are kept. The checks proved the rows contiguous up to Z, so each To follows
    // from the next start.
    for (std::size_t index = 0; index < rows.size() && Filled(rows[index]); ++index)
        spec.SetRangeStart(static_cast<int>(index), static_cast<char>(rows[index].From));
    spec.SubType = BucketSubType::RangeWise;
    return std::nullopt;
}

LetterRanges RangesOfSpec(const BucketSpec& spec)
{
    LetterRanges rows{};
    if (spec.SubType != BucketSubType::RangeWise)
        return rows;
    for (std::size_t index = 0; index < spec.RangeStarts.size() && spec.RangeStarts[index] != 0; ++index) {
        rows[index].From = spec.RangeStarts[index];
        const bool last = index + 1 == spec.RangeStarts.size() || spec.RangeStarts[index + 1] == 0;
        // Starts A and H give back A to G ('H' - 1) and H to Z.
        rows[index].To = last ? 'Z' : spec.RangeStarts[index + 1] - 1;
    }
    return rows;
}
