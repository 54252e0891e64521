// A workbook: its worksheets, styles and document properties over the package it came from.
// Parts this layer does not model (drawings, themes, defined names, other sheets' kinds) are
// kept as read and written back unchanged.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/excel/workbook/StyleSheet.h"
#include "platform/office/excel/workbook/Worksheet.h"
#include "platform/office/package/ZipPackage.h"

namespace platform::excel {

using office::package::Relationship;
using office::package::XmlDocPtr;
using office::package::PackageLimits;
using office::package::PackageParts;

class Workbook {
public:
    // A new workbook of that many empty sheets, "Sheet1" onwards (1 to 255).
    static std::unique_ptr<Workbook> CreateNew(int sheetCount);
    // Throws ExcelError when the file is no workbook this layer can read.
    static std::unique_ptr<Workbook> Open(const std::string& path, const PackageLimits& limits = {});
    static std::unique_ptr<Workbook> FromBytes(std::string_view bytes, const PackageLimits& limits = {});

    // Writes a temporary file beside the path and renames it over; throws ExcelError.
    void SaveAs(const std::string& path);
    // The parts of the package as they would be saved at a path in that folder (links are
    // written relative to it).
    std::vector<std::pair<std::string, std::string>> Serialize(const std::string& folder);

    std::vector<std::unique_ptr<Worksheet>>& Sheets() { return sheets_; }
    StyleSheet& Styles() { return *styles_; }

    // The built-in document properties by their names ("Title", "Author", "Hyperlink base", ...).
    static const std::vector<std::string_view>& PropertyNames();
    std::string Property(std::string_view name) const;
    void SetProperty(std::string_view name, std::string_view value);

    // Sheet names are 1 to 31 characters without []:*?/\ and unique without regard to case.
    // Throws ExcelError otherwise.
    void RenameSheet(Worksheet& sheet, std::string_view name);

private:
    friend class WorkbookReader;
    friend class WorkbookWriter;
    Workbook() = default;

    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::shared_ptr<TextPool> texts_ = std::make_shared<TextPool>(); // the sheets' texts
    std::unique_ptr<StyleSheet> styles_;
    PackageParts otherParts_;
    XmlDocPtr contentTypes_, workbookDocument_, appProperties_, coreProperties_;
    std::vector<Relationship> packageRelationships_, workbookRelationships_;
    std::string workbookPart_, stylesPart_, sharedStringsPart_, appPart_, corePart_;
};

} // namespace platform::excel
