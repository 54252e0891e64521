// A new database from the golden export files, judged by sqlite3.
#include "DatabaseTestSupport.h"

#include <filesystem>

#include <sys/stat.h>

using namespace dbtest;

namespace {

// Runs whole exports into db_ and reads the result back with SQL: the tables and their declared
// types, the column properties, the parameter row and the data rows. A test starts from the golden
// inputs, or replaces them through WriteInputs with its own field list, parameter line and data
// lines. Export returns the status and leaves message_ to explain a failure, so the status is
// asserted before the database is read.
class NewDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override { UseGoldenInputs(); }
};

TEST_F(NewDatabaseTest, TablesHaveTheExportColumnsInOrderWithTheirTypes)
{
    ASSERT_EQ(Export(), 0) << message_;
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(message_, "");
    EXPECT_EQ(
        Sql(db_, "SELECT name, type FROM pragma_table_info('Quiddex')"),
        "INSPECTION_ID|SMALLINT\nINDEX_TAG|VARCHAR(255)\nFILE_NAME|MEMO\nFILE_TYPE|VARCHAR(255)\nFILE_SIZE|INTEGER\n"
        "Ver.1|VARCHAR(255)\nIS_READONLY|BIT\nF_T_H|VARCHAR(255)\nF_L_H|VARCHAR(255)\nT_P_H|VARCHAR(255)\n");
    EXPECT_EQ(Sql(db_, "SELECT name, type FROM pragma_table_info('Quiddex Parameters')"),
              "Inspection ID|VARCHAR(255)\nInspection Date|VARCHAR(255)\nInspection Time|VARCHAR(255)\n"
              "Inspection Folder|VARCHAR(255)\nInspection Mode|VARCHAR(255)\nNo of Folders Inspected|VARCHAR(255)\n"
              "No of Files Inspected|VARCHAR(255)\nIncluded File Extension List|VARCHAR(255)\n"
              "Excluded File Extension List|VARCHAR(255)\nInspection Type|VARCHAR(255)\n");
    // The statement as it was run, every name quoted.
    EXPECT_EQ(
        Sql(db_, "SELECT sql FROM sqlite_master WHERE name = 'Quiddex'"),
        "CREATE TABLE \"Quiddex\"  (\"INSPECTION_ID\" SMALLINT NULL , \"INDEX_TAG\" VARCHAR(255) NULL , "
        "\"FILE_NAME\" MEMO , \"FILE_TYPE\" VARCHAR(255) NULL , \"FILE_SIZE\" INTEGER , \"Ver.1\" VARCHAR(255) NULL , "
        "\"IS_READONLY\" BIT, \"F_T_H\" VARCHAR(255) NULL , \"F_L_H\" VARCHAR(255) NULL , \"T_P_H\" VARCHAR(255) NULL "
        ")\n");
    // Besides the two export tables there is just the property table; a table left over from the
    // work would show up here.
    EXPECT_EQ(Sql(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              "DaoProperties\nQuiddex\nQuiddex Parameters\n");
}

TEST_F(NewDatabaseTest, ColumnPropertiesLiveInTheLayersTable)
{
    ASSERT_EQ(Export(), 0) << message_;
    // The sort goes by byte value, where "_" follows the capital letters, so F_L_H comes after
    // FILE_TYPE. AllowZeroLength is set on the visible text columns, not on numbers or helper
    // columns, and the helper columns get ColumnHidden in place of a width.
    EXPECT_EQ(Sql(db_, "SELECT Object, Field, Name, Type, Value FROM DaoProperties ORDER BY Field, Name"),
              "Quiddex|FILE_NAME|AllowZeroLength|1|1\nQuiddex|FILE_NAME|Attributes|4|32768\n"
              "Quiddex|FILE_NAME|ColumnWidth|3|1000\nQuiddex|FILE_SIZE|ColumnWidth|3|1000\n"
              "Quiddex|FILE_TYPE|AllowZeroLength|1|1\nQuiddex|FILE_TYPE|ColumnWidth|3|1000\n"
              "Quiddex|F_L_H|ColumnHidden|1|1\nQuiddex|F_T_H|ColumnHidden|1|1\n"
              "Quiddex|INDEX_TAG|AllowZeroLength|1|1\nQuiddex|INDEX_TAG|ColumnWidth|3|1000\n"
              "Quiddex|INSPECTION_ID|ColumnWidth|3|1000\nQuiddex|IS_READONLY|ColumnWidth|3|1000\n"
              "Quiddex|T_P_H|ColumnHidden|1|1\nQuiddex|Ver.1|AllowZeroLength|1|1\nQuiddex|Ver.1|ColumnWidth|3|0\n");
}

TEST_F(NewDatabaseTest, ParameterRowAndTypedDataRows)
{
    ASSERT_EQ(Export(), 0) << message_;
    // The ID keeps its leading zeros because this column is text; the empty place between the last
    // two bars is the excluded extension list.
    EXPECT_EQ(Sql(db_, "SELECT * FROM \"Quiddex Parameters\""),
              "0000000007|15-DEC-2026|02:05:09 PM|/data|Recursive|1|3|*.*||FILE SYSTEM\n");
    // SQLite stores a type with each value and doesn't enforce the declared one, so the schema
    // check above doesn't prove that numbers arrived as numbers.
    EXPECT_EQ(Sql(db_,
                  "SELECT typeof(INSPECTION_ID), typeof(FILE_SIZE), typeof(IS_READONLY), typeof(FILE_TYPE) "
                  "FROM Quiddex LIMIT 1"),
              "integer|integer|integer|text\n");
    // Ordering by rowid gives the order of insertion, which is that of the input and not of the
    // tags. A linked name is stored as text#address#, and the quotes, comma and TAB inside the
    // cells must survive the reading.
    EXPECT_EQ(Sql(db_, "SELECT INDEX_TAG, FILE_NAME, FILE_SIZE, \"Ver.1\", IS_READONLY FROM Quiddex ORDER BY rowid"),
              "0|data#/data#|21195||1\n"
              "0.3|Virtual#/data/Virtual#|12||1\n"
              "0.3.0|notes.txt#/data/Virtual/notes.txt#|12||1\n"
              "0.2.0|part.pdf#/data/mail.eml/part.pdf#|500||1\n"
              "0.1|report.doc#/data/report.doc#|20480|v\"2\", final|1\n"
              "0.0|say \"hi\"\tand more Über.txt#/data/odd.txt#|3||1\n");
}

TEST_F(NewDatabaseTest, LinksRelativeToTheInspectedFolder)
{
    // The last argument asks for relative links: the inspected folder /data is cut from the
    // address, so /data/Virtual/notes.txt becomes Virtual/notes.txt while the text before the "#"
    // stays.
    ASSERT_EQ(Export("Overwrite", "File System", "0", "1"), 0) << message_;
    EXPECT_EQ(Sql(db_, "SELECT FILE_NAME FROM Quiddex WHERE INDEX_TAG IN ('0.3.0', '0.1') ORDER BY rowid"),
              "notes.txt#Virtual/notes.txt#\nreport.doc#report.doc#\n");
}

TEST_F(NewDatabaseTest, NoLinksForOutlookOrWhenHyperlinksAreOff)
{
    // "0" shows links and "1" turns them off. The first pair has them on, so there it is the type
    // that suppresses them.
    for (const auto& [type, show] : {std::pair{"Outlook Folder", "0"}, std::pair{"File System", "1"}}) {
        ASSERT_EQ(Export("Overwrite", type, show), 0) << message_;
        EXPECT_EQ(Sql(db_, "SELECT FILE_NAME FROM Quiddex WHERE INDEX_TAG = '0.1'"), "report.doc\n") << type;
        // Without links FILE_NAME is a plain column, and its Attributes property must be gone as
        // well as the "#" parts.
        EXPECT_EQ(Sql(db_, "SELECT count(*) FROM DaoProperties WHERE Name = 'Attributes'"), "0\n") << type;
    }
}

TEST_F(NewDatabaseTest, RowWithoutLocationKeepsItsName)
{
    // The location of a.doc is a single blank, which counts as none: its name is stored without
    // the "#" parts, while b.doc gets its link.
    WriteInputs("\"FILE_NAME(0028)\"", "\"1\",\"d\",\"t\",\"/data\",\"Simple\",\"1\",\"1\",\"0\",\".doc\",\".txt\"",
                Line({"a.doc", "1", " ", "a"}) + Line({"b.doc", "1", "/data/b.doc", "b"}));
    ASSERT_EQ(Export(), 0) << message_;
    EXPECT_EQ(Sql(db_, "SELECT FILE_NAME FROM Quiddex ORDER BY rowid"), "a.doc\nb.doc#/data/b.doc#\n");
    // Both extension cells of the parameter line end up in the included list, joined by a comma,
    // and the excluded list stays empty.
    EXPECT_EQ(
        Sql(db_,
            "SELECT \"Included File Extension List\", \"Excluded File Extension List\" FROM \"Quiddex Parameters\""),
        ".doc,.txt|\n");
}

} // namespace

