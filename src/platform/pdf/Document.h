// One PDF document over qpdf: its document information, pages and a safe full save.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pdf/Page.h"
#include "platform/pdf/StopRule.h"

class QPDF;

namespace platform::pdf {
class WatchedInputSource;
}

namespace platform::pdf {

// Bits of GetFlags.
enum DocumentFlags : int32_t {
    NeedsSave = 0x01,
    IsModified = 0x04,
    WasRepaired = 0x10,
    IsLinearized = 0x400,
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Opens `path`, closing any document opened before. A file that is not a readable PDF (or whose
    // page tree cannot be walked) is refused with PdfError and leaves the document closed, as is
    // one whose read a Stop ended (platform::box::StopPending).
    void Open(std::string_view path);
    // The same for the file `name` of the folder whose descriptor is given (AT_FDCWD: `path`
    // itself), `path` naming it, on a thread other than the windows': no beats, and `stopped`,
    // asked at every read, ends the read as a Stop does.
    void OpenAt(int folder, std::string_view name, std::string_view path, std::function<bool()> stopped);
    // The checked source OpenAt reads the file through (PdfError where it is no regular file or
    // has no PDF header), and the open through such a source, `path` naming it: a reader that
    // looked at the file first hands qpdf the blocks it already read.
    static std::shared_ptr<WatchedInputSource> SourceAt(int folder, std::string_view name, std::string_view path,
                                                        std::function<bool()> stopped);
    void OpenAt(std::string_view path, const std::shared_ptr<WatchedInputSource>& source);
    bool IsOpen() const { return qpdf_ != nullptr; }
    const std::string& Path() const { return path_; }

    int32_t GetFlags() const;

    // Texts are UTF-8. An absent key, or one whose value is not a string, gives no value.
    std::optional<std::string> GetInfo(std::string_view key) const;
    // Creates the information dictionary when the document has none. The value is stored in
    // PDFDocEncoding when it can be, else in UTF-16BE. Where the document has XMP metadata, Save
    // writes the field that mirrors the entry in step with it.
    void SetInfo(std::string_view key, std::string_view value);

    int32_t GetNumPages() const;
    // The page at `index` (0 is the first); PdfError when there is no such page.
    Page AcquirePage(int32_t index) const;

    // Writes the whole document to `path` through a temporary file that is renamed over it, then
    // goes on with the saved file. The written file must read back with the changed entries and
    // their XMP fields. A failure (XMP metadata that does not parse among them) leaves the file at
    // `path` as it was.
    void Save(std::string_view path);
    void Close();

private:
    void Open(std::string_view path, StopRule stop);
    void Open(const std::string& file, const std::shared_ptr<WatchedInputSource>& source);
    QPDF& Pdf() const;

    std::unique_ptr<QPDF> qpdf_;
    std::string path_;
    bool repaired_ = false;
    bool modified_ = false;
    std::vector<std::pair<std::string, std::string>> changedInfo_; // key and value, in order
};

} // namespace platform::pdf
