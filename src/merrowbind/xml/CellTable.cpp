#include "merrowbind/xml/CellTable.h"

#include "merrowbind/xml/RunTimeError.h"

#include "platform/fs/SequentialRead.h"
#include "platform/fso/FsoError.h"
#include "platform/fso/TextStream.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace merrowbind::xml {

namespace {

// The file's bytes to its end: the size it had when opened in one read, and whatever it grew by
// since. A file that shrinks meanwhile ends the text early; a mapping would end the process.
std::string ReadWhole(const std::string& path)
{
    const std::unique_ptr<platform::fs::ByteSource> source = platform::fs::OpenSequentialRead(path);
    if (!source)
        throw platform::fso::FsoError(platform::fso::PathFileAccessError, "Path/File access error");
    std::string text;
    size_t filled = 0;
    text.resize(static_cast<size_t>(source->SizeAtOpen().value_or(0)) + 1);
    for (;;) {
        if (filled == text.size())
            text.resize(text.size() * 2);
        const std::optional<size_t> got =
            source->Read(std::as_writable_bytes(std::span<char>(text.data() + filled, text.size() - filled)));
        if (!got)
            throw platform::fso::FsoError(platform::fso::PathFileAccessError, "Path/File access error");
        if (*got == 0)
            break;
        filled += *got;
    }
    text.resize(filled);
    return text;
}

} // namespace

void CellTable::LoadText(std::string_view path)
{
    Clear();
    // The reader's tests first: a missing or unreadable file fails as it always has.
    platform::fso::TextReader reader(path);
    text_ = kept_.emplace_back(ReadWhole(std::string(path)));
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
    std::vector<std::string_view>().swap(cells_);
    columns_ = 0;
    std::deque<std::string>().swap(kept_);
}

} // namespace merrowbind::xml