// SQLite keeps any length: a long folder, name or location is never cut nor refused.
TEST_F(NewDatabaseTest, LongTextsAreKeptWhole)
{
    // The folder has 306 characters and the name 264, both above the 255 in the declared
    // VARCHAR(255), which SQLite doesn't enforce.
    const std::string folder = "/data/" + std::string(300, 'f');
    const std::string name = std::string(260, 'n') + ".doc";
    WriteInputs("\"FILE_NAME(0028)\"",
                "\"1\",\"d\",\"t\",\"" + folder + "\",\"Simple\",\"1\",\"1\",\"0\",\".doc\",\".txt\"",
                Line({name, "1", folder + "/" + name, "a"}));
    ASSERT_EQ(Export(), 0) << message_;
    EXPECT_EQ(Sql(db_, "SELECT FILE_NAME FROM Quiddex"), name + "#" + folder + "/" + name + "#\n");
    EXPECT_EQ(Sql(db_, "SELECT \"Inspection Folder\" FROM \"Quiddex Parameters\""), folder + "\n");
}

// A new database takes the umask as other programs' files do; a replaced one keeps its mode.
TEST_F(NewDatabaseTest, ANewDatabaseTakesTheUmaskAndAReplacedOneKeepsItsMode)
{
    UseGoldenInputs();
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        // Each round must create the file: if it stayed, the second round would replace it and
        // keep the mode of the first.
        std::filesystem::remove(db_);
        // The umask belongs to the whole process, so it is put back before the assertion, which
        // may leave the test early.
        const mode_t old = ::umask(mask);
        const int16_t result = Export();
        ::umask(old);
        ASSERT_EQ(result, 0) << message_;
        struct stat info {};
        ASSERT_EQ(::stat(db_.c_str(), &info), 0);
        // A mask of 022 gives 0644 and one of 077 gives 0600.
        EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask) << std::oct << mask;
    }
    // 0640 differs from both modes above, so a replaced file that took a fresh mode from either
    // mask would be noticed.
    ASSERT_EQ(::chmod(db_.c_str(), 0640), 0);
    ASSERT_EQ(Export(), 0) << message_;
    struct stat info {};
    ASSERT_EQ(::stat(db_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A custom property's name is a column name as the user wrote it: quotes, brackets and semicolons
// are quoted, never cleaned away, so they can neither change the SQL nor merge two columns.
TEST_F(NewDatabaseTest, HostileCustomNamesBecomeColumnsAsWritten)
{
    // The first two names differ by one double quote alone: if it were dropped, both would read
    // quote' and collide.
    const std::vector<std::string> names = {"q\"uote'", "quote'", "a];DROP TABLE Quiddex;--", "x\";DELETE FROM x"};
    std::string fieldList = "\"FILE_NAME(0028)\"";
    std::vector<std::string> cells = {"a.doc"};
    for (const std::string& name : names) {
        std::string quoted;
        // Inside a quoted cell a double quote is written twice, so q"uote' goes into the field
        // list as q""uote'.
        for (const char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        fieldList += ",\"" + quoted + "(" + quoted + ")\"";
        cells.push_back("value of " + name);
    }
    // After the cells of the listed fields a data line ends with three more, the second being the
    // location the link is built from.
    for (const char* fixed : {"1", "/data/a.doc", "a"})
        cells.emplace_back(fixed);
    WriteInputs(fieldList, "\"1\",\"d\",\"t\",\"/data\",\"Simple\",\"1\",\"1\",\"0\",\".doc\",\".txt\"", Line(cells));
    ASSERT_EQ(Export(), 0) << message_;
    std::string expected = "FILE_NAME\n";
    for (const std::string& name : names)
        expected += name + "\n";
    // In LIKE the underscore stands for any one character and letter case doesn't count. The
    // filter drops the helper columns, but would also drop a custom name ending in h.
    EXPECT_EQ(Sql(db_, "SELECT name FROM pragma_table_info('Quiddex') WHERE name NOT LIKE '%_H'"), expected);
    // SQLite may read a double-quoted name that matches no column as a string. A lost column would
    // then return its own name, which the "value of " prefix tells apart from the stored cell.
    for (const std::string& name : names) {
        std::string identifier = "\"";
        for (const char c : name)
            identifier += c == '"' ? std::string("\"\"") : std::string(1, c);
        EXPECT_EQ(Sql(db_, "SELECT " + identifier + "\" FROM Quiddex"), "value of " + name + "\n") << name;
    }
}

// A custom property may be named as a table or written in brackets: it is a column like any other.
TEST_F(NewDatabaseTest, CustomNamesInBracketsOrOfTheTablesAreColumns)
{
    const std::vector<std::string> names = {"[Quiddex Parameters]", "Quiddex", "[Note]"};
    std::string fieldList = "\"FILE_NAME(0028)\"";
    std::vector<std::string> cells = {"a.doc"};
    for (const std::string& name : names) {
        fieldList += ",\"" + name + "(" + name + ")\"";
        cells.push_back("value of " + name);
    }
    for (const char* fixed : {"1", "/data/a.doc", "a"})
        cells.emplace_back(fixed);
    WriteInputs(fieldList, "\"1\",\"d\",\"t\",\"/data\",\"Simple\",\"1\",\"1\",\"0\",\".doc\",\".txt\"", Line(cells));
    ASSERT_EQ(Export(), 0) << message_;
    EXPECT_EQ(Sql(db_, "PRAGMA integrity_check"), "ok\n");
    // The brackets of [Note] are taken off, but those of [Quiddex Parameters] stay, which keeps
    // that column apart from the table's name. The stored values aren't touched and still say
    // [Note].
    EXPECT_EQ(Sql(db_, "SELECT name FROM pragma_table_info('Quiddex') WHERE name NOT LIKE '%_H'"),
              "FILE_NAME\n[Quiddex Parameters]\nQuiddex\nNote\n");
    EXPECT_EQ(Sql(db_, "SELECT \"[Quiddex Parameters]\", Quiddex, Note FROM Quiddex"),
              "value of [Quiddex Parameters]|value of Quiddex|value of [Note]\n");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM \"Quiddex Parameters\""), "1\n");
    // An append finds the same columns again.
    ASSERT_EQ(Export("Append"), 0) << message_;
    // Within double quotes the brackets are part of the name, so this reads the column and not the
    // table; two rows mean the append reused it.
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM Quiddex WHERE \"[Quiddex Parameters]\" = 'value of [Quiddex Parameters]'"),
              "2\n");
}

