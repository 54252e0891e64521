// The arithmetic of the printed table: page size in characters and lines, fonts, origins and
// pages. Everything is 32-bit signed with divisions truncating toward zero, as the stored layouts
// were computed; a product that leaves 32 bits wraps, a division by zero gives 0.
#pragma once

#include <cstdint>

namespace printlayout {

// a * b wrapped to 32 bits.
int32_t Multiply(int32_t a, int32_t b);
// a / b truncating; 0 for b == 0.
int32_t Divide(int32_t a, int32_t b);

// Characters per line: dpiX * (paper width - right - left) / (cx * 1000).
int32_t PageWidthInCharacters(int32_t dpiX, int32_t paperWidth, int32_t leftMargin, int32_t rightMargin, int32_t cx);
// Lines per page: (paper height - bottom - top) * dpiY / (cy * 1000).
int32_t PageHeightInLines(int32_t dpiY, int32_t paperHeight, int32_t topMargin, int32_t bottomMargin, int32_t cy);
// The default font's height: -(10 * dpiY / 72) rounded to the nearest integer.
int32_t DefaultFontHeight(int32_t dpiY);
// The printing font's height: -(dpiY * point size in tenths / 720).
int32_t PrintingFontHeight(int32_t dpiY, int32_t pointSize);
// Where printing starts: the margin cut to whole inches, never inside the unprintable edge.
int32_t PrintedOrigin(int32_t physicalOffset, int32_t dpi, int32_t margin);
// Thousandths of an inch in pixels: value * dpi / 1000.
int32_t ToPixels(int32_t thousandths, int32_t dpi);
// Rows under each page's header.
inline int32_t RowsPerPage(int32_t pageHeight)
{
    return pageHeight - 1;
}
// Pages of the preview: rows / (page height - 1), one more for a remainder (0 rows: 0 pages).
int32_t PreviewPageCount(int32_t rowCount, int32_t pageHeight);
// The first row of a page (from 1).
int32_t FirstRowOfPage(int32_t page, int32_t pageHeight);
// Whether a page of this size holds a header and a row: at least 2 lines of at least 1 character.
bool PageHoldsRows(int32_t pageWidth, int32_t pageHeight);

} // namespace printlayout
