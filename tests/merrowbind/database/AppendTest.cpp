// Appending onto a database of an earlier export, and the databases that are refused.
#include "DatabaseTestSupport.h"

using namespace dbtest;

namespace {

constexpr const char* Params = "\"0000000002\",\"d\",\"t\",\"/data\",\"Simple\",\"1\",\"1\",\"1\",\" \"";

class AppendTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        UseGoldenInputs();
        ASSERT_EQ(Export("Overwrite", "File System", "1"), 0) << message_;
        before_ = Dump(db_);
        bytes_ = ReadAll(db_);
        boxes_.Boxes().clear();
    }
    void ExpectRefused()
    {
        EXPECT_EQ(Export("Append"), 2) << message_;
        EXPECT_EQ(level_, 2);
        EXPECT_EQ(message_, "This is not a valid file for Appending Data.");
        EXPECT_TRUE(boxes_.Showed("This is not a valid file for Appending Data."));
    }
    // Changes the database with sqlite3, then takes its new state as the one to keep.
    void Alter(std::string_view sql)
    {
        ASSERT_EQ(
            testsupport::RunTool("sqlite3 -batch " + testsupport::ShellQuote(db_) + " " + testsupport::ShellQuote(sql))
                .exitCode,
            0);
        bytes_ = ReadAll(db_);
    }
    static std::string FieldListWith(const std::string& item)
    {
        std::string list = ReadAll(Fixture("ExportFieldList-comma.txt"));
        list.erase(list.find_last_not_of('\n') + 1);
        return list + "," + item;
    }
    std::string before_, bytes_;
};

constexpr const char* OldValues =
    "SELECT INSPECTION_ID, INDEX_TAG, FILE_TYPE, FILE_SIZE, \"Ver.1\", IS_READONLY, F_L_H, T_P_H "
    "FROM Quiddex WHERE rowid <= 6 ORDER BY rowid";

TEST_F(AppendTest, OneNewColumnIsAddedAndOldRowsGetTheirLinks)
{
    WriteInputs(FieldListWith("\"NEW_ONE(0010)\""), Params, "");
    std::string data;
    for (std::string line :
         {"\"7\"\t\"9\"\t\"x.doc\"\t\" \"\t\"1\"\t\" \"\t\"0\"\t\"n\"\t\" \"\t\"/data/x.doc\"\t\"data/x.doc\""}) {
        data += line + "\n";
    }
    WriteAll(data_, data);
    const std::string oldValues = Sql(db_, OldValues);
    ASSERT_EQ(Export("Append"), 0) << message_;
    EXPECT_EQ(Sql(db_, "SELECT name FROM pragma_table_info('Quiddex')"),
              "INSPECTION_ID\nINDEX_TAG\nFILE_NAME\nFILE_TYPE\nFILE_SIZE\nVer.1\nIS_READONLY\nF_T_H\nF_L_H\nT_P_H\nNEW_"
              "ONE\n");
    EXPECT_EQ(Sql(db_, "SELECT FILE_NAME, NEW_ONE FROM Quiddex ORDER BY rowid"),
              "data#/data#|\nVirtual#/data/Virtual#|\nnotes.txt#/data/Virtual/notes.txt#|\npart.pdf#/data/mail.eml/"
              "part.pdf#|\n"
              "report.doc#/data/report.doc#|\nodd.txt#/data/odd.txt#|\nx.doc#/data/x.doc#|n\n");
    // Every other value of the old rows is as it was.
    EXPECT_EQ(Sql(db_, OldValues), oldValues);
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM \"Quiddex Parameters\""), "2\n");
    // The order the renumbering gave: fields outside the master from 0, master fields from 2.
    EXPECT_EQ(Sql(db_, "SELECT Field, Value FROM DaoProperties WHERE Name = 'OrdinalPosition' ORDER BY Field"),
              "FILE_NAME|2\nFILE_SIZE|4\nFILE_TYPE|3\nF_L_H|2\nF_T_H|1\nINDEX_TAG|6\nINSPECTION_ID|7\nIS_READONLY|"
              "5\nNEW_ONE|4\n"
              "T_P_H|3\nVer.1|0\n");
}

// A row of an export without FILE_NAME links a FILE_NAME of its own, empty until then, never
// another row's name.
TEST_F(AppendTest, AnExportWithoutNamesLinksEmptyNames)
{
    WriteInputs("\"INSPECTION_ID(0012)\",\"INDEX_TAG(0008)\"", Params,
                Line({"7", "9", "DOC", "/data/y.doc", "data/y.doc"}));
    ASSERT_EQ(Export("Append"), 0) << message_;
    EXPECT_EQ(Sql(db_, "SELECT FILE_NAME, INDEX_TAG FROM Quiddex ORDER BY rowid DESC LIMIT 2"),
              "#/data/y.doc#|9\nodd.txt#/data/odd.txt#|0.0\n");
}

