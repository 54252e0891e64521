// The rows of a workbook the Excel export wrote, read from a row source: the marker cells of sheet
// 2, the field list of sheet 1, the file links of sheet 2's names, then one node per data row of
// sheet 2, placed by its index tag into a tree whose locations can stand in a result.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/tree/TreeNode.h"
#include "operations/import/ImportRowSource.h"
#include "operations/import/ImportValues.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// A cell's name as the sheets show it ("B4").
std::string ImportCellName(int32_t row, int32_t column);

class ImportRows {
public:
    // What the workbook does not pass: one of ImportExcelError's codes and where.
    struct Refusal {
        int32_t code;
        std::string detail;
    };

    // Both live as long as this object; the field list's custom attributes join `catalogue`.
    // The rows' objects carry the inspection id of `settings`.
    ImportRows(ImportRowSource& source, AttributeTemplate& catalogue, KindSettings settings);

    // Each throws Refusal for a workbook that is no export of one tree, Exception for a cell
    // that cannot be read. In this order:
    void CheckMarkers();
    void ReadFieldList();
    void ReadLinks();
    // The tree of the data rows; `rowDone` is called after each row. Exception when no row
    // makes a root.
    OwnedTree ReadTree(const std::function<void()>& rowDone);

    int32_t RecordCount() const { return recordCount_; }
    int32_t InspectionKind() const { return inspectionKind_; }
    // The field-list rows read so far mapped onto the template (FILE_NAME first).
    const std::vector<int32_t>& Columns() const { return columns_; }

private:
    const platform::com::Variant& ReadValue(int sheet, int32_t row, int32_t column);
    ImportedField ReadCell(int sheet, int32_t row, int32_t column, uint32_t type);
    int32_t ReadMarker(int32_t row, std::string_view columnLetters);
    OwnedPtr<FATFile> ReadRow(int32_t row);
    bool StoreCell(FATFile& attributes, int32_t row, int32_t column, int32_t id, bool allocate);
    [[noreturn]] void Fail(int32_t code, const std::string& detail);

    ImportRowSource& source_;
    AttributeTemplate& catalogue_;
    const KindSettings settings_;
    std::vector<int32_t> columns_;
    std::vector<platform::com::Variant> rowValues_;
    platform::com::Variant single_;                        // the last cell read alone
    std::unordered_map<int32_t, std::string> linkedPaths_; // by row: the path a name links to
    int32_t cachedRow_ = 0;
    int32_t tailBase_ = 5;
    int32_t recordCount_ = 0;
    int32_t inspectionKind_ = 1;
};
