// One prepared statement of a database: prepared alone (a second statement in the text is
// refused), its values always bound, finalized when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::dao {

// A stored value: Null, a whole number, a number or a text.
using Value = std::variant<std::monostate, int64_t, double, std::string>;

bool IsNull(const Value& value);
// The value as text (Null: empty).
std::string ValueText(const Value& value);

class Statement {
public:
    // Throws DaoError when the text does not prepare or holds more than one statement.
    Statement(sqlite3* db, std::string_view sql);
    // Binds values 1 .. n.
    Statement& Bind(std::span<const Value> values);
    Statement& Bind(int index, const Value& value);
    // A text the caller keeps unchanged until the statement is reset: the engine takes no copy.
    Statement& BindView(int index, std::string_view text);
    // One step: true while it gives a row. Throws DaoError on a failure.
    bool Step();
    // Runs to the end.
    void Run();
    // Ready to run again with new values.
    void Reset();
    Value Column(int index) const;
    std::string Text(int index) const;
    // Whether the column holds a text (not a number or Null) equal to `text`.
    bool TextIs(int index, std::string_view text) const;
    int64_t Integer(int index) const;

private:
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement_;
};

// The engine's failure as a DaoError with the number its callers test.
[[noreturn]] void ThrowEngineError(sqlite3* db, int code);

} // namespace platform::dao
