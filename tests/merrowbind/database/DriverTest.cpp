// The driver: the property master and the field list as read, its failures, and the overwrite mode.
#include "DatabaseTestSupport.h"

#include "platform/fs/OwnTemporary.h"
#include "support/SmallFileSystem.h"

#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;

namespace {

constexpr const char* Params = "\"0000000001\",\"d\",\"t\",\"/data\",\"Simple\",\"1\",\"1\",\"1\",\" \"";

// Columns() runs the object itself instead of calling Export(), because Export() keeps its object
// local and these tests read the names and widths from it after the run.
class DriverTest : public DatabaseTest {
protected:
    // Reads the field list and stops at the empty ShowHlink that follows it; the columns stay.
    std::vector<std::pair<std::string, std::string>> Columns(const std::string& fieldList)
    {
        WriteInputs(fieldList, Params, "");
        ClsExportAppend o;
        Prepare(o, "Overwrite", "File System", "");
        result_ = o.ExportAccess();
        message_ = o.ErrorMessage;
        std::vector<std::pair<std::string, std::string>> columns;
        // The loop goes by the names because there can be fewer widths. A column without a width
        // shows as "-", which keeps it apart from one whose width was read as empty.
        for (size_t i = 0; i < o.ExportColNames.size(); ++i)
            columns.emplace_back(o.ExportColNames[i], i < o.ExportColWidths.size() ? o.ExportColWidths[i] : "-");
        return columns;
    }
    int16_t result_ = 0;
};

using ColumnList = std::vector<std::pair<std::string, std::string>>;

// FILE_SIZE(1234) and A!B(1234) keep their width, while 0012, 0040, 0255 and 45000 all become
// 1000, as does an item without parentheses. A name that gets brackets has 1000 here even when its
// item says 1234. Empty parentheses give an empty width, and an empty or blank item gives no
// column.
TEST_F(DriverTest, FieldListItemsBecomeColumnsWithWidths)
{
    const ColumnList trailing{{"F_T_H", "-"}, {"F_L_H", "-"}, {"T_P_H", "-"}};
    // The three link columns follow the listed ones in each result, so a case spells out just its
    // own columns.
    const auto with = [&](ColumnList c) {
        c.insert(c.end(), trailing.begin(), trailing.end());
        return c;
    };
    const std::pair<std::string, ColumnList> cases[] = {
        {R"x("INSPECTION_ID(0012)","INDEX_TAG(0008)","FILE_NAME(0255)","FILE_SIZE(1234)")x",
         with({{"INSPECTION_ID", "1000"}, {"INDEX_TAG", "1000"}, {"FILE_NAME", "1000"}, {"FILE_SIZE", "1234"}})},
        {R"x("AUTHOR NAME(0040)","A!B(1234)","SIZE(45000)")x",
         with({{"[AUTHOR NAME]", "1000"}, {"A_B", "1234"}, {"SIZE", "1000"}})},
        {R"x("NAME()","BARE NAME",, " ")x", with({{"NAME", ""}, {"BARE NAME", "1000"}})},
        // A comma inside a quoted item is text, and so is a quote: the name is quoted where it
        // stands in a statement, so it changes none.
        {R"x("Data, 2024(1234)","c""; DROP TABLE ""Quiddex Parameters(1234)")x",
         with({{"[Data, 2024]", "1000"}, {"[c\"; DROP TABLE \"Quiddex Parameters]", "1000"}})},
    };
    for (const auto& [list, expected] : cases) {
        EXPECT_EQ(Columns(list), expected) << list;
        // The run went on to the empty ShowHlink, a type mismatch.
        EXPECT_EQ(result_, 1);
        EXPECT_NE(message_.find("VB Runtime Error :-\r\nError Code = 13\r\n"), std::string::npos) << message_;
    }
}

// Each case breaks one input and expects the export to stop with no database made. A master line
// without commas fails, even the end marker, and so does a number that is not one. A field list
// item fails when it has one parenthesis without the other.
TEST_F(DriverTest, BrokenInputsFailBeforeAnyDatabase)
{
    const auto master = temp_.File("Master.txt");
    struct Case {
        std::string masterText, fieldList, message;
        int16_t level;
    };
    const Case cases[] = {
        {"FILE_NAME,0,True\n**END**\n", "\"FILE_NAME(0010)\"", "Error Reading Property Master", 0},
        {"FILE_NAME 0 True\n", "\"FILE_NAME(0010)\"", "Error Reading Property Master", 0},
        {"FILE_NAME,0,True\n", "\"NAME)\"", "Error Reading Export Field List File", 1},
        {"FILE_NAME,0,True\n", "\"NAME(12\"", "Error Reading Export Field List File", 1},
        {"FILE_NAME,x,True\n", "\"FILE_NAME(0010)\"", "VB Runtime Error :-\r\nError Code = 13", 0},
    };
    for (const Case& c : cases) {
        WriteAll(master, c.masterText);
        master_ = master;
        WriteInputs(c.fieldList, Params, "");
        EXPECT_EQ(Export(), 1) << c.masterText << c.fieldList;
        // Just the start of the message is compared, since the runtime error's text goes on after
        // its code.
        EXPECT_EQ(message_.substr(0, c.message.size()), c.message);
        EXPECT_EQ(level_, c.level) << c.message;
        EXPECT_FALSE(std::filesystem::exists(db_));
    }
    master_ = temp_.File("none.txt");
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(message_, "Property Master Does Not Exist");
    EXPECT_EQ(level_, 1);
}

// The blanks around the values, the CRLF and the empty line do no harm, and file_size is stored as
// FILE_SIZE. The line after the marker holds an "x" that would fail the export with error 13 if it
// were read, so the success shows that reading stopped at the marker.
TEST_F(DriverTest, MasterEndsAtItsMarkerAndNamesAreUpperCase)
{
    const auto master = temp_.File("Master.txt");
    WriteAll(master, "  file_size , 2 , True\r\n\r\n**END**,0,False\nFILE_NAME,x,True\n");
    master_ = master;
    // Four cells for one listed column: its value 12, then F_T_H, F_L_H and T_P_H.
    WriteInputs("\"FILE_SIZE(0010)\"", Params, Line({"12", "", "/data/a", "a"}));
    ClsExportAppend o;
    Prepare(o, "Overwrite", "File System", "1");
    ASSERT_EQ(o.ExportAccess(), 0) << o.ErrorMessage;
    EXPECT_EQ(o.MasterPropNames, std::vector<std::string>{"FILE_SIZE"});
    EXPECT_EQ(o.MasterCount, 1);
    EXPECT_EQ(Sql(db_, "SELECT type FROM pragma_table_info('Quiddex') WHERE name = 'FILE_SIZE'"), "INTEGER\n");
}

// SetUp() leaves a whole database of six rows at db_ and its bytes in before_, so a test can tell
// an untouched file from one rewritten with the same content.
class OverwriteTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        UseGoldenInputs();
        ASSERT_EQ(Export(), 0) << message_;
        before_ = ReadAll(db_);
    }
    // This looks in temp_ alone. A test that moves db_ to another folder has to list that folder
    // itself.
    bool NoBuildFileLeft() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
            if (platform::fs::IsOwnTemporaryName(entry.path().filename().string()))
                return false;
        return true;
    }
    std::string before_;
};

