// What the three bucket dialogs check and store when OK is pressed: each answers the message of
// the first failed check (the dialog stays open) or stores into the bucket choice and answers nothing.
#pragma once

#include "operations/grouping/BucketSpec.h"

#include <array>
#include <optional>
#include <string_view>

inline constexpr std::string_view IntervalBucketErrorTitle = "Bucket Error";
inline constexpr std::string_view BucketDialogTitle = "Bucket Specification";
// The item data of a combo's "(none)" or "-" entry.
inline constexpr int32_t NoChoice = -1;

// Interval and unit: `unit` is the chosen unit's sub-type or NoChoice.
std::optional<std::string_view> AcceptIntervalBucket(BucketSpec& spec, int32_t unit, std::string_view interval);

// Calendar levels: each combo's sub-type or NoChoice.
std::optional<std::string_view> AcceptDateBucket(BucketSpec& spec, const std::array<int32_t, 7>& levels);

// One row of letter ranges: the From and To letters or NoChoice.
struct LetterRange {
    int32_t From = NoChoice;
    int32_t To = NoChoice;
};
using LetterRanges = std::array<LetterRange, 10>;

std::optional<std::string_view> AcceptStringBucket(BucketSpec& spec, bool rangeWise, const LetterRanges& rows);

// The rows a Range Wise spec shows again: each From a start, each To the letter before the next
// start, "Z" for the last.
LetterRanges RangesOfSpec(const BucketSpec& spec);
