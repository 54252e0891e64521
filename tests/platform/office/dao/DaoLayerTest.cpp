// The database layer: names always quoted, one statement at a time, the type map, the stored forms
// of dates and yes/no values, and the failure numbers its callers test.
#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/Database.h"
#include "platform/office/dao/FieldTypes.h"
#include "platform/office/dao/Identifiers.h"
#include "platform/office/dao/Recordset.h"
#include "support/StandaloneTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace platform::dao;

namespace {

// Gives 0 when the step throws nothing. An exception of another type passes through and fails the
// test.
int32_t NumberOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DaoError& e) {
        return e.Number();
    }
    return 0;
}

TEST(DaoLayer, NamesAreQuotedAndBracketsStandForTheNameInside)
{
    EXPECT_EQ(QuoteIdentifier("Quiddex"), "\"Quiddex\"");
    EXPECT_EQ(QuoteIdentifier("[AUTHOR NAME]"), "\"AUTHOR NAME\"");
    // A quote inside the name is doubled, so the whole text stays one identifier and cannot end it
    // early.
    EXPECT_EQ(QuoteIdentifier("c\"; DROP TABLE \"x"), "\"c\"\"; DROP TABLE \"\"x\"");
    // The comparison drops the brackets and ignores letter case.
    EXPECT_TRUE(SameName("[Author Name]", "AUTHOR NAME"));
    EXPECT_FALSE(SameName("AUTHOR", "AUTHOR NAME"));
}

TEST(DaoLayer, TypesFromTheDeclaredTypeAndStoredForms)
{
    // Neither a length in parentheses nor letter case changes the type, and an empty declaration
    // gives the same 10 as VARCHAR.
    const std::pair<const char*, int16_t> types[] = {{"MEMO", 12},    {"VARCHAR(255)", 10}, {"SMALLINT", 3},
                                                     {"INTEGER", 4},  {"BIT", 1},           {"DATE", 8},
                                                     {"DATETIME", 8}, {"varchar(255)", 10}, {"", 10}};
    for (const auto& [declared, type] : types)
        EXPECT_EQ(FieldTypeOfDeclared(declared), type) << declared;
    // Slashes become hyphens and the space before a time becomes "T". A time alone, or text
    // already in that form, comes back unchanged.
    EXPECT_EQ(IsoDateText("2026/12/15"), "2026-12-15");
    EXPECT_EQ(IsoDateText("13:05:09"), "13:05:09");
    EXPECT_EQ(IsoDateText("2024/02/29 23:59:59"), "2024-02-29T23:59:59");
    EXPECT_EQ(IsoDateText("2026-12-15T01:02:03"), "2026-12-15T01:02:03");
    // The calendar is checked, not just the shape: 2024/02/29 passes above, while 2023 had no such
    // day. Empty text is refused too.
    for (const char* bad : {"2023/02/29", "2026/13/01", "24:00:00", "yesterday", ""})
        EXPECT_EQ(IsoDateText(bad), std::nullopt) << bad;
    EXPECT_EQ(YesNoValue("-1"), 1);
    EXPECT_EQ(YesNoValue("True"), 1);
    EXPECT_EQ(YesNoValue("no"), 0);
    EXPECT_EQ(YesNoValue("0"), 0);
    // Text that is neither yes nor no gives no value rather than counting as no.
    EXPECT_EQ(YesNoValue("maybe"), std::nullopt);
}

TEST(DaoLayer, OneStatementAtATimeWithBoundValues)
{
    testsupport::TempFolder temp;
    const std::string path = temp.File("a.db");
    Database::CreateEmpty(path);
    auto db = Database::Open(path);
    db->Execute("CREATE TABLE " + QuoteIdentifier("t") + " (\"a\" VARCHAR(255), \"n\" INTEGER);");
    // The whole text is refused, not just its second half: the table is still there below, and the
    // first row read is the bound one, not (1, 2).
    EXPECT_NE(NumberOf([&] { db->Execute("INSERT INTO t VALUES (1, 2); DROP TABLE t"); }), 0);
    // The text would close a quoted literal if it were pasted into the SQL, and 5000000000 does
    // not fit in 32 bits.
    const Value row[] = {Value(std::string("x'); DROP TABLE t; --")), Value(int64_t{5000000000})};
    db->Execute("INSERT INTO t VALUES (?1, ?2)", row);
    Recordset rows(*db, "t");
    ASSERT_FALSE(rows.IsEOF());
    EXPECT_EQ(ValueText(rows.GetValue("A")), "x'); DROP TABLE t; --");
    EXPECT_EQ(std::get<int64_t>(rows.GetValue("n")), 5000000000);
    EXPECT_EQ(db->TableDefs(), std::vector<std::string>{"t"}); // the layer's own table is not listed
    EXPECT_EQ(NumberOf([&] { db->GetField("t", "missing"); }), ErrItemNotFound);
}

// Added rows share a prepared insert only while they set the same fields in the same order.
TEST(DaoLayer, AddedRowsKeepEachValueInItsFieldWhateverFieldsTheySet)
{
    testsupport::TempFolder temp;
    const std::string path = temp.File("rows.db");
    Database::CreateEmpty(path);
    auto db = Database::Open(path);
    db->Execute("CREATE TABLE t (\"a\" VARCHAR(255), \"b\" VARCHAR(255))");
    // The third row sets the same fields as the second in reverse order. An insert reused without
    // regard to order would store "3b" in a. The last row sets no field and must still be added.
    const std::vector<std::vector<std::pair<const char*, const char*>>> rows = {
        {{"a", "1a"}, {"b", "1b"}}, {{"a", "2a"}, {"b", "2b"}}, {{"b", "3b"}, {"a", "3a"}}, {{"b", "4b"}}, {}};
    {
        Recordset table(*db, "t");
        for (const auto& row : rows) {
            table.AddNew();
            for (const auto& [field, value] : row)
                table.SetValue(field, Value(std::string(value)));
            table.Update();
        }
    }
    // coalesce shows an unset field as "-", and rowid gives the order in which the rows were
    // added.
    Statement read = db->Prepare("SELECT coalesce(a, '-'), coalesce(b, '-') FROM t ORDER BY rowid");
    std::vector<std::string> stored;
    while (read.Step())
        stored.push_back(read.Text(0) + " " + read.Text(1));
    EXPECT_EQ(stored, (std::vector<std::string>{"1a 1b", "2a 2b", "3a 3b", "- 4b", "- -"}));
}

TEST(DaoLayer, OpenFailuresCarryTheNumbersTheDriverTests)
{
    testsupport::TempFolder temp;
    // The temporary stream is closed at the end of this statement, so all 5000 letters are on disk
    // before Open reads them.
    std::ofstream(temp.File("text.db")) << std::string(5000, 't');
    EXPECT_EQ(NumberOf([&] { Database::Open(temp.File("text.db")); }), ErrNotADatabase);
    EXPECT_EQ(NumberOf([&] { Database::Open(temp.File("missing.db")); }), ErrCannotOpen);
    Database::CreateEmpty(temp.File("a.db"));
    // Creating over an existing database is refused instead of emptying it.
    EXPECT_EQ(NumberOf([&] { Database::CreateEmpty(temp.File("a.db")); }), ErrFileExists);
}

} // namespace
