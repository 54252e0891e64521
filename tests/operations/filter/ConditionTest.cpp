/*
 * Makes filter conditions from a field name, an operator code and operand texts, and holds them
 * against tables of expected results. In the main test a row's Store writes one value into a fresh
 * object, and the condition made from the same row is evaluated on it. Objects and conditions
 * share the fixture's catalogue, so the field name and id in a row must belong to the same
 * attribute. Further tests turn operand texts into conditions and back, and check what the factory
 * refuses. The size unit and operator table tests need no catalogue.
 */
#include "operations/OperationsFixture.h"

#include "operations/filter/ConditionClasses.h"
#include "operations/filter/ConditionExpr.h"
#include "operations/filter/ConditionList.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/SizeUnit.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace optest;
namespace Op = ConditionOperator;

namespace {

using Store = std::function<void(FATFile&)>;

// low and high are texts as typed, in that order, while CreateConditionExpr takes high before low.
// The id is needed besides the field name because the object is built by id and the condition by
// name.
struct EvaluationCase {
    const char* field;
    int32_t id;
    int32_t code;
    const char* low;
    const char* high;
    Store store; // null: the object holds no value
    bool expected;
};

// Captures by value, as the closure runs after this call has returned. ASSERT_TRUE is possible
// because the lambda returns void; a failure leaves the lambda but not the test.
Store Int(int32_t id, int32_t v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreInt(f, id, v)); };
}
Store Big(int64_t v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreInt64(f, FILE_SIZE, v)); };
}
Store Dbl(double v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreDouble(f, DoubleId, v)); };
}
Store Num(double v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreNumber(f, NumberId, TaggedNumber::FromDouble(v))); };
}
// Captures the pointer and not the characters, so the text must outlive the Store; the string
// literals in the table do.
Store Txt(const char* v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreText(f, FILE_NAME, v)); };
}
Store Flag(bool v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreYesNo(f, IS_READONLY, v)); };
}
Store Day(const char* v)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreDate(f, DateId, v)); };
}
// Stored as a full point in time on 1 January 2000, of which the conditions look at the time of
// day alone.
Store Clock(uint16_t h, uint16_t m, uint16_t s)
{
    return [=](FATFile& f) { ASSERT_TRUE(StoreTime(f, TimeId, h, m, s)); };
}

class ConditionTest : public testing::Test {
protected:
    // Clock stores its time as UTC, while the conditions compare the time of day as shown, so
    // another zone could shift 14:05:09 and upset the Modify Time rows.
    testsupport::ScopedTimeZone utc{"UTC"};
    CountedRef<AttributeTemplate> catalogue = TestCatalogue();
};

