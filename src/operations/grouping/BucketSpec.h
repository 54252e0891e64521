// One grouping box's refinement of its attribute, as the bucket dialogs fill it in and
// CreateBucket reads it.
#pragma once

#include <array>
#include <cstdint>

namespace BucketSubType {
inline constexpr int32_t Byte = 1;
inline constexpr int32_t KB = 2;
inline constexpr int32_t MB = 3;
inline constexpr int32_t GB = 4;
inline constexpr int32_t TB = 5;
inline constexpr int32_t Year = 6;
inline constexpr int32_t HalfYear = 7;
inline constexpr int32_t Quarter = 8;
inline constexpr int32_t Month = 9;
inline constexpr int32_t Week = 10;
inline constexpr int32_t Date = 11;
inline constexpr int32_t Day = 12;
inline constexpr int32_t Hour = 13;
inline constexpr int32_t TimeOther = 14;
inline constexpr int32_t AlphabetWise = 15;
inline constexpr int32_t RangeWise = 16;
} // namespace BucketSubType

struct BucketSpec {
    uint32_t Type = 0; // the attribute's PropertyType code
    int32_t PropertyId = 0;
    double Size = 0; // interval in units of the sub-type
    int32_t SubType = 0;
    std::array<char, 10> RangeStarts{};  // first letters, ascending; 0 marks an empty entry
    std::array<int32_t, 7> DateLevels{}; // sub-types 6-12 in level order; 0 marks an empty entry

    // Out-of-range indexes do nothing.
    void SetRangeStart(int index, char letter)
    {
        if (index >= 0 && index < static_cast<int>(RangeStarts.size()))
            RangeStarts[static_cast<std::size_t>(index)] = letter;
    }
    void SetDateLevel(int index, int32_t level)
    {
        if (index >= 0 && index < static_cast<int>(DateLevels.size()))
            DateLevels[static_cast<std::size_t>(index)] = level;
    }
};
