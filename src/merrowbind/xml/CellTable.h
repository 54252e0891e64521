// The data table of an export: the export data file read whole into one text, and rows of cells
// that are views of it. A cell whose cleaned value is not a piece of the file (a doubled quote
// made single, a mail body joined over lines) is kept in the table's own texts.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace merrowbind::xml {

class CellTable {
public:
    using Row = std::span<const std::string_view>;

    // The file's text, which the cells may view; replaces the text and drops every row.
    void TakeText(std::string text);
    const std::string& Text() const { return text_; }

    // `rows` rows of `columns` empty cells; the text stays.
    void Shape(std::size_t rows, std::size_t columns);
    std::size_t size() const { return columns_ == 0 ? 0 : cells_.size() / columns_; }
    std::size_t Columns() const { return columns_; }
    Row operator[](std::size_t row) const { return Row(cells_).subspan(row * columns_, columns_); }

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

    std::string text_;
    std::vector<std::string_view> cells_;
    std::size_t columns_ = 0;
    // A deque never moves what it holds, so views of its texts stay good as it grows.
    std::deque<std::string> kept_;
};

} // namespace merrowbind::xml