// In these rows an object without a value satisfies Is Empty and No and fails the comparisons, Not
// Equal To included. A stored 0 or a text of blanks meets both Is Empty and Is Not Empty, so the
// two are not opposites.
TEST_F(ConditionTest, EvaluatesEveryClassAndOperatorWithAndWithoutAValue)
{
    // Some rows worked out: 2 MB is 2 * 1048576 = 2097152, so 2097153 falls outside. 9000000000 GB
    // would be about 9.66e18, above INT64_MAX at about 9.22e18; it is capped there, so INT64_MAX -
    // 1 is still lesser. "1.5 MB" gives the number 1 with no known unit, hence 1 byte, and a size
    // of 2 is greater.
    const EvaluationCase cases[] = {
        // Int: Between is inclusive, Not Between excludes both ends, a stored 0 is zero and not zero.
        {"#Files", FILE_COUNT, Op::Between, "10", "20", Int(FILE_COUNT, 10), true},
        {"#Files", FILE_COUNT, Op::Between, "10", "20", Int(FILE_COUNT, 20), true},
        {"#Files", FILE_COUNT, Op::Between, "10", "20", Int(FILE_COUNT, 21), false},
        {"#Files", FILE_COUNT, Op::NotBetween, "10", "20", Int(FILE_COUNT, 9), true},
        {"#Files", FILE_COUNT, Op::NotBetween, "10", "20", Int(FILE_COUNT, 10), false},
        {"#Files", FILE_COUNT, Op::IsEmpty, "", "", Int(FILE_COUNT, 0), true},
        {"#Files", FILE_COUNT, Op::IsNotEmpty, "", "", Int(FILE_COUNT, 0), true},
        {"#Files", FILE_COUNT, Op::NotEqualTo, "3", "", Int(FILE_COUNT, 4), true},
        {"#Files", FILE_COUNT, Op::Containing, "3", "", Int(FILE_COUNT, 3), false},
        {"#Files", FILE_COUNT, Op::IsEmpty, "", "", nullptr, true},
        {"#Files", FILE_COUNT, Op::IsNotEmpty, "", "", nullptr, false},
        {"#Files", FILE_COUNT, Op::NotEqualTo, "3", "", nullptr, false},
        {"Test Long", LongId, Op::LesserThan, "-5", "", Int(LongId, -6), true},
        // Sizes: units scale positive operands only; 1.5 MB is one byte.
        {"Size", FILE_SIZE, Op::Between, "1 KB", "2 MB", Big(1024), true},
        {"Size", FILE_SIZE, Op::Between, "1 KB", "2 MB", Big(2097152), true},
        {"Size", FILE_SIZE, Op::Between, "1 KB", "2 MB", Big(1023), false},
        {"Size", FILE_SIZE, Op::Between, "1 KB", "2 MB", Big(2097153), false},
        {"Size", FILE_SIZE, Op::GreaterThan, "0 KB", "", Big(1), true},
        {"Size", FILE_SIZE, Op::GreaterThan, "1 kb", "", Big(1024), false},
        {"Size", FILE_SIZE, Op::GreaterThan, "1.5 MB", "", Big(2), true},
        {"Size", FILE_SIZE, Op::LesserThan, "9000000000 GB", "", Big(INT64_MAX - 1), true},
        {"Size", FILE_SIZE, Op::EqualTo, "0", "", nullptr, false},
        {"Test Double", DoubleId, Op::GreaterThan, "1.5", "", Dbl(1.75), true},
        {"Test Double", DoubleId, Op::EqualTo, "0.1", "", Dbl(0.1), true},
        // Number: Not Equal To never holds.
        {"Test Number", NumberId, Op::NotEqualTo, "1", "", Num(2), false},
        {"Test Number", NumberId, Op::Between, "1", "3", Num(2.5), true},
        {"Test Number", NumberId, Op::IsEmpty, "", "", nullptr, true},
        // Text ignores case; empty operands of Starts With and Ends With accept nothing.
        {"File Name", FILE_NAME, Op::EqualTo, "report.doc", "", Txt("REPORT.DOC"), true},
        {"File Name", FILE_NAME, Op::StartsWith, "rep", "", Txt("REPORT.DOC"), true},
        {"File Name", FILE_NAME, Op::EndsWith, ".DOC", "", Txt("report.doc"), true},
        {"File Name", FILE_NAME, Op::StartsWith, "", "", Txt("report.doc"), false},
        {"File Name", FILE_NAME, Op::Containing, "", "", Txt("report.doc"), true},
        {"File Name", FILE_NAME, Op::NotContaining, "port", "", Txt("report.doc"), false},
        {"File Name", FILE_NAME, Op::IsEmpty, "", "", Txt("   "), true},
        {"File Name", FILE_NAME, Op::IsNotEmpty, "", "", Txt("   "), true},
        {"File Name", FILE_NAME, Op::Containing, "", "", nullptr, false},
        // Yes/No: no value counts as No.
        {"Is Read-only", IS_READONLY, Op::Yes, "", "", Flag(true), true},
        {"Is Read-only", IS_READONLY, Op::No, "", "", Flag(true), false},
        {"Is Read-only", IS_READONLY, Op::No, "", "", nullptr, true},
        {"Is Read-only", IS_READONLY, Op::EqualTo, "", "", Flag(false), false},
        // Dates and times compare as YYYYMMDD and HHMMSS; Time Equal To never holds.
        {"Last Modified", DateId, Op::GreaterThan, "2005/01/01", "", Day("2005/01/01"), false},
        {"Last Modified", DateId, Op::GreaterThan, "2005/01/01", "", Day("2005/01/02"), true},
        {"Last Modified", DateId, Op::Between, "2005/01/01", "2005/06/30", Day("2005/06/30"), true},
        {"Last Modified", DateId, Op::NotEqualTo, "2005/01/01", "", Day("2005/03/07"), true},
        {"Last Modified", DateId, Op::IsEmpty, "", "", nullptr, true},
        {"Last Modified", DateId, Op::NotEqualTo, "2005/01/01", "", nullptr, false},
        {"Modify Time", TimeId, Op::EqualTo, "14:05:09", "", Clock(14, 5, 9), false},
        {"Modify Time", TimeId, Op::NotEqualTo, "14:05:09", "", Clock(14, 5, 8), false},
        {"Modify Time", TimeId, Op::LesserThan, "14:05:09", "", Clock(14, 5, 8), true},
    };
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " op " + std::to_string(c.code) + " low " + c.low
                     + (c.store ? " with value" : " without value"));
        TestAttributes object(catalogue.Get(), {c.id});
        if (c.store)
            c.store(object);
        const OwnedPtr<ConditionExpr> condition = CreateConditionExpr(c.field, *catalogue, c.code, c.high, c.low, 0);
        EXPECT_EQ(condition->Evaluate(object), c.expected);
        // Evaluating twice shows that the first call leaves nothing behind that changes the next
        // answer.
        EXPECT_EQ(condition->Evaluate(object), c.expected) << "the second evaluation differs";
    }
}

