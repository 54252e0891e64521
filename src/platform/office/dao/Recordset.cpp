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
        if (SameName(fields_[i].Name, field))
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
    for (const auto& [at, value] : pending_)
        if (at == index)
            return value;
    if (IsEOF())
        throw DaoError(ErrNoCurrentRecord, "No current record.");
    Statement s = db_.Prepare("SELECT " + QuoteIdentifier(fields_[index].Name) + " FROM " + QuoteIdentifier(table_)
                              + " WHERE rowid = ?1");
    s.Bind(1, Value(rows_[current_]));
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
    std::string names, marks;
    for (const auto& [index, value] : pending_) {
        values.push_back(value);
        const std::string mark = "?" + std::to_string(values.size());
        names += (names.empty() ? "" : ", ") + QuoteIdentifier(fields_[index].Name);
        marks += (marks.empty() ? "" : ", ") + (mode_ == Mode::Edit ? QuoteIdentifier(fields_[index].Name) + " = " : "")
            + mark;
    }
    if (mode_ == Mode::Add) {
        const std::string text = names.empty()
            ? "INSERT INTO " + QuoteIdentifier(table_) + " DEFAULT VALUES"
            : "INSERT INTO " + QuoteIdentifier(table_) + " (" + names + ") VALUES (" + marks + ")";
        if (!insert_ || text != insertText_) {
            insert_.reset();
            insert_.emplace(db_.Prepare(text));
            insertText_ = text;
        }
        insert_->Reset();
        insert_->Bind(values).Run();
    } else if (mode_ == Mode::Edit && !values.empty()) {
        values.push_back(Value(rows_[current_]));
        db_.Execute("UPDATE " + QuoteIdentifier(table_) + " SET " + marks + " WHERE rowid = ?"
                        + std::to_string(values.size()),
                    values);
    }
    mode_ = Mode::None;
    pending_.clear();
}

} // namespace platform::dao