// The notice is no failure: the result is 0 while the level is 3. Six rows show that the old ones
// were replaced, as an append would make twelve.
TEST_F(OverwriteTest, AnExistingFileIsReplacedWithANotice)
{
    ASSERT_EQ(Export(), 0);
    EXPECT_EQ(level_, 3);
    EXPECT_EQ(message_, "DB Exists in Overwrite Option, It has been overwritten");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "6\n");
    EXPECT_TRUE(NoBuildFileLeft());
}

// The added row has 12 cells where the table has ten columns. It comes last, so the six good rows
// are read before the export fails.
TEST_F(OverwriteTest, AFailureLeavesTheOldFileWholeAndSaysWhy)
{
    WriteInputs(ReadAll(Fixture("ExportFieldList-comma.txt")), ReadAll(Fixture("ExportParameters-comma.txt")),
                ReadAll(Fixture("Export-access.txt"))
                    + Line({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(message_, "Error in Export.txt file");
    EXPECT_EQ(ReadAll(db_), before_);
    EXPECT_TRUE(NoBuildFileLeft());
    EXPECT_TRUE(boxes_.Showed("Error in Export.txt file"));
}

// The folder stays writable, so the system would still allow a rename over the file. The refusal
// has to come from a look at the file's own mode.
TEST_F(OverwriteTest, AReadOnlyFileIsNotReplaced)
{
    ::chmod(db_.c_str(), 0444);
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(message_,
              "Database File : \"" + db_
                  + "\" is Open or ReadOnly\r\n"
                    "Close the File and Try Export Again or Use a different File to Export");
    EXPECT_EQ(ReadAll(db_), before_);
    EXPECT_TRUE(NoBuildFileLeft());
}

// Rows that do not fit on the disk fail the export with the engine's words for it, and the
// database there stays as it was, replaced or appended to; no building file is left.
TEST_F(OverwriteTest, AFullDiskNamesItselfAndLeavesTheDatabaseAsItWas)
{
    // The disk holds 1 MiB. The name, the location and the path of a row take over 110 characters,
    // so 20000 rows need more than 2 MB and cannot fit.
    const testsupport::SmallFileSystem disk(1 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    // Only the database moves to the small disk. The input files stay in temp_, so they take none
    // of its space and do not show up in the listing below.
    db_ = disk.File("Qdx.db");
    ASSERT_EQ(Export(), 0) << message_;
    const std::string before = ReadAll(db_);
    std::string rows;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "file number " + std::to_string(i) + " with a long name.doc";
        rows += Line({"7", "9", name, "DOC", "1", "v", "0", "DOC", "/data/" + name, "data/" + name});
    }
    WriteInputs(ReadAll(Fixture("ExportFieldList-comma.txt")), ReadAll(Fixture("ExportParameters-comma.txt")), rows);
    // Both modes can run on the same file because the first failure must leave it as it was.
    for (const char* mode : {"Overwrite", "Append"}) {
        boxes_.Boxes().clear();
        EXPECT_EQ(Export(mode), 1) << mode;
        EXPECT_NE(message_.find("disk is full"), std::string::npos) << mode << ": " << message_;
        EXPECT_TRUE(ReadAll(db_) == before) << mode; // not printed: a whole database
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(disk.File("")))
            names += entry.path().filename().string() + " ";
        // The listing would also show a journal or a building file left beside the database.
        EXPECT_EQ(names, "Qdx.db ") << mode;
    }
}

TEST_F(OverwriteTest, OnlyTheExactWordOverwrites)
{
    // "overwrite" appends: the rows are there twice.
    ASSERT_EQ(Export("overwrite"), 0) << message_;
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "12\n");
}

// Kills an append of many rows once SQLite has written pages of it into the database, which leaves
// its journal hot beside the file, as a killed program leaves it.
class KilledAppendTest : public OverwriteTest {
protected:
    // On return the database holds part of an append and its journal lies beside it. The golden
    // inputs are set again, so the next export brings six rows.
    void KillAnAppend()
    {
        std::string rows;
        for (int i = 0; i < 60000; ++i) {
            const std::string name = "appended file " + std::to_string(i) + " with a long name.doc";
            rows += Line({"7", "9", name, "DOC", "1", "v", "0", "DOC", "/data/" + name, "data/" + name});
        }
        WriteInputs(ReadAll(Fixture("ExportFieldList-comma.txt")), ReadAll(Fixture("ExportParameters-comma.txt")),
                    rows);
        const auto before = std::filesystem::file_size(db_);
        // The child works on its own copy of the fixture, so message_ and level_ here do not
        // change.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // _exit() skips the destructors and the rest of the test program. A normal return
            // would let the child remove the shared temporary folder and run on through the tests.
            Export("Append");
            ::_exit(0);
        }
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            std::error_code ec;
            // A grown file shows that pages of the append have reached it, and the journal that
            // the transaction is still open. Both are needed, as a kill before the first write
            // would leave nothing to roll back.
            if (std::filesystem::file_size(db_, ec) > before && std::filesystem::exists(db_ + "-journal")) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
        }
        // If the child ends by itself, the loop's waitpid() has its exit status, which is no
        // signal, and the helper fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the append ended before it could be killed";
        ASSERT_TRUE(std::filesystem::exists(db_ + "-journal"));
        UseGoldenInputs();
    }
    // Unlike Sql(), this opens the database for writing, because SQLite cannot roll back a hot
    // journal through a read-only connection.
    std::string IntegrityCheck() const
    {
        return testsupport::RunTool("sqlite3 -batch " + testsupport::ShellQuote(db_) + " 'PRAGMA integrity_check' 2>&1")
            .output;
    }
};

