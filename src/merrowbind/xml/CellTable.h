// The data table of an export: the export data file read whole into one text of its own (never
// mapped: another process shortening the file would end ours), and rows of cells that are views
// of it. A cell whose cleaned value is not a piece of the file (a doubled quote
// made single, a mail body joined over lines) is kept in the table's own texts.
#pragma once

#include "platform/memory/LargeBlock.h"

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>

namespace merrowbind::xml {

class CellTable {
public:
    using Row = std::span<const std::string_view>;

    // Reads the file whole as the text the cells may view; replaces the text and drops every row.
    // Throws FsoError as TextReader does.
    void LoadText(std::string_view path);
    std::string_view Text() const { return text_; }

    // `rows` rows of `columns` empty cells; the text stays.
    void Shape(std::size_t rows, std::size_t columns);
    // At least `rows` rows, the new ones empty.
    void HoldRows(std::size_t rows);
    // Room for `rows` rows, so that holding that many moves no cell.
    void ReserveRows(std::size_t rows) { Reserve(rows * columns_); }
    std::size_t size() const { return columns_ == 0 ? 0 : cellCount_ / columns_; }
    std::size_t Columns() const { return columns_; }
    Row operator[](std::size_t row) const { return Row(Cells(), cellCount_).subspan(row * columns_, columns_); }

    // The cell, throwing "Subscript out of range" for a place outside the table.
    std::string_view At(std::ptrdiff_t row, std::ptrdiff_t column) const;
    // A view of the text or of a text the table keeps.
    void Set(std::ptrdiff_t row, std::ptrdiff_t column, std::string_view value);
    // Keeps the value and sets the cell to it.
    void SetKept(std::ptrdiff_t row, std::ptrdiff_t column, std::string value);
    // The cell followed by `more`.
    void Append(std::ptrdiff_t row, std::ptrdiff_t column, std::string_view more);

    // Gives every cell and text back.
    void Clear();

private:
    std::size_t Index(std::ptrdiff_t row, std::ptrdiff_t column) const;
    std::string_view& Place(std::ptrdiff_t row, std::ptrdiff_t column);
    std::string_view* Cells() const { return reinterpret_cast<std::string_view*>(cellBlock_.data()); }
    // Room for `cells` cells, those there kept.
    void Reserve(std::size_t cells);
    // `cells` cells, the new ones empty.
    void Resize(std::size_t cells);

    // The export data file, read into memory of the table's own.
    platform::memory::LargeBlock textBlock_;
    std::string_view text_;
    // The cells, row after row, in memory of their own: a large tree's table is tens of megabytes
    // filled at once.
    platform::memory::LargeBlock cellBlock_;
    std::size_t cellCount_ = 0;
    std::size_t columns_ = 0;
    // A deque never moves what it holds, so views of its texts stay good as it grows.
    std::deque<std::string> kept_;
};

} // namespace merrowbind::xml
