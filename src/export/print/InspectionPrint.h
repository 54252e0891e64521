// The print job: the chosen columns of the printed table with their widths and alignments, the
// page (printer, paper, orientation, margins), the fixed-pitch font, the counters the Print dialog
// shows, and the preview's state. The Print dialog, the preview and the printing code all work
// on the one job that is current while the dialog runs.
#pragma once

#include "export/print/PrintJob.h"
#include "platform/print/DeviceMode.h"
#include "platform/print/LogicalFont.h"
#include "settings/records/PrintSettings.h"
#include "shared/boxes/UserInterface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PrintDialogWindow;
class PreviewView;
class ExportField;
class ExportMaster;
class FATFile;
namespace platform::print {
class PrintDevice;
}

// Alignments of a column.
enum PrintAlignment : int32_t { AlignLeft = 1, AlignRight = 2, AlignCentre = 3 };

// The window of an open preview; deleting it closes the window.
class PreviewWindowHolder {
public:
    virtual ~PreviewWindowHolder() = default;
};

// What the preview keeps between its paints (all pixels unless said otherwise).
struct PreviewState {
    int32_t CurrentBar = 0; // 0 horizontal, 1 vertical
    int32_t HorizontalOffset = 0;
    int32_t VerticalOffset = 0;
    int32_t CurrentPage = 1;
    int32_t PageCount = 1;
    std::array<int32_t, 4> PageRect{}; // left, top, right, bottom
    bool FirstPaint = true;
    bool HorizontalScrolling = true;
    bool VerticalScrolling = true;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    int32_t BitmapWidth = 0;
    int32_t BitmapHeight = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
};

class InspectionPrint : public PrintJob {
public:
    // One chosen column.
    struct PrintField {
        int32_t PropertyId = 0;
        std::string DisplayName;
        int32_t WidestValue = 0; // characters, never below the name's length
        int32_t ChosenWidth = 0; // 0 hides the column
        int32_t Alignment = AlignLeft;
        int32_t Order = 0;
    };

    // Absent names, margins, paper size or font take the defaults: margins of one inch, Letter
    // paper, "Courier New" at 10 points.
    InspectionPrint(std::optional<std::string> printerName, std::optional<std::string> driverName,
                    std::optional<std::string> portName, const std::array<int32_t, 4>* margins,
                    const std::array<int32_t, 2>* paperSize, int32_t paperCode, int32_t orientation,
                    const platform::print::LogicalFont* font, int32_t pointSize, int32_t rowCount, ExportMaster& master,
                    const PreviewView* view);
    ~InspectionPrint() override;
    InspectionPrint(const InspectionPrint&) = delete;
    InspectionPrint& operator=(const InspectionPrint&) = delete;

    // The job of the print settings over the rows of the view (null: no rows), its columns offered
    // from the export field master.
    static std::unique_ptr<InspectionPrint> FromSettings(const PrintSettings& settings, ExportMaster& master,
                                                         const PreviewView* view);
    // The current job; null while no Print dialog runs.
    static InspectionPrint* Current();

    // Column records.
    std::unique_ptr<PrintField> CreatePrintField(std::string_view displayName) const;
    void AddToPrintFieldList(std::unique_ptr<PrintField> field);
    PrintField* FindPrintField(std::string_view displayName) const;
    std::unique_ptr<PrintField> RemoveFromPrintFieldList(std::string_view displayName);
    // A new column's width: its widest value, but no more than the line has left for it (never
    // below its heading).
    int32_t InitialWidth(const PrintField& field) const;
    // The job's list in the order of the names (the selected list, top first).
    void ReorderFromList(const std::vector<std::string>& names);
    // A new chosen width for a column, with the counters following.
    void SetChosenWidth(PrintField& field, int32_t width);

    // The saved columns, in saved order, appended to the list; gives their names.
    std::vector<std::string> LoadSelectedFields(const PrintSettings& settings);
    // The attributes that can be printed and are not chosen, in id order: those marked for export
    // and those the result view shows as columns.
    std::vector<std::string> AvailableFieldNames() const;
    // The job's printer, else the system's default; nothing when there is none.
    std::optional<std::string> ResolvePrinterName();
    std::optional<std::string> GetDefaultPrinterName();
    // The choices into the print settings (columns as named, top first); the caller keeps them.
    void SaveSettings(const std::vector<std::string>& selectedNames, PrintSettings& settings) const;

    void ComputePageSize();
    int32_t CharactersRemaining() const { return PageWidth - CharactersUsed - DelimiterCount; }
    // The visible line: the smaller of the used characters with their blanks and the page width.
    int32_t LineLength() const;
    // False (after a box "Print") when the page has no room for a header and a row.
    bool CheckPageRoom(WindowHandle owner) const;

    // Table layout.
    std::string FormatCell(const std::string* text, const PrintField* field) const;
    std::string FormatRow(int32_t rowPosition, int32_t length) const;
    std::string FormatHeader(int32_t length) const;
    // The cell text of a column in a row (TAB, CR and LF as blanks; grouped digits off text columns).
    std::string CellText(const FATFile& attributes, const PrintField& field) const;

    // Printing.
    int32_t PrintNow(const PrintDialogWindow& dialog);
    int32_t PrintPages(platform::print::PrintDevice& device);
    int32_t DrawGrid(platform::print::PrintDevice& device, int32_t bottom);

    platform::print::DeviceMode CurrentDeviceMode() const { return {Orientation, PaperCode}; }

    const PrintDialogWindow* Dialog = nullptr;
    std::vector<std::unique_ptr<PrintField>> Fields;
    int32_t FieldCount = 0;
    int32_t CharactersUsed = 0;
    int32_t DelimiterCount = 0;
    int32_t PageWidth = 0;
    int32_t PageHeight = 0;
    int32_t RowCount = 0;
    std::optional<std::string> PrinterName;
    std::optional<std::string> DriverName;
    std::array<int32_t, 4> Margins{1000, 1000, 1000, 1000}; // left, top, right, bottom
    std::array<int32_t, 2> PaperSize{8500, 11000};
    int32_t PaperCode = 0;
    // Set once Page Settings has fetched the printer's record.
    std::optional<platform::print::DeviceMode> DeviceMode;
    int32_t Orientation = platform::print::Portrait;
    platform::print::LogicalFont Font;
    int32_t PointSize = 100;
    // The file last printed into by a printer that writes files.
    std::optional<std::string> OutputFile;

    PreviewState Preview;
    std::unique_ptr<PreviewWindowHolder> PreviewWindow;

    // The view the rows come from (null: none).
    const PreviewView* View() const { return view_; }

private:
    // The attributes of the row at that position of the preview view; null when there are none.
    const FATFile* RowAttributes(int32_t rowPosition) const;
    // Whether an attribute of the master can be printed.
    bool Offered(const ExportField& field) const;
    void ShowPrintBox(std::string_view text, WindowHandle owner = nullptr) const;

    ExportMaster* master_;
    const PreviewView* view_;
};

// The default font of printing for a screen of dpiY pixels per inch.
platform::print::LogicalFont DefaultPrintFont(int32_t dpiY);