TEST_F(KilledAppendTest, AnOverwriteAfterwardsTakesTheJournalWithTheOldFile)
{
    KillAnAppend();
    ASSERT_EQ(Export("Overwrite"), 0) << message_;
    // A journal left beside the new file would be taken for its own, and SQLite could roll old
    // pages into it.
    EXPECT_FALSE(std::filesystem::exists(db_ + "-journal"));
    EXPECT_EQ(IntegrityCheck(), "ok\n");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "6\n");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex WHERE FILE_NAME LIKE 'appended file%'"), "0\n");
    EXPECT_TRUE(NoBuildFileLeft());
    // The next append finds a sound file.
    ASSERT_EQ(Export("Append"), 0) << message_;
    EXPECT_EQ(IntegrityCheck(), "ok\n");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "12\n");
}

TEST_F(KilledAppendTest, TheNextAppendRollsTheJournalBackAndSaysSo)
{
    KillAnAppend();
    boxes_.Boxes().clear();
    ASSERT_EQ(Export("Append"), 0) << message_;
    EXPECT_TRUE(boxes_.Showed("held the unfinished changes of an export that was stopped"));
    EXPECT_FALSE(std::filesystem::exists(db_ + "-journal"));
    EXPECT_EQ(IntegrityCheck(), "ok\n");
    // Six rows from before the kill and six of this append: none of the killed append's rows
    // remain.
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "12\n");
    // An append after a whole one has nothing to roll back and says nothing of it.
    boxes_.Boxes().clear();
    ASSERT_EQ(Export("Append"), 0) << message_;
    EXPECT_FALSE(boxes_.Showed("unfinished changes"));
}

// Stale journal, log and index beside the target belong to the old content and go with it.
TEST_F(OverwriteTest, TheOldFilesJournalAndLogAreRemovedWithIt)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        WriteAll(db_ + suffix, std::string(4096, 'j'));
    ASSERT_EQ(Export(), 0) << message_;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(db_ + suffix)) << suffix;
    EXPECT_EQ(Sql(db_, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex"), "6\n");
}

} // namespace
