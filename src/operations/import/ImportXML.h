// File > Import of an XML document the XML export wrote. The program does not parse the XML
// itself: the export library's clsExportToXML turns it into "ImportFieldList.txt" and
// "Import.txt" in the Work folder, which are read here and placed by their index tags. The
// rebuilt tree becomes the pending result (origin 6) only when every line was read whole.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "operations/import/ImportedResult.h"
#include "platform/com/ComPtr.h"
#include "shared/base/Base.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ImportXML : public Base {
public:
    ImportXML(std::string_view path, ImportContext context);
    ~ImportXML() override;
    ImportXML(const ImportXML&) = delete;
    ImportXML& operator=(const ImportXML&) = delete;

    // true when imported; shows "Import Completed Successfully From %s" or "Failed To Import Data
    // From %s" (with what failed) in the box "Import XML".
    bool Run();
    // The library's conversion into the text files; false with its cause kept (the library's
    // boxes held for the one box of Run).
    bool ConvertXml();
    // false when "ImportFieldList.txt" cannot be opened or holds a line without its type code.
    bool ReadFieldList();
    void AddColumn(std::string_view displayName, std::string_view typeCode);
    // Reads "Import.txt" and hands the result over; false (with the reason kept) on a fault,
    // "Root Not Found" and "No Type is Found" included.
    bool ReadImportText();

    AttributeTemplate* GetTemplate() const { return catalogue_.Get(); }
    int32_t GetInspectionKind() const { return inspectionKind_; }
    void SetInspectionKind(int32_t kind) { inspectionKind_ = kind; }
    const std::vector<int32_t>& GetColumns() const { return columns_; }
    const std::string& GetFailure() const { return failure_; }

private:
    bool BindLibrary();
    // The library's status; throws when a property or the call is refused.
    int16_t PrepareText();
    bool ReadFieldLines();
    bool ReadImportLines();
    OwnedPtr<FATFile> ReadLine(std::string_view line, size_t lineNumber);

    std::string WorkFile(std::string_view name) const;
    std::string HomeFile(std::string_view name) const;

    std::string path_;
    ImportContext context_;
    std::string fieldListPath_;
    std::string dataPath_;
    std::vector<int32_t> columns_;
    CountedRef<AttributeTemplate> catalogue_;
    int32_t inspectionKind_ = 1;
    platform::com::ComPtr<platform::com::IDispatch> component_;
    std::string failure_;
};

// The File > Import flow for an XML document: 0 imported (the catalogue given back), 1 failed.
int RunXmlImport(std::string_view path, CountedRef<AttributeTemplate>& catalogue, const ImportContext& context);
