// File > Import of a workbook the Excel export wrote: through "Excel.Application" it opens the
// workbook and hands its cells to the import's rows (ImportRows), which check the marker cells of
// sheet 2, read the field list of sheet 1 and then one node per data row of sheet 2, placed by its
// index tag. The rebuilt tree becomes the pending result (origin 5) only when the whole workbook
// was read without a fault.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "operations/import/ImportExcelErrors.h"
#include "operations/import/ImportRowSource.h"
#include "operations/import/ImportRows.h"
#include "operations/import/ImportedResult.h"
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

class ImportExcel : public Base, private ImportRowSource {
public:
    ImportExcel(std::string_view path, ImportContext context);
    ~ImportExcel() override;
    ImportExcel(const ImportExcel&) = delete;
    ImportExcel& operator=(const ImportExcel&) = delete;

    // true when imported: the result waits in the context's place.
    bool Run();
    // Excel's Quit; false (after the box "Failed to stop Excel application.") when it fails.
    bool QuitExcel();
    // None without an error code (or a failure text), else the text the "Import" box shows.
    std::optional<std::string> GetErrorText() const;
    int32_t GetErrorCode() const { return errorCode_; }

    AttributeTemplate* GetTemplate() const { return catalogue_.Get(); }
    int32_t GetInspectionKind() const { return rows_.InspectionKind(); }

    // The field-list rows read so far mapped onto the template (FILE_NAME first).
    const std::vector<int32_t>& GetColumns() const { return rows_.Columns(); }

private:
    bool StartExcel();
    bool OpenWorkbook();
    void ReadRows();
    // The workbook's cells through the automation objects.
    platform::com::Variant Cell(int sheet, int32_t row, int32_t column) override;
    std::vector<platform::com::Variant> DataRow(int32_t row, int32_t columns) override;
    std::vector<ImportCellLink> Links() override;

    std::string path_;
    ImportContext context_;
    std::unique_ptr<AutomationWrapper> wrapper_;
    platform::com::ComPtr<platform::com::IDispatch> application_, workbooks_, workbook_, worksheets_;
    std::array<platform::com::ComPtr<platform::com::IDispatch>, 3> sheets_;
    std::string detail_;
    int32_t errorCode_ = 0;
    std::optional<std::string> failure_;
    std::unique_ptr<ProgressWindow> progress_;
    CountedRef<AttributeTemplate> catalogue_;
    ImportRows rows_;
};

// The File > Import flow for a workbook: 0 imported (the result in the context's place,
// PendingAttributeTemplate to be set by the caller from `catalogue`), 1 failed (its box shown).
int RunExcelImport(std::string_view path, CountedRef<AttributeTemplate>& catalogue, const ImportContext& context);
