/*
 * Chooses which printers the program sees and makes QPrinter objects set up for them.
 * ThePrinterList gives the installed list or, failing that, the system's, which asks Qt anew on
 * each call and hands over to the PDF file printer while Qt reports no printers. Each Open sets
 * its defaults first and applies the device record last, so the record's paper and orientation
 * win.
 */
#include "platform/print/PrinterList.h"

#include "platform/print/PaperCodesQt.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform::print {
namespace {

// Shared by the whole process and not locked. Whoever installs a list must keep it alive until it
// is replaced.
PrinterList* installed = nullptr;

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

bool SystemPrinterList::HasSystemPrinters() const
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::vector<std::string> SystemPrinterList::Names() const
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(Utf8(name));
    // The result is not empty: with no system printers it holds the PDF file printer's name.
    return names.empty() ? pdf_.Names() : names;
}

std::optional<std::string> SystemPrinterList::DefaultName() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return Utf8(name);
    // Printers without a default: the user picks one in Page Settings.
    if (HasSystemPrinters())
        return std::nullopt;
    return pdf_.DefaultName();
}

bool SystemPrinterList::WritesFile(std::string_view name) const
{
    // As soon as one system printer exists this is false even for the PDF file printer's name, and
    // Open then looks that name up among the system's printers.
    return !HasSystemPrinters() && pdf_.WritesFile(name);
}

std::unique_ptr<QPrinter> SystemPrinterList::Open(std::string_view name, const DeviceMode* mode) const
{
    if (WritesFile(name))
        return pdf_.Open(name, mode);
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(name));
    // Qt returns a null info for a name it does not know.
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (mode)
        ApplyDeviceMode(*printer, *mode);
    return printer;
}

std::string SystemPrinterList::DriverName(std::string_view name) const
{
    return Utf8(QPrinterInfo::printerInfo(FromUtf8(name)).makeAndModel());
}

std::unique_ptr<QPrinter> PdfFilePrinterList::Open(std::string_view name, const DeviceMode* mode) const
{
    if (!WritesFile(name))
        return nullptr;
    // No output file is set here; PrintDevice::Open does that, since the name differs for each
    // document.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    if (mode)
        ApplyDeviceMode(*printer, *mode);
    return printer;
}

std::unique_ptr<QPrinter> PdfPrinterList::Open(std::string_view name, const DeviceMode* mode) const
{
    if (name != name_)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The path is fixed when the list is built. This class keeps the base WritesFile, which
    // returns false, so PrintDevice needs no output name and leaves this path alone.
    printer->setOutputFileName(FromUtf8(path_));
    printer->setPageSize(QPageSize(QPageSize::Letter));
    // A quarter inch all round stands for a real printer's unprintable edge.
    printer->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    if (mode)
        ApplyDeviceMode(*printer, *mode);
    return printer;
}

PrinterList& ThePrinterList()
{
    // Built on the first call, so it is ready however early that call comes.
    static SystemPrinterList system;
    return installed ? *installed : system;
}

PrinterList* SetPrinterList(PrinterList* list)
{
    // Handing back the previous list lets a test put it back when it is done.
    PrinterList* previous = installed;
    installed = list;
    return previous;
}

void ApplyDeviceMode(QPrinter& printer, const DeviceMode& mode)
{
    // An unknown paper code sets Letter here; it does not keep the printer's current size.
    printer.setPageSize(PageSizeOfCode(mode.PaperCode));
    printer.setPageOrientation(OrientationOfCode(mode.Orientation));
}

} // namespace platform::print
