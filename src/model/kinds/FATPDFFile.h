// The attribute object of a PDF file (kind 6): the plain file attributes and twelve PDF attributes
// (ids 53-64): the six texts of the document information, the creation and modification dates and
// times, the page count and the size of the first page, read through the shared PDF document object.
#pragma once

#include "model/kinds/FATSimpleFile.h"
#include "model/values/SlotRun.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {
class IDispatch;
}
namespace platform::pdf {
struct DocumentReading;
}

class FATPDFFile : public FATSimpleFile {
public:
    // Reads the plain attributes, then the PDF information of the document path. Without a PDF
    // object the first PDF of the program run shows a notice.
    FATPDFFile(AttributeTemplate* catalogue, const KindSettings& settings, std::string_view documentPath,
               const platform::fs::FindRecord* record, std::string_view path,
               const SharedText* folderLocation = nullptr);
    // The imports' empty form: twelve empty PDF slots.
    FATPDFFile(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATPDFFile() override;

    OwnedPtr<FATFile> Clone() const override;
    // Writes the chosen document information texts that differ from the file's, then the plain values.
    bool Impose(const ImposeChoices& choices) override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

    bool IsPdfInfoRead() const { return pdfInfoRead_; }

    // Whether the missing-PDF-object notice is still to be shown in this run (tests reset it).
    static bool& MissingPdfNoticeDue();

protected:
    FATPDFFile(const FATPDFFile& source);

private:
    static constexpr std::size_t PdfSlotCount = 12;
    static bool IsPdfId(int32_t id) { return id >= PDF_TITLE && id <= PDF_PAGE_SIZE; }

    void ReadPdfInfo(platform::com::IDispatch* pdf, std::string_view documentPath, bool suppressErrors);
    // Logs (and shows, unless PDF errors are suppressed) why the file gives no PDF information.
    void ReportInvalidPdf(std::string_view documentPath, bool suppressErrors,
                          std::string_view cause = "is an invalid PDF file");
    void ReadInfoTexts(const platform::pdf::DocumentReading& reading);
    void ReadInfoDate(const std::optional<std::string>& text, int32_t dateId, int32_t timeId);

    bool ImposePdfInfo(platform::com::IDispatch& pdf, const std::string& path);
    // Sets the entry when it differs from the file's; `changed` is set then. The caller saves.
    bool ImposeInfoText(platform::com::IDispatch& pdf, int32_t id, bool& changed);

    // Kept apart: a file that never opened as a PDF carries only the pointer.
    SlotRun pdf_;
    bool pdfInfoRead_ = false;
};
