/*
 * Checks the rules that turn the choices of the bucket dialog into a BucketSpec, for intervals,
 * date levels and letter ranges. An accept function is given the spec to fill and the raw choices,
 * and returns either the message of the refusal or nullopt once the spec is filled. The refusals
 * run from tables with a new spec per case; an accepted choice is then read back field by field.
 */
#include <gtest/gtest.h>

#include <string>

#include "operations/grouping/BucketDialogLogic.h"

namespace {

const std::string Invalid = "The bucket specification is not valid. ";

TEST(BucketDialogLogicTest, IntervalNeedsAUnitAndASizeAboveZero)
{
    struct Case {
        int32_t unit;
        const char* interval;
        const char* message;
    } cases[] = {
        {NoChoice, "1", "Please select a valid Bucket Type."},
        {BucketSubType::KB, "", "Please provide a valid Bucket Size."},
        {BucketSubType::KB, "0", "Please provide a valid Bucket Size."},
        {BucketSubType::KB, "-2", "Please provide a valid Bucket Size."},
        {BucketSubType::KB, "abc", "Please provide a valid Bucket Size."},
    };
    for (const Case& c : cases) {
        BucketSpec spec;
        EXPECT_EQ(AcceptIntervalBucket(spec, c.unit, c.interval), c.message) << c.interval;
        // The sub type still being 0 shows that a refused choice left it unset.
        EXPECT_EQ(spec.SubType, 0);
    }
    BucketSpec spec;
    EXPECT_EQ(AcceptIntervalBucket(spec, BucketSubType::MB, "1.5"), std::nullopt);
    EXPECT_EQ(spec.SubType, BucketSubType::MB);
    // The unit is stored twice, as the sub type and as the first date level.
    EXPECT_EQ(spec.DateLevels[0], BucketSubType::MB);
    EXPECT_DOUBLE_EQ(spec.Size, 1.5);
}

TEST(BucketDialogLogicTest, DateLevelsMustBeFirstSequentialAndUnique)
{
    using Levels = std::array<int32_t, 7>;
    const int32_t none = NoChoice;
    struct Case {
        Levels levels;
        std::string message;
    } cases[] = {
        {{none, none, none, none, none, none, none}, Invalid + "First bucket must be selected."},
        {{6, none, 9, none, none, none, none},
         Invalid + "Make sure that the bucket by boxes are sequentially filled up."},
        {{6, 9, 6, none, none, none, none}, Invalid + "Make sure that the bucket by boxes are uniquely filled up."},
    };
    for (const Case& c : cases) {
        BucketSpec spec;
        EXPECT_EQ(AcceptDateBucket(spec, c.levels), c.message);
    }
    BucketSpec spec;
    // All seven levels start filled, so the zeros expected below prove that unused boxes overwrite
    // old levels. Level 9 directly after 6 is accepted: sequential means no empty box between
    // filled ones, not consecutive codes.
    spec.DateLevels = {6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(AcceptDateBucket(spec, {6, 9, none, none, none, none, none}), std::nullopt);
    EXPECT_EQ(spec.DateLevels, (Levels{6, 9, 0, 0, 0, 0, 0}));
}

LetterRanges Rows(std::initializer_list<std::pair<int, int>> rows)
{
    // Rows that are not listed stay value-initialized. The index is not checked, so a case may
    // list no more pairs than LetterRanges has rows.
    LetterRanges ranges{};
    std::size_t index = 0;
    for (const auto& [from, to] : rows)
        ranges[index++] = {from, to};
    return ranges;
}

TEST(BucketDialogLogicTest, LetterRangesMustCoverAToZWithoutGaps)
{
    // Each case pins one message. K to G also leaves a gap after F, yet the reversed bounds are
    // what is reported, so the order of the checks matters.
    const int none = NoChoice;
    struct Case {
        LetterRanges rows;
        std::string message;
    } cases[] = {
        {Rows({{'A', none}}), Invalid + "First bucket must be selected."},
        {Rows({{'B', 'Z'}}), Invalid + "Make sure that the ranges should be complete."},
        {Rows({{'A', 'F'}, {none, none}, {'G', 'Z'}}),
         Invalid + "Make sure that the bucket by boxes are sequentially filled up."},
        {Rows({{'A', 'F'}, {'G', none}}), Invalid + "Make sure that the upper range must be selected."},
        {Rows({{'A', 'F'}, {'K', 'G'}}), Invalid + "The upper range must be greater than lower range."},
        {Rows({{'A', 'F'}, {'E', 'Z'}}), Invalid + "Make sure that the ranges can not be coenside."},
        {Rows({{'A', 'F'}, {'H', 'Z'}}), Invalid + "Make sure that the ranges should be contiguous."},
        {Rows({{'A', 'Z'}, {none, 'Q'}}), Invalid + "Make sure that both of upper and lower bound must be specified."},
        {Rows({{'A', 'F'}, {'G', 'M'}}), Invalid + "Make sure that the ranges should be complete."},
    };
    for (const Case& c : cases) {
        BucketSpec spec;
        EXPECT_EQ(AcceptStringBucket(spec, true, c.rows), c.message);
        EXPECT_EQ(spec.SubType, 0);
    }
    BucketSpec spec;
    ASSERT_EQ(AcceptStringBucket(spec, true, Rows({{'A', 'F'}, {'G', 'M'}, {'N', 'Z'}})), std::nullopt);
    EXPECT_EQ(spec.SubType, BucketSubType::RangeWise);
    EXPECT_EQ(std::string(spec.RangeStarts.data(), 3), "AGN");
    // Only the starts A, G and N are stored; an end is derived as the letter before the next
    // start, so G ends at M, and the last range ends at Z.
    EXPECT_EQ(RangesOfSpec(spec)[1].To, 'M');
    EXPECT_EQ(RangesOfSpec(spec)[2].To, 'Z');
    // Alphabet Wise ignores the rows and clears the starts.
    EXPECT_EQ(AcceptStringBucket(spec, false, Rows({{'B', none}})), std::nullopt);
    EXPECT_EQ(spec.SubType, BucketSubType::AlphabetWise);
    EXPECT_EQ(spec.RangeStarts[0], 0);
}

} // namespace
