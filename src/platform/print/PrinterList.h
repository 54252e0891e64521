// The printers the program can print on. The system's list is the CUPS printers with their
// default, or, where the system has none, a printer that writes a PDF file the user names; tests
// install a list of their own (a printer that writes a PDF file).
#pragma once

#include "platform/print/DeviceMode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace platform::print {

class PrinterList {
public:
    virtual ~PrinterList() = default;
    virtual std::vector<std::string> Names() const = 0;
    // The default printer; nothing when the system has none.
    virtual std::optional<std::string> DefaultName() const = 0;
    // A printer set up for the named printer with the device record (none: the printer's own
    // defaults); null when no printer has that name.
    virtual std::unique_ptr<QPrinter> Open(std::string_view name, const DeviceMode* mode) const = 0;
    // The driver of a printer ("" when it has none to tell).
    virtual std::string DriverName(std::string_view name) const = 0;
    // Whether the printer writes into a file that the user names for each document.
    virtual bool WritesFile(std::string_view) const { return false; }
};

// The name of the printer that writes a PDF file.
inline constexpr std::string_view PdfFilePrinterName = "Print to File (PDF)";

// The one printer that writes each document into a PDF file the user names.
class PdfFilePrinterList : public PrinterList {
public:
    std::vector<std::string> Names() const override { return {std::string(PdfFilePrinterName)}; }
    std::optional<std::string> DefaultName() const override { return std::string(PdfFilePrinterName); }
    std::unique_ptr<QPrinter> Open(std::string_view name, const DeviceMode* mode) const override;
    std::string DriverName(std::string_view) const override { return "PDF"; }
    bool WritesFile(std::string_view name) const override { return name == PdfFilePrinterName; }
};

// The printers of the system, through Qt's printer information; where it has none, the printer
// that writes a PDF file stands in for them.
class SystemPrinterList : public PrinterList {
public:
    std::vector<std::string> Names() const override;
    std::optional<std::string> DefaultName() const override;
    std::unique_ptr<QPrinter> Open(std::string_view name, const DeviceMode* mode) const override;
    std::string DriverName(std::string_view name) const override;
    bool WritesFile(std::string_view name) const override;

private:
    bool HasSystemPrinters() const;
    PdfFilePrinterList pdf_;
};

// One printer that writes every document into a PDF file (the file of the last document wins).
class PdfPrinterList : public PrinterList {
public:
    PdfPrinterList(std::string name, std::string pdfPath) : name_(std::move(name)), path_(std::move(pdfPath)) {}
    std::vector<std::string> Names() const override { return {name_}; }
    std::optional<std::string> DefaultName() const override { return name_; }
    std::unique_ptr<QPrinter> Open(std::string_view name, const DeviceMode* mode) const override;
    std::string DriverName(std::string_view) const override { return "PDF"; }

private:
    std::string name_;
    std::string path_;
};

// The installed list (the system's until another is installed).
PrinterList& ThePrinterList();
// Installs the list (not owned; null restores the system's) and returns the one installed before.
PrinterList* SetPrinterList(PrinterList* list);

// Applies the device record to a printer: its paper and orientation.
void ApplyDeviceMode(QPrinter& printer, const DeviceMode& mode);

} // namespace platform::print
