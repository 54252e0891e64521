/*
 * Prints documents through a QPrinter and one QPainter, both held in the private State. The calls
 * run Open, StartDocument, then StartPage, drawing and EndPage for each page, and EndDocument
 * last. For a printer that writes a file, the output grows under a partial name; EndDocument
 * checks it and renames it over the target, and the destructor removes whatever partial file is
 * left.
 */
#include "platform/print/PrintDevice.h"

#include "platform/print/LogicalFontQt.h"
#include "platform/print/PrinterList.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace platform::print {

// The printer is declared before the painter, so the painter is destroyed first and does not
// outlive the device it paints on.
struct PrintDevice::State {
    std::unique_ptr<QPrinter> Printer;
    QPainter Painter;
    // Kept apart from the painter so that text can be measured while no document is open.
    QFont Font;
    std::optional<uint32_t> Background;
    // Set by StartPage and cleared by EndPage, so an EndPage without an open page fails.
    bool PageOpen = false;
    // True once a page has ended, which tells StartPage that it needs a new sheet.
    bool PagePrinted = false;
    // The file the document replaces once it is whole; the printer writes beside it meanwhile.
    std::string OutputFile;
};

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ColourOf(uint32_t colour)
{
    // Red sits in the low byte: 0x000000FF is pure red, 0x00FF0000 pure blue. The top byte is
    // ignored.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

std::string PartialName(const std::string& path)
{
    // The partial file lies in the target's own folder, so the final rename normally stays within
    // one file system.
    return path + ".part";
}

// Whether the file holds a whole PDF document: its header and, near its end, the end marker.
bool IsWholePdf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    // The read also fails for a missing file or one shorter than five bytes.
    if (!in.read(head.data(), 5) || head != "%PDF-")
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Limited to the file's size so the seek cannot go before the start: a 1000-byte file is read
    // from 936, a 40-byte file from 0.
    const std::streamoff tail = std::min<std::streamoff>(size, 64);
    in.seekg(size - tail);
    std::string end(static_cast<std::size_t>(tail), '\0');
    in.read(end.data(), tail);
    return in && end.find("%%EOF") != std::string::npos;
}

} // namespace

std::unique_ptr<PrintDevice> PrintDevice::Open(std::string_view printerName, const DeviceMode* mode,
                                               std::string_view outputFile)
{
    PrinterList& printers = ThePrinterList();
    // Without a target name there is nowhere to put the document, so this is refused before a
    // printer is made.
    if (printers.WritesFile(printerName) && outputFile.empty())
        return nullptr;
    std::unique_ptr<QPrinter> printer = printers.Open(printerName, mode);
    if (!printer)
        return nullptr;
    // The origin is the printable area, as the print code's margins expect.
    printer->setFullPage(false);
    auto state = std::make_unique<State>();
    // For other printers OutputFile stays empty, which EndDocument and the destructor take to mean
    // that there is nothing to rename or remove.
    if (printers.WritesFile(printerName)) {
        state->OutputFile = std::string(outputFile);
        printer->setOutputFileName(FromUtf8(PartialName(state->OutputFile)));
    }
    state->Printer = std::move(printer);
    return std::unique_ptr<PrintDevice>(new PrintDevice(std::move(state)));
}

PrintDevice::PrintDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

PrintDevice::~PrintDevice()
{
    // Ending the painter finishes the output, so it has to come before the partial file is
    // removed.
    if (state_->Painter.isActive())
        state_->Painter.end();
    // A document that did not end leaves the file it was to replace as it was.
    if (!state_->OutputFile.empty()) {
        // With an error code the removal does not throw out of the destructor, and after a
        // successful rename the missing file is no error.
        std::error_code ignored;
        std::filesystem::remove(PartialName(state_->OutputFile), ignored);
    }
}

bool PrintDevice::StartDocument(std::string_view name)
{
    // The name is set before the painter begins, so the job carries it from its start.
    state_->Printer->setDocName(FromUtf8(name));
    if (!state_->Painter.begin(state_->Printer.get()))
        return false;
    state_->Painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

bool PrintDevice::EndDocument()
{
    // A successful end leaves the painter inactive, so a second call returns false.
    if (!state_->Painter.isActive() || !state_->Painter.end())
        return false;
    if (state_->OutputFile.empty())
        return true;
    const std::string partial = PartialName(state_->OutputFile);
    // The painter's success alone does not show that the whole file reached the disk. When the
    // check fails, the target keeps its old content.
    if (!IsWholePdf(partial))
        return false;
    std::error_code error;
    std::filesystem::rename(partial, state_->OutputFile, error);
    return !error;
}

bool PrintDevice::StartPage()
{
    if (!state_->Painter.isActive())
        return false;
    // The painter's begin already supplies the first sheet. Asking for a new one only between
    // pages means three pages make two calls and no blank sheet follows the last.
    if (state_->PagePrinted && !state_->Printer->newPage())
        return false;
    state_->PageOpen = true;
    return true;
}

bool PrintDevice::EndPage()
{
    if (!state_->PageOpen)
        return false;
    state_->PageOpen = false;
    state_->PagePrinted = true;
    return true;
}

int32_t PrintDevice::PixelsPerInchX() const
{
    return state_->Printer->logicalDpiX();
}
int32_t PrintDevice::PixelsPerInchY() const
{
    return state_->Printer->logicalDpiY();
}

int32_t PrintDevice::PhysicalOffsetX() const
{
    // The left margin in printer pixels: a quarter inch at 1200 dots per inch gives 300.
    return state_->Printer->pageLayout().paintRectPixels(state_->Printer->resolution()).left();
}

int32_t PrintDevice::PhysicalOffsetY() const
{
    return state_->Printer->pageLayout().paintRectPixels(state_->Printer->resolution()).top();
}

int32_t PrintDevice::HorizontalResolution() const
{
    // Covers the width between the margins because Open turned full-page mode off.
    return state_->Printer->width();
}

bool PrintDevice::SelectFont(const LogicalFont& font)
{
    state_->Font = ToQFont(font);
    if (state_->Painter.isActive())
        state_->Painter.setFont(state_->Font);
    return true;
}

TextExtent PrintDevice::MeasureText(std::string_view text) const
{
    // Metrics built for the printer give widths in its pixels, not the screen's.
    const QFontMetrics metrics(state_->Font, state_->Printer.get());
    return {metrics.horizontalAdvance(FromUtf8(text)), metrics.height()};
}

void PrintDevice::SetTextBackground(std::optional<uint32_t> colour)
{
    state_->Background = colour;
}

void PrintDevice::TextOut(int32_t x, int32_t y, std::string_view text)
{
    QPainter& painter = state_->Painter;
    const QString qtext = FromUtf8(text);
    const QFontMetrics metrics(state_->Font, state_->Printer.get());
    // The fill comes first, or it would cover the text. It uses the same metrics as MeasureText,
    // so the coloured box matches the extent reported there.
    if (state_->Background)
        painter.fillRect(x, y, metrics.horizontalAdvance(qtext), metrics.height(), ColourOf(*state_->Background));
    painter.setPen(Qt::black);
    // The text's top is at y; Qt places the baseline.
    painter.drawText(x, y + metrics.ascent(), qtext);
}

void PrintDevice::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    QPen pen(Qt::black);
    // A cosmetic pen keeps its width in device pixels whatever transform the painter has.
    pen.setCosmetic(true);
    pen.setWidth(1);
    state_->Painter.setPen(pen);
    state_->Painter.drawLine(x0, y0, x1, y1);
}

} // namespace platform::print
