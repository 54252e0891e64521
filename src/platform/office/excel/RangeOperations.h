// What the range objects do to the cells of their area: values in and out as Excel coerces
// them, formats, borders, widths, hiding and outline groups.
#pragma once

#include "platform/com/Variant.h"
#include "platform/office/excel/ExcelObjects.h"

namespace platform::excel {

// One cell as a VARIANT, or a two-dimensional array (bounds from 1) for a larger area.
platform::com::Variant GetRangeValue(const RangeRef& range);
// A text with a leading "'" is a text cell with the quote prefix; a decimal number is a number;
// "YYYY/MM/DD", "HH:MM:SS" and both joined by a blank are dates; all else is text ("=" makes no
// formula). VT_EMPTY clears the value. An array fills the area from its corner and is cut to it.
void PutRangeValue(const RangeRef& range, const platform::com::VARIANT& value);

void ApplyStyle(const RangeRef& range, const StyleChange& change);
// The edge's line from its line style and weight (or only its colour), for edge 0 all of them.
void ApplyBorder(const BorderTarget& border, bool line, std::optional<int> colorIndex);
// An edge-less call draws the outline of the area.
void DrawBorderAround(const RangeRef& range, int32_t lineStyle, int32_t weight, std::optional<int> colorIndex);

void SetColumnWidth(const RangeRef& range, double width);
double ColumnWidth(const RangeRef& range);
void SetHidden(const RangeRef& range, bool hidden);
// Widths estimated from the texts of the cells of the area's columns.
void AutoFitColumns(const RangeRef& range);
// One more outline level for the area's rows (its columns for whole columns).
void GroupRange(const RangeRef& range);

// Excel's colour index 1 to 56 as the indexed colour of the file (n + 7); automatic and none as -1.
int IndexedColor(int32_t colorIndex);

} // namespace platform::excel
