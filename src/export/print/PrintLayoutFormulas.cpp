/*
 * Turns paper sizes, margins and dots per inch into characters, lines, pixels and pages. The
 * overflow and zero-divisor cases are settled in Multiply, Subtract and Divide, so the page
 * formulas built on them need no checks of their own.
 */
#include "export/print/PrintLayoutFormulas.h"

#include <algorithm>
#include <limits>

namespace printlayout {

int32_t Multiply(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * b));
}

int32_t Divide(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // The true quotient, 2147483648, does not fit in 32 bits and the plain division would be
    // undefined; its wrapped value is a itself.
    if (a == std::numeric_limits<int32_t>::min() && b == -1)
        return a;
    return a / b;
}

static int32_t Subtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t PageWidthInCharacters(int32_t dpiX, int32_t paperWidth, int32_t leftMargin, int32_t rightMargin, int32_t cx)
{
    return Divide(Multiply(dpiX, Subtract(Subtract(paperWidth, rightMargin), leftMargin)), Multiply(cx, 1000));
}

int32_t PageHeightInLines(int32_t dpiY, int32_t paperHeight, int32_t topMargin, int32_t bottomMargin, int32_t cy)
{
    return Divide(Multiply(Subtract(Subtract(paperHeight, bottomMargin), topMargin), dpiY), Multiply(cy, 1000));
}

int32_t DefaultFontHeight(int32_t dpiY)
{
    // Rounded as the desktop's MulDiv rounds: half away from zero.
    const int64_t scaled = static_cast<int64_t>(10) * dpiY;
    // At 96 dpi 960 + 36 is 996, and 996 / 72 truncates to 13, so the result is -13.
    return -static_cast<int32_t>((scaled + 36) / 72);
}

int32_t PrintingFontHeight(int32_t dpiY, int32_t pointSize)
{
    return -Divide(Multiply(dpiY, pointSize), 720);
}

int32_t PrintedOrigin(int32_t physicalOffset, int32_t dpi, int32_t margin)
{
    // A margin of 1750 at 600 dpi counts as 1 inch, 600 pixels; one of 750 counts as 0, so a
    // positive physical offset wins.
    return std::max(physicalOffset, Multiply(dpi, Divide(margin, 1000)));
}

int32_t ToPixels(int32_t thousandths, int32_t dpi)
{
    return Divide(Multiply(thousandths, dpi), 1000);
}

int32_t PreviewPageCount(int32_t rowCount, int32_t pageHeight)
{
    const int32_t perPage = RowsPerPage(pageHeight);
    if (perPage <= 0)
        return 0;
    // 100 rows at 40 per page: 2 full pages and one more for the last 20.
    return rowCount / perPage + (rowCount % perPage != 0 ? 1 : 0);
}

int32_t FirstRowOfPage(int32_t page, int32_t pageHeight)
{
    return Multiply(page - 1, RowsPerPage(pageHeight));
}

bool PageHoldsRows(int32_t pageWidth, int32_t pageHeight)
{
    return pageWidth >= 1 && pageHeight >= 2;
}

} // namespace printlayout
