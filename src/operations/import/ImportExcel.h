// File > Import of a workbook the Excel export wrote: through "Excel.Application" it opens the
// workbook, checks the marker cells of sheet 2, reads the field list of sheet 1 and then one
// node per data row of sheet 2, placed by its index tag. The rebuilt tree becomes the Anchor's
// pending result (origin 5) only when the whole workbook was read without a fault.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "operations/import/ImportValues.h"
#include "platform/com/ComPtr.h"
#include "shared/automation/AutomationWrapper.h"
#include "shared/base/Base.h"
#include "shared/boxes/ProgressWindow.h"
#include "shared/boxes/UserInterface.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The import's error codes; a message is shown as the message, " \r\n\t" and the detail text.
namespace ImportExcelError {
inline constexpr int32_t InvalidDataType = 7;
inline constexpr int32_t NoGroupData = 10;
inline constexpr int32_t AppendedData = 12;
inline constexpr int32_t NotExportData = 1;
// The message of a code 1-13; empty for any other.
std::string_view Message(int32_t code);
} // namespace ImportExcelError

class ImportExcel : public Base {
public:
    explicit ImportExcel(std::string_view path);
    ~ImportExcel() override;
    ImportExcel(const ImportExcel&) = delete;
    ImportExcel& operator=(const ImportExcel&) = delete;

    // true when imported: the result waits in the Anchor's PendingResult.
    bool Run();
    // Excel's Quit; false (after the box "Failed to stop Excel application.") when it fails.
    bool QuitExcel();
    // None without an error code (or a failure text), else the text the "Import" box shows.
    std::optional<std::string> GetErrorText() const;
    int32_t GetErrorCode() const { return errorCode_; }

    AttributeTemplate* GetTemplate() const { return catalogue_.Get(); }
    int32_t GetInspectionKind() const { return inspectionKind_; }

    // The field-list rows read so far mapped onto the template (FILE_NAME first).
    const std::vector<int32_t>& GetColumns() const { return columns_; }

private:
    struct Stop;

    bool StartExcel();
    bool OpenWorkbook();
    platform::com::Variant ReadValue(int sheet, int32_t row, int32_t column);
    void ReadDataRow(int32_t row);
    ImportedField ReadCell(int sheet, int32_t row, int32_t column, uint32_t type);
    int32_t ReadMarker(int32_t row, std::string_view columnLetters);
    void CheckMarkers();
    void ReadFieldList();
    void ReadLinks();
    OwnedPtr<FATFile> ReadRow(int32_t row);
    void ReadRows();
    bool StoreCell(FATFile& attributes, int32_t row, int32_t column, int32_t id, bool allocate);
    [[noreturn]] void Fail(int32_t code, const std::string& detail);

    std::string path_;
    std::unique_ptr<AutomationWrapper> wrapper_;
    platform::com::ComPtr<platform::com::IDispatch> application_, workbooks_, workbook_, worksheets_;
    std::array<platform::com::ComPtr<platform::com::IDispatch>, 3> sheets_;
    std::vector<int32_t> columns_;
    std::vector<platform::com::Variant> rowValues_;
    std::unordered_map<int32_t, std::string> linkedPaths_; // by row: the path a name links to
    int32_t cachedRow_ = 0;
    int32_t tailBase_ = 5;
    int32_t recordCount_ = 0;
    std::string detail_;
    int32_t errorCode_ = 0;
    std::optional<std::string> failure_;
    std::unique_ptr<ProgressWindow> progress_;
    CountedRef<AttributeTemplate> catalogue_;
    int32_t inspectionKind_ = 1;
    bool comInitialized_ = false;
};

// The File > Import flow for a workbook: 0 imported (the result pending, PendingAttributeTemplate
// to be set by the caller from `catalogue`), 1 failed (its box shown).
int RunExcelImport(std::string_view path, CountedRef<AttributeTemplate>& catalogue);