TEST_F(ConditionTest, ValueTextsMakeAnEqualConditionAgain)
{
    struct TextCase {
        const char* field;
        int32_t code;
        const char* low;
        const char* high;
        const char* lowText;
        const char* highText; // null: no high value
    };
    // Bad numbers are bent into range, not refused: "abc" gives 0 and 99999999999 gives the int32
    // maximum, 2147483647. A date goes by its digits: 2005/3/7 is 200537, padded to 00200537, and
    // so shows as 0020/05/37. Month and day therefore need two digits.
    const TextCase cases[] = {
        {"Size", Op::Between, "100 kb", "2 mb", "100 KB", "2 MB"},
        {"Size", Op::GreaterThan, "7", "", "7 Byte", nullptr},
        {"#Files", Op::Between, "abc", "99999999999", "0", "2147483647"},
        {"Test Double", Op::EqualTo, "0.1", "", "0.1", nullptr},
        {"Test Double", Op::EqualTo, "1e300", "", "1e+300", nullptr},
        {"Test Double", Op::EqualTo, "100", "", "100", nullptr},
        {"Test Number", Op::EqualTo, "1.2345678901", "", "1.2345678901", nullptr},
        {"Test Number", Op::EqualTo, "2.5", "", "2.5", nullptr},
        {"File Name", Op::Containing, "Mixed Case", "", "Mixed Case", nullptr},
        {"Last Modified", Op::Between, "2005/3/7", "2006/12/31", "0020/05/37", "2006/12/31"},
        {"Last Modified", Op::EqualTo, "", "", "0000/00/00", nullptr},
        {"Modify Time", Op::Between, "01:02:03", "23:59:59", "01:02:03", "23:59:59"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.low);
        // The row index 5 has no link to the operator; it is there to see the copy carry it along.
        const OwnedPtr<ConditionExpr> made = CreateConditionExpr(c.field, *catalogue, c.code, c.high, c.low, 5);
        EXPECT_TRUE(made->HasLowValue());
        EXPECT_EQ(made->GetLowValueText(), c.lowText);
        EXPECT_EQ(made->HasHighValue(), c.highText != nullptr);
        // The guard is needed because comparing a std::string with a null const char* is
        // undefined.
        if (c.highText != nullptr) {
            EXPECT_EQ(made->GetHighValueText(), c.highText);
        }
        EXPECT_EQ(made->GetFieldName(), c.field);
        const OwnedPtr<ConditionExpr> again = CopyCondition(*made);
        EXPECT_EQ(again->GetLowValueText(), made->GetLowValueText());
        EXPECT_EQ(again->GetHighValueText(), made->GetHighValueText());
        EXPECT_EQ(again->GetOperatorRowIndex(), 5);
        EXPECT_EQ(again->GetAttributeId(), made->GetAttributeId());
    }
    // Found although the table above spells it "Is Read-only", so the name lookup ignores case.
    // Yes and No take no operands, hence no values.
    const OwnedPtr<ConditionExpr> yesNo = CreateConditionExpr("is read-only", *catalogue, Op::Yes, "", "", 0);
    EXPECT_FALSE(yesNo->HasLowValue());
    EXPECT_FALSE(yesNo->HasHighValue());
}

// The first two names are in the catalogue but their types have no condition class; the third is
// not in the catalogue at all. The texts tell the three refusals apart.
TEST_F(ConditionTest, FactoryRefusesTypesWithoutAClassAndUnknownNames)
{
    const std::pair<const char*, const char*> refused[] = {
        {"Test None", "Invalid Property Type"},
        {"Test ULong", "Unhandled Property Type"},
        {"Sizee", "Unknown Field Name"},
    };
    for (const auto& [field, text] : refused) {
        try {
            (void)CreateConditionExpr(field, *catalogue, Op::EqualTo, "", "1", 0);
            // Reached only when nothing was thrown; without it a factory that accepts the name
            // would pass unnoticed.
            ADD_FAILURE() << field << " made a condition";
        } catch (const ConditionError& error) {
            EXPECT_EQ(error.Text(), text);
        }
    }
}

TEST_F(ConditionTest, ConditionKeepsItsCatalogueAlive)
{
    AttributeTemplate* raw = catalogue.Get();
    OwnedPtr<ConditionExpr> condition = CreateConditionExpr("Size", *raw, Op::EqualTo, "", "1", 0);
    // From here the condition's own reference is what keeps the catalogue alive; without one, the
    // name lookup below would read freed memory.
    catalogue.Reset();
    EXPECT_EQ(condition->GetFieldName(), "Size");
}

