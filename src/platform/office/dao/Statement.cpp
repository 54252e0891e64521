/*
 * Wraps one SQLite statement: the constructor prepares it, Bind fills in values, Step or Run
 * executes it, Column and Text read the current row, and Reset readies it for another run.
 * Failures SQLite reports while preparing, binding or stepping go through ThrowEngineError, which
 * turns result codes into DaoError numbers. The statement handle is owned here but the connection
 * is only borrowed, so it must stay open while the statement is in use.
 */
#include "platform/office/dao/Statement.h"

#include "platform/office/dao/DaoError.h"

#include <sqlite3.h>

namespace platform::dao {

bool IsNull(const Value& value)
{
    return std::holds_alternative<std::monostate>(value);
}

std::string ValueText(const Value& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<int64_t>(&value))
        return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value)) {
        std::string text = std::to_string(*real);
        // to_string writes six decimals, so 2.5 comes as "2.500000" and is cut to "2.5". For 100.0
        // the cut stops at the point, which goes next, leaving "100".
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }
    return {};
}

void ThrowEngineError(sqlite3* db, int code)
{
    const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // The low byte of an extended result code is its primary code: 517, a kind of busy, gives 5,
    // SQLITE_BUSY. The default case passes the code on whole.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw DaoError(ErrLocked, text);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: throw DaoError(ErrNotADatabase, text);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM: throw DaoError(ErrCannotOpen, text);
    default: throw DaoError(code, text);
    }
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), statement_(nullptr, &sqlite3_finalize)
{
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &prepared, &tail);
    statement_.reset(prepared);
    if (rc != SQLITE_OK)
        ThrowEngineError(db, rc);
    // Blank text or a lone comment prepares without an error but yields no statement.
    if (!statement_)
        throw DaoError(SQLITE_MISUSE, "The statement is empty.");
    // The tail starts where SQLite stopped parsing. "SELECT 1; " passes, while "SELECT 1; SELECT
    // 2" throws at the second S, as would a comment there.
    for (const char* at = tail; at != nullptr && at < sql.data() + sql.size(); ++at)
        if (*at != ' ' && *at != '\t' && *at != '\r' && *at != '\n')
            throw DaoError(SQLITE_MISUSE, "Only one statement can run at a time.");
}

Statement& Statement::Bind(std::span<const Value> values)
{
    // SQLite numbers parameters from 1.
    for (size_t i = 0; i < values.size(); ++i)
        Bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

Statement& Statement::Bind(int index, const Value& value)
{
    sqlite3_stmt* s = statement_.get();
    int rc = SQLITE_OK;
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value may go once Bind returns.
    if (const auto* text = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text64(s, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    else if (const auto* number = std::get_if<int64_t>(&value))
        rc = sqlite3_bind_int64(s, index, *number);
    else if (const auto* real = std::get_if<double>(&value))
        rc = sqlite3_bind_double(s, index, *real);
    else
        rc = sqlite3_bind_null(s, index);
    if (rc != SQLITE_OK)
        ThrowEngineError(db_, rc);
    return *this;
}

Statement& Statement::BindView(int index, std::string_view text)
{
    // A null pointer would bind Null; an empty view may have one.
    const char* data = text.data() != nullptr ? text.data() : "";
    if (const int rc = sqlite3_bind_text64(statement_.get(), index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc != SQLITE_OK)
        ThrowEngineError(db_, rc);
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    ThrowEngineError(db_, rc);
}

void Statement::Run()
{
    while (Step()) {
    }
}

void Statement::Reset()
{
    // The result is ignored because sqlite3_reset only repeats a failure Step has already thrown.
    // It keeps the bindings, so they are cleared separately; a parameter not bound again is then
    // Null.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

Value Statement::Column(int index) const
{
    sqlite3_stmt* s = statement_.get();
    switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(s, index)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, index));
    case SQLITE_NULL: return Value();
    // A blob also ends here, its bytes returned as a string.
    default: return Value(Text(index));
    }
}

std::string Statement::Text(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), index));
    // The length is asked for after the text, since fetching the text may convert the value. Using
    // it keeps zero bytes inside the text.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_.get(), index))) : std::string();
}

bool Statement::TextIs(int index, std::string_view text) const
{
    sqlite3_stmt* s = statement_.get();
    // Tested before the text is fetched, as SQLite would convert a number and a stored 5 would
    // then equal "5".
    if (sqlite3_column_type(s, index) != SQLITE_TEXT)
        return false;
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(s, index));
    return stored != nullptr && std::string_view(stored, size) == text;
}

// SQLite converts what is no integer: Null reads as 0, and the text "12abc" as 12.
int64_t Statement::Integer(int index) const
{
    return sqlite3_column_int64(statement_.get(), index);
}

} // namespace platform::dao
