// An export database: the DAO engine's Database, TableDef, Field and Property over one SQLite file.
// What SQLite has no place for (field and document properties, a field's changed type, its
// attributes and ordinal position) lives in the layer's own table "DaoProperties", which the table
// list never shows.
#pragma once

#include "platform/office/dao/Statement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform::dao {

inline constexpr std::string_view PropertiesTable = "DaoProperties";

// SQLite's files beside a database: the rollback journal, the write-ahead log and its index. Left
// beside a file that replaced the database, they would be played into the new file.
inline constexpr std::array<std::string_view, 3> CompanionSuffixes{"-journal", "-wal", "-shm"};

struct Field {
    std::string Name;
    std::string DeclaredType;
    int16_t Type = 0;
};

class Database {
public:
    // Opens an existing file (DBEngine.OpenDatabase): 3051 when it can't be opened for writing,
    // 3343 when it is no database, 3422 when it is locked. SQLite's defensive setting is on,
    // trusted_schema off, extensions off.
    static std::unique_ptr<Database> Open(std::string_view path, bool readOnly = false);
    // Creates an empty database file (Application.NewCurrentDatabase); 3204 when the file exists.
    static void CreateEmpty(std::string_view path);
    // Makes the empty file at `path`, which this program has just made for it (a replacement's
    // temporary), a new database; 3204 when the file is not empty.
    static void CreateInEmptyFile(std::string_view path);
    // A writer that ended in the middle of a transaction leaves its journal hot beside the file:
    // the file is opened for writing as sqlite3 would open it, which rolls the journal back.
    // Whether there was such a journal and it is gone now. Throws as Open does.
    static bool RollBackHotJournal(std::string_view path);
    // Runs SQLite's own check over the whole file (opened read only); SQLite's
    // SQLITE_CORRUPT when it finds a fault.
    static void CheckWhole(std::string_view path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // One statement, its values bound.
    void Execute(std::string_view sql, std::span<const Value> values = {});
    Statement Prepare(std::string_view sql);

    // The plain and other tables, in creation order, without the layer's own table and SQLite's.
    std::vector<std::string> TableDefs();
    bool HasTable(std::string_view name);
    // A table and not a view, with no trigger on it.
    bool IsPlainTable(std::string_view name);

    // The fields of a table in column order; 3265 when there is no such table.
    std::vector<Field> Fields(std::string_view table);
    // The field of that name (brackets stand for the name inside, case folded); 3265 when none.
    Field GetField(std::string_view table, std::string_view name);
    void AppendField(std::string_view table, std::string_view name, int16_t type);
    // Changes the field's type as the layer reports it (the stored values stay as they are).
    void SetFieldType(std::string_view table, std::string_view name, int16_t type);

    // Properties of a field, or of a document with an empty field name.
    std::optional<Value> GetProperty(std::string_view object, std::string_view field, std::string_view name);
    void SetProperty(std::string_view object, std::string_view field, std::string_view name, int16_t type,
                     const Value& value);
    // 3265 when there is no such property.
    void DeleteProperty(std::string_view object, std::string_view field, std::string_view name);

    // For a file only this export uses, removed when the export fails: the journal is kept in
    // memory (a rollback still works) and nothing is synced at the commit; the finished file is
    // written out once, by the replacement that puts it in the place of another.
    void BuildWithoutSync();

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    void Close();

private:
    explicit Database(sqlite3* db);
    sqlite3* db_;
};

// Access.Application: it only creates databases here.
class AccessApplication {
public:
    void NewCurrentDatabase(std::string_view path) { Database::CreateEmpty(path); }
    void CloseCurrentDatabase() {}
    void Quit() {}
};

} // namespace platform::dao
