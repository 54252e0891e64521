// Page Settings of the Print dialog: the printer, paper, orientation and margins, chosen in the
// print dialog of the desktop (which also offers the printer), taken into the print job.
#pragma once

#include "export/print/InspectionPrint.h"
#include "platform/print/DeviceMode.h"

#include <array>
#include <string>

class QPrinter;
class QWidget;

// What a print dialog's printer says of the page: sizes and margins in thousandths of an inch.
struct ChosenPage {
    std::string PrinterName;
    platform::print::DeviceMode Mode;
    std::array<int32_t, 2> PaperSize{};
    std::array<int32_t, 4> Margins{}; // left, top, right, bottom
};
ChosenPage ChosenPageOf(const QPrinter& printer);

// False when the printer cannot be opened (after a box "Print") or the dialog is cancelled.
bool RunPrintPageSettings(InspectionPrint& job, QWidget* owner);
