#include "merrowbind/xml/CellTable.h"

#include "merrowbind/xml/RunTimeError.h"

#include "platform/fso/TextStream.h"

namespace merrowbind::xml {

void CellTable::LoadText(std::string_view path)
{
    Clear();
    // The reader's tests first: a missing or unreadable file fails as it always has.
    platform::fso::TextReader reader(path);
    mapped_ = platform::fs::MappedFile::Open(path);
    text_ = mapped_ ? mapped_->Bytes() : std::string_view(kept_.emplace_back(reader.ReadAll()));
}

void CellTable::Shape(std::size_t rows, std::size_t columns)
{
    cells_.assign(rows * columns, std::string_view());
    columns_ = columns;
}

void CellTable::HoldRows(std::size_t rows)
{
    if (rows * columns_ > cells_.size())
        cells_.resize(rows * columns_);
}

std::size_t CellTable::Index(std::ptrdiff_t row, std::ptrdiff_t column) const
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= size()
        || static_cast<std::size_t>(column) >= columns_)
        throw RunTimeError(ErrSubscriptOutOfRange);
    return static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column);
}

std::string_view& CellTable::Place(std::ptrdiff_t row, std::ptrdiff_t column)
{
    return cells_[Index(row, column)];
}

std::string_view CellTable::At(std::ptrdiff_t row, std::ptrdiff_t column) const
{
    return cells_[Index(row, column)];
}

void CellTable::Set(std::ptrdiff_t row, std::ptrdiff_t column, std::string_view value)
{
    Place(row, column) = value;
}

void CellTable::SetKept(std::ptrdiff_t row, std::ptrdiff_t column, std::string value)
{
    std::string_view& cell = Place(row, column);
    cell = kept_.emplace_back(std::move(value));
}

void CellTable::Append(std::ptrdiff_t row, std::ptrdiff_t column, std::string_view more)
{
    std::string_view& cell = Place(row, column);
    // A body of many lines grows the one text it was last given, not a new copy per line.
    if (!kept_.empty() && cell.data() == kept_.back().data() && cell.size() == kept_.back().size()) {
        kept_.back().append(more);
        cell = kept_.back();
        return;
    }
    std::string joined;
    joined.reserve(cell.size() + more.size());
    joined.append(cell).append(more);
    cell = kept_.emplace_back(std::move(joined));
}

void CellTable::Clear()
{
    text_ = {};
    mapped_.reset();
    std::vector<std::string_view>().swap(cells_);
    columns_ = 0;
    std::deque<std::string>().swap(kept_);
}

} // namespace merrowbind::xml
