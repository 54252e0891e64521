// A table-type recordset: the rows of one table in stored order, edited or added one at a time;
// Update writes the row with every value bound.
#pragma once

#include "platform/office/dao/Database.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dao {

class Recordset {
public:
    // 3265 when the table does not exist.
    Recordset(Database& db, std::string_view table);

    bool IsEOF() const { return current_ >= rows_.size(); }
    void MoveNext() { ++current_; }
    // The current row's value of a field; 3021 without a current row, 3265 for no such field.
    Value GetValue(std::string_view field);
    const Field& FieldNamed(std::string_view field) const;

    void AddNew();
    // 3021 without a current row.
    void Edit();
    void SetValue(std::string_view field, const Value& value);
    // Writes the row begun by AddNew or Edit.
    void Update();
    void Close() {}

    // The place of a field among the table's; 3265 for no such field.
    size_t IndexOf(std::string_view field) const;
    const Field& FieldAt(size_t index) const { return fields_[index]; }
    // An insert of the fields at those places, bound as ?1 .. ?n, for rows written without
    // AddNew and Update.
    Statement PrepareInsert(std::span<const size_t> fields);

private:
    bool SameFieldsAsInsert() const;
    std::string InsertText(std::span<const size_t> fields) const;

    Database& db_;
    std::string table_;
    std::vector<Field> fields_;
    std::vector<int64_t> rows_;
    size_t current_ = 0;
    enum class Mode { None, Add, Edit } mode_ = Mode::None;
    std::vector<std::pair<size_t, Value>> pending_;
    // The last insert and the fields it binds, kept for the next row of the same fields.
    std::vector<size_t> insertFields_;
    std::optional<Statement> insert_;
};

} // namespace platform::dao
