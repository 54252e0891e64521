/*
 * Opens, creates and checks SQLite files and gives access to their tables, fields and properties.
 * OpenHandle makes and configures the connection, which a Database object then owns until Close.
 * SQL goes through Prepare, which refuses a closed database. Properties, among them field types
 * that differ from a column's declaration, live in a table of their own that TableDefs leaves out
 * of its list.
 */
#include "platform/office/dao/Database.h"

#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/FieldTypes.h"
#include "platform/office/dao/Identifiers.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace platform::dao {

namespace {

constexpr int BusyMilliseconds = 2000;

// An export's row holds its path four times over (name link, location and the helpers): at
// SQLite's 4 KiB a row of a deep tree takes most of a page and leaves the rest empty. Pages of
// 16 KiB hold such rows closely, so a large export writes, syncs and checks a smaller file in fewer
// pieces; the file is a database like any other to every reader.
constexpr std::string_view NewDatabasePageSize = "PRAGMA page_size = 16384";

// IF NOT EXISTS lets SetProperty run this before each write. The primary key over object, field
// and name is what makes INSERT OR REPLACE there overwrite an old value.
std::string PropertiesDdl()
{
    return "CREATE TABLE IF NOT EXISTS " + QuoteIdentifier(PropertiesTable)
        + " (\"Object\" TEXT NOT NULL, \"Field\" TEXT NOT NULL, \"Name\" TEXT NOT NULL, \"Type\" INTEGER,"
          " \"Value\", PRIMARY KEY (\"Object\", \"Field\", \"Name\"))";
}

// These settings belong to the connection, not the file, so OpenHandle applies them to each
// handle. The timeout lets a call that meets a lock retry for about two seconds before it fails.
void Harden(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_timeout(db, BusyMilliseconds);
}

sqlite3* OpenHandle(std::string_view path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(std::string(path).c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when the open fails, and it must be closed.
        sqlite3_close(db);
        if ((rc & 0xff) == SQLITE_NOTADB)
            throw DaoError(ErrNotADatabase, sqlite3_errstr(rc));
        throw DaoError(ErrCannotOpen, sqlite3_errstr(rc));
    }
    Harden(db);
    return db;
}

// Whether the file begins as a rollback journal that holds pages: its header's magic number.
bool HoldsJournalHeader(const std::string& journal)
{
    static constexpr unsigned char Magic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ifstream in(journal, std::ios::binary);
    std::array<char, sizeof Magic> head{};
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size())))
        return false;
    return std::memcmp(head.data(), Magic, sizeof Magic) == 0;
}

} // namespace

Database::Database(sqlite3* db) : db_(db) {}

Database::~Database()
{
    Close();
}

