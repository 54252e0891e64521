/*
 * Checks how grouping levels label property values and sort them against the folders they made.
 * The helpers build a typed value and a BucketSpec, CreateBucket turns the spec into a level, and
 * the label or the comparison is read from that level. A null spec groups by the exact value, and
 * a null value stands for a missing property. Date and time cases also depend on the local time
 * zone, which is set around the whole labelling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "operations/OperationsFixture.h"
#include "model/values/PropertyValue.h"
#include "model/attributes/PropertyIds.h"
#include "operations/grouping/Bucket.h"
#include "operations/grouping/BucketClasses.h"
#include "platform/time/LocalTime.h"
#include "support/TestEnvironment.h"

using platform::time::FileTime;

namespace {

// The raw pointer must point to what the type stores: an int64_t for Int64, a FileTime for Date
// and Time, a C string for Text.
OwnedPtr<PropertyValue> Value(uint32_t type, const void* raw)
{
    OwnedPtr<PropertyValue> value = PropertyValue::Create(type);
    value->SetRawValue(raw);
    return value;
}

OwnedPtr<PropertyValue> Size(int64_t bytes)
{
    return Value(PropertyType::Int64, &bytes);
}
OwnedPtr<PropertyValue> Text(const std::string& text)
{
    return Value(PropertyType::Text, text.c_str());
}

// The conversion result is dereferenced unchecked, so the parts must form a valid date. The
// default of noon keeps the calendar day the same in the zones used here.
FileTime Utc(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 12, uint16_t minute = 0)
{
    return *platform::time::SystemTimeToFileTime({year, month, 0, day, hour, minute, 0, 0});
}

// Range starts stay at their defaults; a range-wise test sets them afterwards. The size matters to
// interval buckets and can be left out for the others.
BucketSpec Spec(uint32_t type, int32_t id, int32_t subType, double size = 0)
{
    BucketSpec spec;
    spec.Type = type;
    spec.PropertyId = id;
    spec.SubType = subType;
    spec.Size = size;
    return spec;
}

class BucketTest : public ::testing::Test {
protected:
    // The level is ascending and is dereferenced without a null check, so the spec must be one
    // that CreateBucket accepts for this id.
    std::string Label(const BucketSpec* spec, int32_t id, const PropertyValue* value)
    {
        std::unique_ptr<GroupLevel> level = CreateBucket(catalogue_.Get(), id, false, spec);
        return BucketLabel(*level, value);
    }
    CountedRef<AttributeTemplate> catalogue_ = optest::TestCatalogue();
};

TEST_F(BucketTest, SizeLabelsExactAndByInterval)
{
    // An interval label names the upper bound of the bucket. With 2 MB steps, 5 MB lies in the
    // third bucket, hence 6. With 1.5 KB steps, 1535 bytes lie below the first bound of 1536,
    // shown as 1 without its fraction, while 1536 starts the second bucket, which ends at 3. The
    // step of 0.0001 bytes gives the plain padded number, as exact grouping does.
    const BucketSpec kb = Spec(PropertyType::Int64, FILE_SIZE, BucketSubType::KB, 1);
    const BucketSpec kbAndHalf = Spec(PropertyType::Int64, FILE_SIZE, BucketSubType::KB, 1.5);
    const BucketSpec tiny = Spec(PropertyType::Int64, FILE_SIZE, BucketSubType::Byte, 0.0001);
    const BucketSpec mb = Spec(PropertyType::Int64, FILE_SIZE, BucketSubType::MB, 2);
    struct Case {
        const BucketSpec* spec;
        int64_t size;
        const char* label;
    } cases[] = {
        {nullptr, 1024, "0000001024"},
        {&kb, 0, "Up to 00000001 KB"},
        {&kb, 1023, "Up to 00000001 KB"},
        {&kb, 1024, "Up to 00000002 KB"},
        {&kbAndHalf, 1535, "Up to 00000001 KB"},
        {&kbAndHalf, 1536, "Up to 00000003 KB"},
        {&tiny, 7, "0000000007"},
        {&mb, 5 << 20, "Up to 00000006 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Label(c.spec, FILE_SIZE, Size(c.size).Get()), c.label) << c.size;
    EXPECT_EQ(Label(nullptr, FILE_SIZE, nullptr), "!No 'Size'");
}

TEST_F(BucketTest, TextLabelsByValueLetterAndRange)
{
    // Outer spaces are dropped before the text or its first letter is used, and case is ignored. A
    // text that starts with a digit, a sign or a letter outside A to Z gets the 'Alpha' label,
    // which differs from the 'Type' label of a missing value.
    const BucketSpec alphabet = Spec(PropertyType::Text, FILE_TYPE, BucketSubType::AlphabetWise);
    BucketSpec ranges = Spec(PropertyType::Text, FILE_TYPE, BucketSubType::RangeWise);
    ranges.RangeStarts = {'A', 'G', 'N'};
    struct Case {
        const BucketSpec* spec;
        const char* text;
        const char* label;
    } cases[] = {
        {nullptr, "  Pdf  ", "Pdf"},       {&alphabet, "  apple", "A"},
        {&alphabet, "123", "!No 'Alpha'"}, {&alphabet, "\xc3\xa9t\xc3\xa9", "!No 'Alpha'"},
        {&ranges, "Kiwi", "G To M"},       {&ranges, "zebra", "N To Z"},
        {&ranges, "apple", "A To F"},      {&ranges, "-x", "!No 'Alpha'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Label(c.spec, FILE_TYPE, Text(c.text).Get()), c.label) << c.text;
    EXPECT_EQ(Label(&alphabet, FILE_TYPE, nullptr), "!No 'Type'");
}

// Calendar labels of one instant are the local ones, in every zone.
TEST_F(BucketTest, DateAndHourLabelsAreLocal)
{
    // Weeks start on Sunday, and week 1 holds 1 January. In 2005 that day was a Saturday, so 2
    // January is already W02. 31 December 2000 falls in the 54th such week and keeps W54, but 31
    // December 2006, in the 53rd, is expected as W01. Zones move the day: 23:30 UTC on 7 January
    // 2006 is 00:30 on Sunday the 8th in Berlin, and 03:00 UTC on 1 January 2007 is still 2006 in
    // New York.
    struct Case {
        const char* zone;
        FileTime when;
        int32_t subType;
        const char* label;
    } cases[] = {
        {"UTC", Utc(2006, 1, 1), BucketSubType::Week, "W01"},
        {"UTC", Utc(2006, 1, 8), BucketSubType::Week, "W02"},
        {"UTC", Utc(2006, 12, 31), BucketSubType::Week, "W01"},
        {"UTC", Utc(2005, 1, 1), BucketSubType::Week, "W01"},
        {"UTC", Utc(2005, 1, 2), BucketSubType::Week, "W02"},
        {"UTC", Utc(2000, 12, 31), BucketSubType::Week, "W54"},
        {"America/New_York", Utc(2006, 1, 8, 12), BucketSubType::Week, "W02"},
        {"Europe/Berlin", Utc(2006, 1, 7, 23, 30), BucketSubType::Week, "W02"},
        {"UTC", Utc(2006, 1, 7, 23, 30), BucketSubType::Week, "W01"},
        {"UTC", Utc(2006, 1, 31, 23, 30), BucketSubType::Date, "31"},
        {"Europe/Berlin", Utc(2006, 1, 31, 23, 30), BucketSubType::Date, "01"},
        {"Europe/Berlin", Utc(2006, 1, 31, 23, 30), BucketSubType::Month, "02::Feb"},
        {"America/New_York", Utc(2007, 1, 1, 3), BucketSubType::Year, "2006"},
        {"America/New_York", Utc(2007, 1, 1, 3), BucketSubType::HalfYear, "H2"},
        {"UTC", Utc(2007, 4, 1), BucketSubType::Quarter, "Q2"},
        {"UTC", Utc(2007, 1, 15), BucketSubType::Month, "01::Jan"},
        {"UTC", Utc(2006, 1, 2), BucketSubType::Day, "1::Monday"},
        {"Europe/Berlin", Utc(2006, 1, 1, 23, 30), BucketSubType::Day, "1::Monday"},
    };
    for (const Case& c : cases) {
        // The zone has to be in force while the label is made, because the instant itself is in
        // UTC.
        testsupport::ScopedTimeZone zone(c.zone);
        const BucketSpec spec = Spec(PropertyType::Date, optest::DateId, c.subType);
        EXPECT_EQ(Label(&spec, optest::DateId, Value(PropertyType::Date, &c.when).Get()), c.label)
            << c.zone << " " << c.subType;
    }
    testsupport::ScopedTimeZone berlin("Europe/Berlin");
    const BucketSpec hour = Spec(PropertyType::Time, optest::TimeId, BucketSubType::Hour);
    // This is 00:30 in Berlin, and an hour bucket is named by the start of its hour.
    const FileTime late = Utc(2006, 1, 1, 23, 30);
    EXPECT_EQ(Label(&hour, optest::TimeId, Value(PropertyType::Time, &late).Get()), "00:00");
}

TEST_F(BucketTest, CreateBucketRefusesAndNamesLevels)
{
    // A refusal is a null level. Here the spec names another property id than the level asked for;
    // below, a text property is given a size unit as its sub type.
    const BucketSpec int64Other = Spec(PropertyType::Int64, FILE_SIZE + 1000, BucketSubType::KB, 1);
    EXPECT_EQ(CreateBucket(catalogue_.Get(), optest::LongId, false, &int64Other), nullptr);
    const BucketSpec textOther = Spec(PropertyType::Text, FILE_TYPE, BucketSubType::KB);
    EXPECT_EQ(CreateBucket(catalogue_.Get(), FILE_TYPE, false, &textOther), nullptr);

    const BucketSpec month = Spec(PropertyType::Date, optest::DateId, BucketSubType::Month);
    const BucketSpec hour = Spec(PropertyType::Time, optest::TimeId, BucketSubType::Hour);
    // A level name is the display name, a code in brackets for the month and hour specs, then (+)
    // for ascending or (-) for descending.
    EXPECT_EQ(CreateBucket(catalogue_.Get(), FILE_SIZE, false, nullptr)->GetLevelName(), "Size(+)");
    EXPECT_EQ(CreateBucket(catalogue_.Get(), FILE_TYPE, true, nullptr)->GetLevelName(), "Type(-)");
    const std::string dateName = catalogue_->FindDefinition(optest::DateId)->GetDisplayName();
    EXPECT_EQ(CreateBucket(catalogue_.Get(), optest::DateId, false, &month)->GetLevelName(), dateName + "[M](+)");
    EXPECT_EQ(CreateBucket(catalogue_.Get(), optest::TimeId, true, &hour)->GetLevelName(),
              catalogue_->FindDefinition(optest::TimeId)->GetDisplayName() + "[H](-)");
}

// Each level finds again the folder a value made, and a descending level reverses every order,
// the missing-value folder's included.
TEST_F(BucketTest, ComparesAgainstTheFoldersItMade)
{
    const BucketSpec kb = Spec(PropertyType::Int64, FILE_SIZE, BucketSubType::KB, 1);
    for (bool descending : {false, true}) {
        std::unique_ptr<GroupLevel> level = CreateBucket(catalogue_.Get(), FILE_SIZE, descending, &kb);
        OwnedTree low(level->MakeVirtualFolder(Size(100).Get(), KindSettings{}).Release());
        OwnedTree missing(level->MakeVirtualFolder(nullptr, KindSettings{}).Release());
        // Compare tells where the value belongs relative to the folder: 0 for the same bucket,
        // positive for after it in ascending order. The missing-value folder therefore comes first
        // when ascending and last when descending.
        const int forward = descending ? -1 : 1;
        EXPECT_EQ(low->GetName(), "Up to 00000001 KB");
        EXPECT_EQ(level->Compare(*low.Get(), Size(1023).Get()), 0);
        EXPECT_EQ(level->Compare(*low.Get(), Size(1024).Get()), forward);
        EXPECT_EQ(level->Compare(*missing.Get(), nullptr), 0);
        EXPECT_EQ(level->Compare(*missing.Get(), Size(0).Get()), forward);
        // Only the sign is checked here; multiplying by the direction lets one expectation serve
        // both orders.
        EXPECT_LT(level->Compare(*low.Get(), nullptr) * forward, 0);
    }
    BucketSpec ranges = Spec(PropertyType::Text, FILE_TYPE, BucketSubType::RangeWise);
    ranges.RangeStarts = {'A', 'G', 'N'};
    std::unique_ptr<GroupLevel> level = CreateBucket(catalogue_.Get(), FILE_TYPE, false, &ranges);
    OwnedTree middle(level->MakeVirtualFolder(Text("kiwi").Get(), KindSettings{}).Release());
    OwnedTree missing(level->MakeVirtualFolder(nullptr, KindSettings{}).Release());
    // The folder was made from "kiwi", but any text from G to M must find it, whatever its case.
    EXPECT_EQ(level->Compare(*middle.Get(), Text("Mango").Get()), 0);
    EXPECT_EQ(level->Compare(*middle.Get(), Text("apple").Get()), -1);
    EXPECT_EQ(level->Compare(*middle.Get(), Text("Nut").Get()), 1);
    EXPECT_NE(level->Compare(*missing.Get(), Text("Bean").Get()), 0);
}

} // namespace