TEST(SizeUnitTest, ReadsTheWordAfterTheNumber)
{
    // ParseSizeUnit is handed the number already read, so "1.5 MB" comes with 1. A unit counts
    // only when it is a known word standing alone after the number: "1.5 MB", "10 TB" and "2 MB
    // extra" fall back to Byte.
    const std::tuple<const char*, int64_t, SizeUnit> cases[] = {
        {"100 KB", 100, SizeUnit::KB}, {"100kb", 100, SizeUnit::KB},    {"5 gb", 5, SizeUnit::GB},
        {"1.5 MB", 1, SizeUnit::Byte}, {"12 Byte", 12, SizeUnit::Byte}, {"3", 3, SizeUnit::Byte},
        {"10 TB", 10, SizeUnit::Byte}, {"", 0, SizeUnit::Byte},         {"2 MB extra", 2, SizeUnit::Byte},
    };
    for (const auto& [text, number, unit] : cases)
        EXPECT_EQ(ParseSizeUnit(text, number), unit) << text;
    // Scaling by 2^30 would overflow, so the result stops at INT64_MAX.
    EXPECT_EQ(ScaleSize(INT64_MAX / 2, SizeUnit::GB), INT64_MAX);
    EXPECT_EQ(ScaleSize(-3, SizeUnit::KB), -3);
}

TEST(OperatorTableTest, TablesAndTheReducedRowMapAreAsStored)
{
    const auto table = OperatorTable();
    const auto reduced = ReducedOperatorTable();
    ASSERT_EQ(table.size(), 63u);
    ASSERT_EQ(reduced.size(), 49u);
    // In table order: six types of 8 rows, 6 for Time, 2 for YesNo and 7 for Number make 63. The
    // types start at rows 0, 8, 16, 24, 32, 40, 48, 54 and 56.
    const std::pair<uint32_t, std::vector<int32_t>> byType[] = {
        {PropertyType::Text, {0, 1, 9, 10, 11, 12, 13, 14}}, {PropertyType::Int, {0, 1, 3, 4, 7, 8, 13, 14}},
        {PropertyType::Double, {0, 1, 3, 4, 7, 8, 13, 14}},  {PropertyType::Int64, {0, 1, 3, 4, 7, 8, 13, 14}},
        {PropertyType::Long, {0, 1, 3, 4, 7, 8, 13, 14}},    {PropertyType::Date, {0, 1, 3, 4, 7, 8, 13, 14}},
        {PropertyType::Time, {3, 4, 7, 8, 13, 14}},          {PropertyType::YesNo, {15, 16}},
        {PropertyType::Number, {0, 3, 4, 7, 8, 13, 14}},
    };
    std::size_t row = 0;
    for (const auto& [type, codes] : byType) {
        for (const int32_t code : codes) {
            EXPECT_EQ(table[row].PropertyType, type) << row;
            EXPECT_EQ(table[row].OperatorCode, code) << row;
            ++row;
        }
    }
    EXPECT_EQ(table[40 + 2].OperatorName, "After");
    EXPECT_EQ(table[15].OperatorName, "Is Not Zero");
    // Reduced 0-6 = 0-6, 7-13 = 8-14, 14-20 = 16-22, 21-27 = 24-30, 28-34 = 32-38, 35-41 = 40-46,
    // 42-46 = 48-52, 47-48 = 54-55.
    const std::tuple<std::size_t, std::size_t, std::size_t> ranges[] = {
        {0, 0, 7}, {7, 8, 7}, {14, 16, 7}, {21, 24, 7}, {28, 32, 7}, {35, 40, 7}, {42, 48, 5}, {47, 54, 2}};
    // The reduced table lacks the last row of every type but YesNo, and the whole Number block: 7
    // + 7 = 14 rows, and 63 - 14 = 49.
    for (const auto& [first, source, count] : ranges) {
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(reduced[first + i].PropertyType, table[source + i].PropertyType) << first + i;
            EXPECT_EQ(reduced[first + i].OperatorCode, table[source + i].OperatorCode) << first + i;
            EXPECT_EQ(reduced[first + i].OperatorName, table[source + i].OperatorName) << first + i;
        }
    }
    // Int64 starts at row 24 and Between is fifth in its list, hence 28; in the reduced table the
    // type starts at 21, hence 25.
    EXPECT_EQ(OperatorRowIndex(PropertyType::Int64, Op::Between), 28);
    // Time has no such row, and the full lookup answers 0, which is also the number of a real row;
    // the reduced lookup gives nullopt instead.
    EXPECT_EQ(OperatorRowIndex(PropertyType::Time, Op::EqualTo), 0);
    EXPECT_EQ(ReducedOperatorRowIndex(PropertyType::Int64, Op::Between), 25);
    EXPECT_EQ(ReducedOperatorRowIndex(PropertyType::Text, Op::IsNotEmpty), std::nullopt);
    EXPECT_EQ(ReducedOperatorRowIndex(PropertyType::Number, Op::EqualTo), std::nullopt);
}

} // namespace