// A cell is quoted, so a TAB in a name is a character of it, and a mail body's lines go on below
// their row: both reach the database as they were.
TEST_F(NewDatabaseTest, TabsInNamesAndLinesOfBodiesAreKept)
{
    // Lines ending with CR LF read as those ending with LF.
    for (const std::string ending : {"\n", "\r\n"}) {
        std::string data = Line({"a\tb.eml", "first line\nsecond line\n\nlast", "1", "/data/a\tb.eml", "a"})
            + Line({"c.eml", "one", "1", "/data/c.eml", "c"});
        // This changes the line feeds inside the body as well as the row ends, and the expected
        // text is the same for both rounds, so CR LF within a cell must also come out as LF.
        data = xmltest::ReplaceAll(data, "\n", ending);
        WriteInputs("\"FILE_NAME(0028)\",\"MAIL_BODY(0100)\"",
                    "\"1\",\"d\",\"t\",\"/data\",\"Simple\",\"1\",\"1\",\"0\",\".doc\",\".txt\"", data);
        ASSERT_EQ(Export(), 0) << message_;
        EXPECT_EQ(Sql(db_, "SELECT FILE_NAME, MAIL_BODY FROM Quiddex ORDER BY rowid"),
                  "a\tb.eml#/data/a\tb.eml#|first line\nsecond line\n\nlast\nc.eml#/data/c.eml#|one\n")
            << ending.size();
    }
}
