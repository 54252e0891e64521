/*
 * Works through one table by rowid: the constructor reads the fields and the row ids, and values
 * are fetched from the database when asked for. AddNew or Edit sets the mode, SetValue gathers
 * changes in pending_ by field index, and Update writes them as an INSERT or UPDATE. The row list
 * is fixed at construction, so rows added through Update don't appear in it.
 */
#include "platform/office/dao/Recordset.h"

#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/Identifiers.h"

namespace platform::dao {

Recordset::Recordset(Database& db, std::string_view table)
    : db_(db), table_(Unbracketed(table)), fields_(db.Fields(table))
{
    Statement s = db_.Prepare("SELECT rowid FROM " + QuoteIdentifier(table_) + " ORDER BY rowid");
    while (s.Step())
        rows_.push_back(s.Integer(0));
}

size_t Recordset::IndexOf(std::string_view field) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (StoredNameIs(fields_[i].Name, field))
            return i;
    throw DaoError(ErrItemNotFound, "Item not found in this collection.");
}

const Field& Recordset::FieldNamed(std::string_view field) const
{
    return fields_[IndexOf(field)];
}

Value Recordset::GetValue(std::string_view field)
{
    const size_t index = IndexOf(field);
    // A value set but not yet written wins over the stored one. This comes before the end-of-rows
    // test, so a new row's values can be read back even when the table is empty.
    for (const auto& [at, value] : pending_)
        if (at == index)
            return value;
    if (IsEOF())
        throw DaoError(ErrNoCurrentRecord, "No current record.");
    Statement s = db_.Prepare("SELECT " + QuoteStoredName(fields_[index].Name) + " FROM " + QuoteIdentifier(table_)
                              + " WHERE rowid = ?1");
    s.Bind(1, Value(rows_[current_]));
    // A row deleted since the list was read gives Null.
    return s.Step() ? s.Column(0) : Value();
}

void Recordset::AddNew()
{
    mode_ = Mode::Add;
    pending_.clear();
}

void Recordset::Edit()
{
    if (IsEOF())
        throw DaoError(ErrNoCurrentRecord, "No current record.");
    mode_ = Mode::Edit;
    pending_.clear();
}

void Recordset::SetValue(std::string_view field, const Value& value)
{
    const size_t index = IndexOf(field);
    // Each field is pending at most once, so no column is named twice in the statement; a replaced
    // value keeps its first place in the order.
    for (auto& [at, old] : pending_)
        if (at == index) {
            old = value;
            return;
        }
    pending_.emplace_back(index, value);
}

void Recordset::Update()
{
    std::vector<Value> values;
    values.reserve(pending_.size());
    for (const auto& [index, value] : pending_)
        values.push_back(value);
    if (mode_ == Mode::Add) {
        if (!insert_ || !SameFieldsAsInsert()) {
            // The old insert goes before its field list changes: if preparing throws, insert_ is
            // empty and the next Update prepares afresh.
            insert_.reset();
            insertFields_.clear();
            for (const auto& [index, value] : pending_)
                insertFields_.push_back(index);
            insert_.emplace(PrepareInsert(insertFields_));
        }
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        insert_->Reset();
        insert_->Bind(values).Run();
    } else if (mode_ == Mode::Edit && !values.empty()) {
        std::string marks;
        for (size_t i = 0; i < pending_.size(); ++i)
            marks += (i == 0 ? "" : ", ") + QuoteStoredName(fields_[pending_[i].first].Name) + " = ?"
                + std::to_string(i + 1);
        // The rowid is bound last: two changed fields take ?1 and ?2, so it is ?3, the new size of
        // values.
        values.push_back(Value(rows_[current_]));
        db_.Execute("UPDATE " + QuoteIdentifier(table_) + " SET " + marks + " WHERE rowid = ?"
                        + std::to_string(values.size()),
                    values);
    }
    // Reached only after a successful write; when one throws, the mode and pending values stay.
    mode_ = Mode::None;
    pending_.clear();
}

// Rows of the same fields in the same order share one prepared insert.
bool Recordset::SameFieldsAsInsert() const
{
    if (insertFields_.size() != pending_.size())
        return false;
    for (size_t i = 0; i < pending_.size(); ++i)
        if (insertFields_[i] != pending_[i].first)
            return false;
    return true;
}

Statement Recordset::PrepareInsert(std::span<const size_t> fields)
{
    return db_.Prepare(InsertText(fields));
}

std::string Recordset::InsertText(std::span<const size_t> fields) const
{
    // SQLite's grammar doesn't allow an empty column list, so a row with no values set needs this
    // form.
    if (fields.empty())
        return "INSERT INTO " + QuoteIdentifier(table_) + " DEFAULT VALUES";
    std::string names, marks;
    for (size_t i = 0; i < fields.size(); ++i) {
        names += (i == 0 ? "" : ", ") + QuoteStoredName(fields_[fields[i]].Name);
        marks += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
    }
    return "INSERT INTO " + QuoteIdentifier(table_) + " (" + names + ") VALUES (" + marks + ")";
}

} // namespace platform::dao
