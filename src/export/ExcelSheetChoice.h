// Which sheets the Excel export writes, as the sheet dialog shows them: Summary and Nested on,
// Raw off at program start, changed only when the dialog is confirmed.
#pragma once

struct ExcelSheetChoice {
    bool summary = true;
    bool nested = true;
    bool raw = false;
};

// The choice of this run of the program.
inline ExcelSheetChoice& TheExcelSheetChoice()
{
    static ExcelSheetChoice choice;
    return choice;
}