std::unique_ptr<Database> Database::Open(std::string_view path, bool readOnly)
{
    struct stat info {};
    if (::stat(std::string(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw DaoError(ErrCannotOpen, "The file does not exist.");
    // SQLite would quietly open a write-protected file for reading only, and the refusal would
    // come at the first change.
    if (!readOnly && (info.st_mode & S_IWUSR) == 0)
        throw DaoError(ErrCannotOpen, "The file is read-only.");
    std::unique_ptr<Database> database(
        new Database(OpenHandle(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)));
    // The first read tells a database from any other file.
    database->Prepare("SELECT count(*) FROM sqlite_master").Run();
    return database;
}

void Database::CreateEmpty(std::string_view path)
{
    struct stat info {};
    if (::lstat(std::string(path).c_str(), &info) == 0)
        throw DaoError(ErrFileExists, "The database already exists.");
    Database created(OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE));
    created.Execute(NewDatabasePageSize);
    created.Execute(PropertiesDdl());
}

void Database::CreateInEmptyFile(std::string_view path)
{
    struct stat info {};
    // SQLite takes a file of zero bytes for an empty database. A link is refused, since lstat
    // doesn't follow it.
    if (::lstat(std::string(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        throw DaoError(ErrFileExists, "The database already exists.");
    Database created(OpenHandle(path, SQLITE_OPEN_READWRITE));
    created.Execute(NewDatabasePageSize);
    created.Execute(PropertiesDdl());
}

bool Database::RollBackHotJournal(std::string_view path)
{
    const std::string journal = std::string(path) + std::string(CompanionSuffixes[0]);
    if (!HoldsJournalHeader(journal))
        return false;
    // The first read in Open makes SQLite roll back a journal left by a broken-off transaction.
    // The header is looked at again because the journal may remain, and then the answer is false.
    Open(path)->Close();
    return !HoldsJournalHeader(journal);
}

void Database::CheckWhole(std::string_view path)
{
    Database database(OpenHandle(path, SQLITE_OPEN_READONLY));
    // Gives one row saying ok, or rows that describe problems. The rows are joined, so any problem
    // text makes the verdict differ from ok.
    Statement check = database.Prepare("PRAGMA quick_check");
    std::string verdict;
    while (check.Step())
        verdict += check.Text(0);
    if (verdict != "ok")
        throw DaoError(SQLITE_CORRUPT, std::string(sqlite3_errstr(SQLITE_CORRUPT)) + ": " + verdict);
}

void Database::Close()
{
    // With statements still alive, sqlite3_close_v2 puts off the real closing until the last is
    // finalized. The null pointer makes a second Close do nothing and Prepare throw.
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

Statement Database::Prepare(std::string_view sql)
{
    if (!db_)
        throw DaoError(ErrNoObject, "The database is closed.");
    return Statement(db_, sql);
}

void Database::Execute(std::string_view sql, std::span<const Value> values)
{
    Prepare(sql).Bind(values).Run();
}

std::vector<std::string> Database::TableDefs()
{
    // The escaped underscore stands for itself; unescaped it would match any character and hide a
    // table named sqlitex as well.
    Statement s = Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"
                          " AND name <> ?1 ORDER BY rowid");
    s.Bind(1, Value(std::string(PropertiesTable)));
    std::vector<std::string> names;
    while (s.Step())
        names.push_back(s.Text(0));
    return names;
}

bool Database::HasTable(std::string_view name)
{
    for (const std::string& table : TableDefs())
        if (StoredNameIs(table, name))
            return true;
    return false;
}

// True only for a table without triggers: a view or trigger row ends the loop with false, and a
// name that isn't found leaves table false.
bool Database::IsPlainTable(std::string_view name)
{
    Statement s =
        Prepare("SELECT type FROM sqlite_master WHERE (type IN ('table', 'view') AND name = ?1 COLLATE NOCASE)"
                " OR (type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE)");
    s.Bind(1, Value(std::string(Unbracketed(name))));
    bool table = false;
    while (s.Step()) {
        if (s.Text(0) != "table")
            return false;
        table = true;
    }
    return table;
}

std::vector<Field> Database::Fields(std::string_view table)
{
    if (!HasTable(table))
        throw DaoError(ErrItemNotFound, "Item not found in this collection.");
    Statement s = Prepare("SELECT name, type FROM pragma_table_info(?1)");
    s.Bind(1, Value(std::string(Unbracketed(table))));
    std::vector<Field> fields;
    while (s.Step())
        fields.push_back({s.Text(0), s.Text(1), FieldTypeOfDeclared(s.Text(1))});
    // A stored Type property overrides the type derived from the declaration; a value that isn't
    // an integer is ignored.
    for (Field& field : fields)
        if (const auto changed = GetProperty(Unbracketed(table), field.Name, "Type"))
            if (const auto* type = std::get_if<int64_t>(&*changed))
                field.Type = static_cast<int16_t>(*type);
    return fields;
}

Field Database::GetField(std::string_view table, std::string_view name)
{
    for (Field& field : Fields(table))
        if (StoredNameIs(field.Name, name))
            return field;
    throw DaoError(ErrItemNotFound, "Item not found in this collection.");
}

void Database::AppendField(std::string_view table, std::string_view name, int16_t type)
{
    Execute("ALTER TABLE " + QuoteIdentifier(table) + " ADD COLUMN " + QuoteIdentifier(name) + " "
            + std::string(DeclaredTypeOf(type)));
}

void Database::SetFieldType(std::string_view table, std::string_view name, int16_t type)
{
    const Field field = GetField(table, name);
    // The column itself is never altered. When its declaration already gives the type, an old
    // override must go; it is looked up first because DeleteProperty throws for a missing one.
    if (FieldTypeOfDeclared(field.DeclaredType) == type) {
        if (GetProperty(Unbracketed(table), field.Name, "Type"))
            DeleteProperty(Unbracketed(table), field.Name, "Type");
        return;
    }
    SetProperty(Unbracketed(table), field.Name, "Type", FieldType::Integer, Value(int64_t{type}));
}

std::optional<Value> Database::GetProperty(std::string_view object, std::string_view field, std::string_view name)
{
    // Preparing the query below would fail without the table, and a read shouldn't create it.
    if (!Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1")
             .Bind(1, Value(std::string(PropertiesTable)))
             .Step())
        return std::nullopt;
    Statement s = Prepare("SELECT \"Value\" FROM " + QuoteIdentifier(PropertiesTable)
                          + " WHERE \"Object\" = ?1 AND \"Field\" = ?2 AND \"Name\" = ?3");
    const Value keys[] = {std::string(object), std::string(field), std::string(name)};
    s.Bind(keys);
    if (!s.Step())
        return std::nullopt;
    return s.Column(0);
}

void Database::SetProperty(std::string_view object, std::string_view field, std::string_view name, int16_t type,
                           const Value& value)
{
    Execute(PropertiesDdl());
    const Value row[] = {std::string(object), std::string(field), std::string(name), int64_t{type}, value};
    Execute("INSERT OR REPLACE INTO " + QuoteIdentifier(PropertiesTable)
                + " (\"Object\", \"Field\", \"Name\", \"Type\", \"Value\") VALUES (?1, ?2, ?3, ?4, ?5)",
            row);
}

void Database::DeleteProperty(std::string_view object, std::string_view field, std::string_view name)
{
    if (!GetProperty(object, field, name))
        throw DaoError(ErrItemNotFound, "Property not found.");
    const Value keys[] = {std::string(object), std::string(field), std::string(name)};
    Execute("DELETE FROM " + QuoteIdentifier(PropertiesTable)
                + " WHERE \"Object\" = ?1 AND \"Field\" = ?2 AND \"Name\" = ?3",
            keys);
}

void Database::BuildWithoutSync()
{
    // With the journal in memory and no syncs, a crash in mid-write can leave the file corrupt, so
    // this fits only a file that can be built again. Call it outside a transaction, where SQLite
    // allows the change.
    Execute("PRAGMA journal_mode = MEMORY");
    Execute("PRAGMA synchronous = OFF");
}

void Database::BeginTrans()
{
    // Takes the write lock at once, so a competing writer is met here and not halfway through the
    // changes.
    Execute("BEGIN IMMEDIATE");
}

void Database::CommitTrans()
{
    Execute("COMMIT");
}

void Database::Rollback()
{
    // Autocommit is on when no transaction is open, also after SQLite has rolled one back itself
    // on an error; ROLLBACK would then fail.
    if (db_ && !sqlite3_get_autocommit(db_))
        Execute("ROLLBACK");
}

} // namespace platform::dao
