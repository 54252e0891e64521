/*
 * Runs the desktop's print dialog on a QPrinter prepared from the job and copies the outcome back.
 * The printer object carries the values both ways: mode and margins go in before the dialog, and
 * ChosenPageOf reads them out after acceptance. On a false return the job is unchanged.
 */
#include "export/print/dialogs/PrintPageSettings.h"

#include "platform/print/PaperCodesQt.h"
#include "platform/print/PrinterList.h"
#include "shared/boxes/MemoBox.h"

#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace {

int32_t Thousandths(qreal inches)
{
    // Rounds instead of truncating, so 8.2677 inches become 8268.
    return static_cast<int32_t>(std::lround(inches * 1000));
}

} // namespace

ChosenPage ChosenPageOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Inch);
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    ChosenPage page;
    page.PrinterName = printer.printerName().toUtf8().toStdString();
    page.Mode = {platform::print::CodeOfOrientation(layout.orientation()),
                 platform::print::CodeOfPageSize(layout.pageSize())};
    page.PaperSize = {Thousandths(paper.width()), Thousandths(paper.height())};
    // The size held by a QPageSize is upright whatever the orientation, so landscape swaps it:
    // Letter is {8500, 11000} upright and {11000, 8500} here.
    if (layout.orientation() == QPageLayout::Landscape)
        std::swap(page.PaperSize[0], page.PaperSize[1]);
    page.Margins = {Thousandths(margins.left()), Thousandths(margins.top()), Thousandths(margins.right()),
                    Thousandths(margins.bottom())};
    return page;
}

bool RunPrintPageSettings(InspectionPrint& job, QWidget* owner)
{
    platform::print::PrinterList& printers = platform::print::ThePrinterList();
    const platform::print::DeviceMode mode = job.DeviceMode.value_or(job.CurrentDeviceMode());
    std::unique_ptr<QPrinter> printer = printers.Open(job.PrinterName.value_or(""), &mode);
    if (!printer) {
        MemoBox("Print", "Failed to Get Printer Handle", owner);
        return false;
    }
    // The job's margins run left, top, right, bottom, as QMarginsF takes them; dividing by 1000.0
    // keeps fractions that an integer division would drop.
    printer->setPageMargins(
        QMarginsF(job.Margins[0] / 1000.0, job.Margins[1] / 1000.0, job.Margins[2] / 1000.0, job.Margins[3] / 1000.0),
        QPageLayout::Inch);
    QPrintDialog dialog(printer.get(), owner);
    dialog.setWindowTitle("Page Settings");
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ChosenPage page = ChosenPageOf(*printer);
    job.DeviceMode = page.Mode;
    job.Orientation = page.Mode.Orientation;
    job.PaperCode = page.Mode.PaperCode;
    job.PaperSize = page.PaperSize;
    job.Margins = page.Margins;
    // An empty file name, like an empty printer name below, keeps what the job had.
    if (!printer->outputFileName().isEmpty())
        job.OutputFile = printer->outputFileName().toUtf8().toStdString();
    if (!page.PrinterName.empty()) {
        job.PrinterName = page.PrinterName;
        job.DriverName = printers.DriverName(page.PrinterName);
    }
    return true;
}
