/*
 * Keeps the export data file as one block of text and the table as a flat run of string views into
 * that block or into strings of its own. LoadText comes first because it drops everything; Shape
 * then fixes the column count on which the row arithmetic rests, and the cells are set after that.
 * Views into the file's text hold until the next LoadText or Clear.
 */
#include "merrowbind/xml/CellTable.h"

#include "merrowbind/xml/RunTimeError.h"

#include "platform/fs/SequentialRead.h"
#include "platform/fso/FsoError.h"
#include "platform/fso/TextStream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace merrowbind::xml {

namespace {

// The file's bytes to its end: the size it had when opened in one read, and whatever it grew by
// since. A file that shrinks meanwhile ends the text early; a mapping would end the process.
platform::memory::LargeBlock ReadWhole(const std::string& path, size_t& filled)
{
    const std::unique_ptr<platform::fs::ByteSource> source = platform::fs::OpenSequentialRead(path);
    if (!source)
        throw platform::fso::FsoError(platform::fso::PathFileAccessError, "Path/File access error");
    // The extra byte leaves room for the read that finds the end, so a file of unchanged size
    // needs no second block. It also keeps the size above 0 when the size is unknown, so doubling
    // makes progress.
    platform::memory::LargeBlock block(static_cast<size_t>(source->SizeAtOpen().value_or(0)) + 1);
    filled = 0;
    for (;;) {
        // A full block is enlarged before reading, since a read into no space could return 0 bytes
        // and pass for the end of the file.
        if (filled == block.size()) {
            platform::memory::LargeBlock larger(block.size() * 2);
            std::memcpy(larger.data(), block.data(), filled);
            block = std::move(larger);
        }
        const std::optional<size_t> got =
            source->Read(std::as_writable_bytes(std::span<char>(block.data() + filled, block.size() - filled)));
        if (!got)
            throw platform::fso::FsoError(platform::fso::PathFileAccessError, "Path/File access error");
        if (*got == 0)
            return block;
        filled += *got;
    }
}

} // namespace

void CellTable::LoadText(std::string_view path)
{
    // The old cells view the old text, so they go before the block is replaced. If opening or
    // reading then throws, the table is left empty.
    Clear();
    // The reader's tests first: a missing or unreadable file fails as it always has.
    platform::fso::TextReader reader(path);
    size_t filled = 0;
    textBlock_ = ReadWhole(std::string(path), filled);
    text_ = std::string_view(textBlock_.data(), filled);
}

void CellTable::Shape(std::size_t rows, std::size_t columns)
{
    // With the count at 0 first, Resize carries no old cell over and makes each one empty.
    cellCount_ = 0;
    Resize(rows * columns);
    columns_ = columns;
}

void CellTable::Reserve(std::size_t cells)
{
    if (cells * sizeof(std::string_view) <= cellBlock_.size())
        return;
    // At least doubles, so adding rows one at a time does not copy the whole table each time.
    platform::memory::LargeBlock larger(std::max(cells * sizeof(std::string_view), cellBlock_.size() * 2));
    std::uninitialized_copy_n(Cells(), cellCount_, reinterpret_cast<std::string_view*>(larger.data()));
    cellBlock_ = std::move(larger);
}

void CellTable::Resize(std::size_t cells)
{
    Reserve(cells);
    // After a smaller Shape the block still holds old views past the count; constructing the cells
    // anew empties them.
    if (cells > cellCount_)
        std::uninitialized_value_construct_n(Cells() + cellCount_, cells - cellCount_);
    cellCount_ = cells;
}

void CellTable::HoldRows(std::size_t rows)
{
    if (rows * columns_ > cellCount_)
        Resize(rows * columns_);
}

std::size_t CellTable::Index(std::ptrdiff_t row, std::ptrdiff_t column) const
{
    // A table without columns has size 0 and refuses every place. With 3 columns, row 2 and column
    // 1 give cell 2 * 3 + 1 = 7.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= size()
        || static_cast<std::size_t>(column) >= columns_)
        throw RunTimeError(ErrSubscriptOutOfRange);
    return static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column);
}

std::string_view& CellTable::Place(std::ptrdiff_t row, std::ptrdiff_t column)
{
    return Cells()[Index(row, column)];
}

std::string_view CellTable::At(std::ptrdiff_t row, std::ptrdiff_t column) const
{
    return Cells()[Index(row, column)];
}

void CellTable::Set(std::ptrdiff_t row, std::ptrdiff_t column, std::string_view value)
{
    Place(row, column) = value;
}

void CellTable::SetKept(std::ptrdiff_t row, std::ptrdiff_t column, std::string value)
{
    std::string_view& cell = Place(row, column);
    // The view is taken from the string inside the deque, not from the argument: a short string
    // carries its characters within itself, so a view of the argument would die with it.
    cell = kept_.emplace_back(std::move(value));
}

void CellTable::Append(std::ptrdiff_t row, std::ptrdiff_t column, std::string_view more)
{
    std::string_view& cell = Place(row, column);
    // A body of many lines grows the one text it was last given, not a new copy per line.
    if (!kept_.empty() && cell.data() == kept_.back().data() && cell.size() == kept_.back().size()) {
        kept_.back().append(more);
        // Appending may move the characters or lengthen the text, so the view is taken again.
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
    textBlock_ = {};
    cellBlock_ = {};
    cellCount_ = 0;
    columns_ = 0;
    // Swapping with an empty deque hands the kept strings to a temporary that frees them at once.
    std::deque<std::string>().swap(kept_);
}

} // namespace merrowbind::xml
