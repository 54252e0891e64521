// Cell addresses of the Excel export, in A1 notation with columns counted from 1.
#pragma once

#include <cstdint>
#include <string>

// One letter up to Z, two from AA to ZZ.
inline std::string ColumnName(int32_t column)
{
    if (column <= 26)
        return std::string(1, static_cast<char>(64 + column));
    return std::string{static_cast<char>(64 + (column - 1) / 26), static_cast<char>(65 + (column - 1) % 26)};
}

inline std::string CellAddress(int32_t column, int32_t row)
{
    return ColumnName(column) + std::to_string(row);
}
