// Print Now: the whole table on the printer, a header on every page and a ruled grid.
#include "export/print/InspectionPrint.h"

#include "export/print/PrintDialogWindow.h"
#include "export/print/PrintLayoutFormulas.h"
#include "platform/print/PrintDevice.h"
#include "platform/print/PrinterList.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

#include <cstdlib>

namespace {

constexpr uint32_t HeaderBandColour = 0x00C0C0C0; // RGB(192, 192, 192)
constexpr std::string_view DocumentName = "Quiddex Printing";

// The page origin, the character cell and the line length of a printed page.
struct PageFrame {
    int32_t Top;
    int32_t Left;
    int32_t Cx;
    int32_t Cy;
    int32_t Length;
};

// The cell is measured with the font selected on the device at that moment, so the printing font
// must be selected first. Margins run left, top, right, bottom, hence index 1 for the top.
PageFrame FrameOf(const InspectionPrint& job, platform::print::PrintDevice& device)
{
    const platform::print::TextExtent cell = device.MeasureText("A");
    return {printlayout::PrintedOrigin(device.PhysicalOffsetY(), device.PixelsPerInchY(), job.Margins[1]),
            printlayout::PrintedOrigin(device.PhysicalOffsetX(), device.PixelsPerInchX(), job.Margins[0]), cell.Width,
            cell.Height, job.LineLength()};
}

} // namespace

int32_t InspectionPrint::DrawGrid(platform::print::PrintDevice& device, int32_t bottom)
{
    const PageFrame f = FrameOf(*this, device);
    const int32_t right = f.Left + f.Cx * f.Length;
    // `bottom` is included so that the last row gets its lower rule: with Top 100, Cy 20, a header
    // and three rows it is 180, and rules fall at 100, 120, 140, 160 and 180. A cell height of
    // zero would never advance y.
    for (int32_t y = f.Top; y <= bottom && f.Cy > 0; y += f.Cy)
        device.Line(f.Left, y, right, y);
    int32_t x = f.Left;
    const int32_t limit = device.HorizontalResolution() - f.Left;
    for (const auto& field : Fields) {
        if (!field || field->ChosenWidth == 0)
            continue;
        if (x >= limit)
            break;
        device.Line(x, f.Top, x, bottom);
        // The extra character is the blank that LayOutLine leaves after a column. With Left 100,
        // Cx 8 and widths 10 and 5, the verticals stand at 100 and 188.
        x += (field->ChosenWidth + 1) * f.Cx;
    }
    device.Line(right, f.Top, right, bottom);
    return 1;
}

int32_t InspectionPrint::PrintPages(platform::print::PrintDevice& device)
{
    const PageFrame f = FrameOf(*this, device);
    // Half a cell in from the grid line splits a column's blank between its two sides: 10
    // characters at Cx 8 take 88 pixels, with the text from 4 to 84.
    const int32_t x0 = f.Left + f.Cx / 2;
    const int32_t perPage = printlayout::RowsPerPage(PageHeight);
    int32_t y = f.Top;
    // An empty table still goes round once, so that a page with its header is open for the closing
    // DrawGrid and EndPage.
    for (int32_t i = 0; i < std::max(RowCount, 1); ++i) {
        // perPage must not be zero; PrintNow runs CheckPageRoom beforehand. With 50 rows a page
        // and 100 rows, pages open at rows 0 and 50, and no blank page follows.
        if (i % perPage == 0) {
            if (i > 0) {
                DrawGrid(device, y);
                device.EndPage();
            }
            device.StartPage();
            device.SetTextBackground(HeaderBandColour);
            device.TextOut(f.Left, f.Top, std::string(static_cast<std::size_t>(f.Length), ' '));
            const std::string header = FormatHeader(f.Length);
            // FormatHeader leaves its last character blank, so dropping it loses no text and keeps
            // the shifted heading inside the band.
            device.TextOut(x0 + f.Cx / 2, f.Top,
                           std::string_view(header).substr(0, header.empty() ? 0 : header.size() - 1));
            device.SetTextBackground(std::nullopt);
            y = f.Top + f.Cy;
        }
        if (RowCount > 0) {
            device.TextOut(x0, y, FormatRow(i, f.Length));
            y += f.Cy;
        }
    }
    DrawGrid(device, y);
    device.EndPage();
    return 1;
}

// Gives 0 when the device or the document fails, and 1 otherwise, including when the user backs
// out or a check stops the job.
int32_t InspectionPrint::PrintNow(const PrintDialogWindow& dialog)
{
    const WindowHandle owner = dialog.Handle();
    if (std::atoi(dialog.RemainingText().c_str()) < 0
        && ShowConfirmDialog("Print Confirmation",
                             "\r\n The current setup of field widths is wider \r\n than the printable area of the "
                             "page.\r\n\r\n Do you want to continue and print ?",
                             owner, "Yes", "No")
            == 0)
        return 1;
    if (dialog.SelectedNames().empty()) {
        ShowPrintBox("\r\n\t Add field before Print");
        return 1;
    }
    if (!CheckPageRoom(owner))
        return 1;
    const std::string printer = PrinterName.value_or("");
    std::string outputFile;
    if (platform::print::ThePrinterList().WritesFile(printer)) {
        const std::optional<std::string> chosen = dialog.ChooseOutputFile(OutputFile.value_or(""));
        if (!chosen || chosen->empty())
            return 1;
        // Remembered before the device is opened, so the next print suggests this file even if
        // this one fails.
        OutputFile = *chosen;
        outputFile = *chosen;
    }
    const platform::print::DeviceMode mode = DeviceMode.value_or(CurrentDeviceMode());
    std::unique_ptr<platform::print::PrintDevice> device =
        platform::print::PrintDevice::Open(printer, DeviceMode ? &mode : nullptr, outputFile);
    if (!device) {
        ShowPrintBox("\r\nFailed to get Printer DC");
        return 0;
    }
    if (!device->StartDocument(DocumentName)) {
        ShowPrintBox("\r\nCould not start Printing.", owner);
        return 0;
    }
    // A copy, because the height depends on this printer's resolution and the job's own font must
    // keep its height. It is selected before PrintPages, which measures its cell from it.
    platform::print::LogicalFont font = Font;
    font.Height = printlayout::PrintingFontHeight(device->PixelsPerInchY(), PointSize);
    device->SelectFont(font);
    PrintPages(*device);
    if (!device->EndDocument()) {
        ShowPrintBox("\r\nCould not end Printing.");
        return 0;
    }
    return 1;
}