// Rows that hold a link already are linked anew from their location: their address follows the
// append's relative links, and what they show is the location's last component.
TEST_F(AppendTest, RowsThatAreLinksAlreadyAreRebuiltFromTheirLocation)
{
    ASSERT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "6\n");
    Alter("UPDATE Quiddex SET FILE_NAME = 'stale#/elsewhere/stale#' WHERE F_L_H = '/data/report.doc'");
    std::string list = ReadAll(Fixture("ExportFieldList-comma.txt"));
    list.erase(list.find_last_not_of('\n') + 1);
    WriteInputs(list, Params, "");
    ASSERT_EQ(Export("Append", "File System", "0", "1"), 0) << message_;
    EXPECT_EQ(Sql(db_,
                  "SELECT FILE_NAME FROM Quiddex WHERE F_L_H IN ('/data/report.doc', '/data/odd.txt') "
                  "ORDER BY rowid"),
              "report.doc#report.doc#\nodd.txt#odd.txt#\n");
}

// A new database has pages of 16 KiB; one an earlier program made with SQLite's 4 KiB takes the
// append as well and keeps its pages, its earlier rows as they were.
TEST_F(AppendTest, ADatabaseOfSmallerPagesTakesTheAppend)
{
    EXPECT_EQ(Sql(db_, "PRAGMA page_size"), "16384\n");
    Alter("PRAGMA page_size = 4096; VACUUM;");
    ASSERT_EQ(Sql(db_, "PRAGMA page_size"), "4096\n");
    const std::string oldValues = Sql(db_, OldValues);
    ASSERT_EQ(Export("Append"), 0) << message_;
    EXPECT_EQ(Sql(db_, "PRAGMA page_size"), "4096\n");
    EXPECT_EQ(Sql(db_, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(Sql(db_, OldValues), oldValues);
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "12\n");
}

TEST_F(AppendTest, OutlookOntoAFileSystemDatabaseIsRefused)
{
    EXPECT_EQ(Export("Append", "Outlook Folder"), 2);
    EXPECT_EQ(ReadAll(db_), bytes_);
    EXPECT_TRUE(boxes_.Showed("This is not a valid file for Appending Data."));
}

TEST_F(AppendTest, AFailureAtTheLastRowLeavesTheDatabaseAsItWas)
{
    WriteInputs(FieldListWith("\"NEW_ONE(0010)\""), Params,
                Line({"7", "9", "x.doc", " ", "1", " ", "0", "n", " ", "/data/x.doc", "x"})
                    + Line({"7", "9", "y.doc", " ", "1", " ", "0", "n", " ", "/data/y.doc", "y", "extra", "more"}));
    EXPECT_EQ(Export("Append"), 1);
    EXPECT_EQ(message_, "Error in Export.txt file");
    EXPECT_EQ(Dump(db_), before_);
}

TEST_F(AppendTest, HostileDatabasesAreRefusedWithNothingWritten)
{
    // Files that are not an export's database fail once, with no box of the library's own (the
    // program shows the one result box); an export's database with no parameters row is refused.
    const struct {
        std::string sql;
        bool ours;
    } cases[] = {
        {"ALTER TABLE Quiddex RENAME TO Old; CREATE VIEW Quiddex AS SELECT * FROM Old;", false},
        {"CREATE TRIGGER t AFTER INSERT ON Quiddex BEGIN DELETE FROM Quiddex; END;", false},
        {"ALTER TABLE Quiddex ADD COLUMN \"a\nb\" TEXT;", false},
        {"DELETE FROM \"Quiddex Parameters\";", true},
        {"DROP TABLE \"Quiddex Parameters\";", false},
    };
    const std::string original = bytes_;
    const std::string notOurs = "The file " + db_ + " is not a Quiddex database.";
    for (const auto& c : cases) {
        WriteAll(db_, original);
        Alter(c.sql);
        boxes_.Boxes().clear();
        if (c.ours) {
            ExpectRefused();
        } else {
            EXPECT_EQ(Export("Append"), 1) << c.sql;
            EXPECT_EQ(message_, notOurs);
            EXPECT_TRUE(boxes_.Boxes().empty()) << c.sql;
        }
        EXPECT_EQ(ReadAll(db_), bytes_) << c.sql;
    }
    for (const std::string& content :
         {std::string("just some text\n"), original.substr(0, 100) + std::string(4000, 'x')}) {
        WriteAll(db_, content);
        boxes_.Boxes().clear();
        EXPECT_EQ(Export("Append"), 1);
        EXPECT_EQ(message_, notOurs);
        EXPECT_TRUE(boxes_.Boxes().empty());
        EXPECT_EQ(ReadAll(db_), content);
    }
}

} // namespace
