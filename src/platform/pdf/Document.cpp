#include "platform/pdf/Document.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include "platform/fs/Descriptor.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/ReplacementFile.h"
#include "platform/pdf/BlockInputSource.h"
#include "platform/pdf/PageBox.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/WatchedInputSource.h"
#include "platform/pdf/XmpMirror.h"

namespace platform::pdf {

namespace {

// qpdf reports broken input with its own exceptions, some of them only when an object is first
// resolved; every call into it goes through here so that callers see one error type.
template <typename Fn>
auto Guarded(const std::string& what, Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(what + ": " + e.what());
    }
}

std::string InfoKeyName(std::string_view key)
{
    if (key.empty())
        throw PdfError("An information key must not be empty");
    return "/" + std::string(key);
}

void CheckStructure(QPDF& pdf)
{
    QPDFObjectHandle root = pdf.getTrailer().getKey("/Root");
    if (!root.isDictionary() || !root.getKey("/Pages").isDictionary())
        throw PdfError("the document has no page tree");
    QPDFPageDocumentHelper(pdf).getAllPages();
}

std::optional<PageBox> BoxOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return PageBox{r.llx, r.lly, r.urx, r.ury};
}

bool IsTurnedSideways(QPDFPageObjectHelper& page)
{
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger())
        return false;
    const long long degrees = ((rotate.getIntValue() % 360) + 360) % 360;
    return degrees == 90 || degrees == 270;
}

// Where qpdf's output goes: straight to the descriptor, every failure of a write thrown (a full
// disk among them), and every byte counted so that the file can be checked against it.
class DescriptorPipeline final : public Pipeline {
public:
    explicit DescriptorPipeline(int fd) : Pipeline("replacement file", nullptr), fd_(fd) {}
    void write(unsigned char const* data, size_t length) override
    {
        while (length > 0) {
            const ssize_t done = ::write(fd_, data, length);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                const int error = done < 0 ? errno : ENOSPC;
                platform::fs::NoteWriteError(error);
                throw std::system_error(error, std::generic_category(), "cannot write the PDF file");
            }
            data += done;
            length -= static_cast<size_t>(done);
            written_ += static_cast<std::uint64_t>(done);
        }
    }
    void finish() override {}
    std::uint64_t Written() const { return written_; }

private:
    int fd_;
    std::uint64_t written_ = 0;
};

// What opening a PDF may read of it: far more than a sound file's table and page tree take, and
// about a second of qpdf's search through a damaged one.
constexpr std::uint64_t OpeningReadBudget = std::uint64_t{32} << 20;

// qpdf is handed only a regular file that carries the PDF marker in its first kilobyte: a pipe
// would block its open for good, and on a large file without the marker its recovery scans every
// byte before it gives up. The descriptor that was checked is the one qpdf reads. `name` is opened
// in the folder `folder` (AT_FDCWD: as a path); `file` names it in the errors.
std::shared_ptr<InputSource> OpenCheckedPdf(int folder, const std::string& name, const std::string& file)
{
    platform::fs::Descriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw PdfError("The file " + file + " is not a readable PDF: it is no regular file");
    std::array<char, 1024> head{};
    ssize_t got = 0;
    do
        got = ::pread(fd.Get(), head.data(), head.size(), 0);
    while (got < 0 && errno == EINTR);
    const std::string_view bytes(head.data(), got > 0 ? static_cast<size_t>(got) : 0);
    if (bytes.find("%PDF-") == std::string_view::npos)
        throw PdfError("The file " + file + " is not a readable PDF: it has no PDF header");
    return Guarded("The file " + file + " cannot be read",
                   [&] { return std::make_shared<BlockInputSource>(fd.Release(), file); });
}

// The document's XMP metadata stream, or null when it has none.
QPDFObjectHandle MetadataStream(QPDF& pdf)
{
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    return metadata.isStream() ? metadata : QPDFObjectHandle::newNull();
}

std::string StreamText(QPDFObjectHandle stream)
{
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_all);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// What a written file must hold again: each changed information entry, and, where the document
// has XMP metadata, the value its mirroring field was given.
struct WrittenEntry {
    std::string key;
    std::string value;
    std::optional<std::string> xmp;
};

// Writes the changed entries' fields into the XMP metadata; gives what the saved file must hold.
std::vector<WrittenEntry> MirrorInXmp(QPDF& pdf, const std::vector<std::pair<std::string, std::string>>& changed)
{
    std::vector<WrittenEntry> written;
    std::vector<std::pair<std::string, std::string>> mirrored;
    for (const auto& [key, value] : changed) {
        written.push_back({key, value, std::nullopt});
        if (IsMirroredInXmp(key))
            mirrored.emplace_back(key, value);
    }
    QPDFObjectHandle metadata = MetadataStream(pdf);
    if (mirrored.empty() || !metadata.isStream())
        return written;
    // A packet that does not parse is refused with the save: an entry written beside XMP that
    // still says otherwise would show the old value in most readers.
    const std::string packet = XmpWithEntries(StreamText(metadata), mirrored);
    for (WrittenEntry& entry : written)
        if (IsMirroredInXmp(entry.key))
            entry.xmp = XmpValueOf(packet, entry.key);
    metadata.replaceStreamData(packet, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    return written;
}

// The written file opens as a PDF with its page tree, its changed entries and their XMP fields.
void CheckReadsBack(const std::string& temporary, const std::vector<WrittenEntry>& entries)
{
    QPDF again;
    again.setSuppressWarnings(true);
    Guarded("The written PDF does not read back", [&] {
        again.processFile(temporary.c_str());
        CheckStructure(again);
        QPDFObjectHandle info = again.getTrailer().getKey("/Info");
        QPDFObjectHandle metadata = MetadataStream(again);
        const std::string packet = metadata.isStream() ? StreamText(metadata) : std::string();
        for (const WrittenEntry& entry : entries) {
            QPDFObjectHandle value = info.isDictionary() ? info.getKey("/" + entry.key) : info;
            if (!value.isString() || value.getUTF8Value() != entry.value)
                throw PdfError("the entry " + entry.key + " does not read back");
            if (entry.xmp && XmpValueOf(packet, entry.key) != entry.xmp)
                throw PdfError("the XMP metadata of " + entry.key + " does not read back");
        }
    });
}

} // namespace

Document::Document() = default;
Document::~Document() = default;

void Document::Open(std::string_view path)
{
    Open(path, StopRule::Stoppable);
}

void Document::Open(std::string_view path, StopRule stop)
{
    Close();
    const std::string file(path);
    Open(file, std::make_shared<WatchedInputSource>(OpenCheckedPdf(AT_FDCWD, file, file), stop));
}

void Document::OpenAt(int folder, std::string_view name, std::string_view path, std::function<bool()> stopped)
{
    OpenAt(path, SourceAt(folder, name, path, std::move(stopped)));
}

std::shared_ptr<WatchedInputSource> Document::SourceAt(int folder, std::string_view name, std::string_view path,
                                                       std::function<bool()> stopped)
{
    return std::make_shared<WatchedInputSource>(OpenCheckedPdf(folder, std::string(name), std::string(path)),
                                                std::move(stopped));
}

void Document::OpenAt(std::string_view path, const std::shared_ptr<WatchedInputSource>& source)
{
    Close();
    Open(std::string(path), source);
}

void Document::Open(const std::string& file, const std::shared_ptr<WatchedInputSource>& source)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    // Opening a sound PDF reads its cross-reference table and page tree, a small part of it; one
    // whose table is not where the format puts it is searched for its objects, which qpdf does
    // through every byte of it. That search is allowed only as far as the budget.
    source->SetReadBudget(OpeningReadBudget);
    try {
        Guarded("The file " + file + " is not a readable PDF", [&] {
            pdf->processInputSource(source);
            CheckStructure(*pdf);
        });
    } catch (const PdfError&) {
        if (source->OverBudget())
            throw PdfError("The file " + file + " is a damaged PDF: its objects could not be found within the first "
                           + std::to_string(OpeningReadBudget) + " bytes read of it");
        throw;
    }
    source->SetReadBudget(std::nullopt);
    repaired_ = pdf->anyWarnings();
    modified_ = false;
    qpdf_ = std::move(pdf);
    path_ = file;
}

QPDF& Document::Pdf() const
{
    if (!qpdf_)
        throw PdfError("No PDF document is open");
    return *qpdf_;
}

int32_t Document::GetFlags() const
{
    QPDF& pdf = Pdf();
    int32_t flags = 0;
    if (modified_)
        flags |= NeedsSave | IsModified;
    if (repaired_)
        flags |= WasRepaired;
    if (Guarded("Cannot read the linearization of " + path_, [&] { return pdf.isLinearized(); }))
        flags |= IsLinearized;
    return flags;
}

std::optional<std::string> Document::GetInfo(std::string_view key) const
{
    QPDF& pdf = Pdf();
    const std::string name = InfoKeyName(key);
    return Guarded("Cannot read the document information of " + path_, [&]() -> std::optional<std::string> {
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary())
            return std::nullopt;
        QPDFObjectHandle value = info.getKey(name);
        if (!value.isString())
            return std::nullopt;
        return value.getUTF8Value();
    });
}

void Document::SetInfo(std::string_view key, std::string_view value)
{
    QPDF& pdf = Pdf();
    const std::string name = InfoKeyName(key);
    Guarded("Cannot change the document information of " + path_, [&] {
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        info.replaceKey(name, QPDFObjectHandle::newUnicodeString(std::string(value)));
    });
    const auto same =
        std::find_if(changedInfo_.begin(), changedInfo_.end(), [&](const auto& e) { return e.first == key; });
    if (same != changedInfo_.end())
        same->second = std::string(value);
    else
        changedInfo_.emplace_back(std::string(key), std::string(value));
    modified_ = true;
}

int32_t Document::GetNumPages() const
{
    QPDF& pdf = Pdf();
    return Guarded("Cannot read the pages of " + path_,
                   [&] { return static_cast<int32_t>(QPDFPageDocumentHelper(pdf).getAllPages().size()); });
}

Page Document::AcquirePage(int32_t index) const
{
    QPDF& pdf = Pdf();
    return Guarded("Cannot read the pages of " + path_, [&] {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (index < 0 || static_cast<size_t>(index) >= pages.size())
            throw PdfError("The document " + path_ + " has no page " + std::to_string(index));
        QPDFPageObjectHelper& page = pages[static_cast<size_t>(index)];
        const std::optional<PageSize> size =
            ShownPageSize(BoxOf(page.getMediaBox()), BoxOf(page.getCropBox()), IsTurnedSideways(page));
        if (!size)
            throw PdfError("the page has no media box");
        return Page(*size);
    });
}

void Document::Save(std::string_view path)
{
    QPDF& pdf = Pdf();
    const std::string target(path);
    Guarded("Cannot save " + target, [&] {
        const std::vector<WrittenEntry> entries = MirrorInXmp(pdf, changedInfo_);
        platform::fs::ReplacementFile out(target);
        std::uint64_t written = 0;
        {
            const platform::fs::Descriptor fd(::open(out.TempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
            if (fd.Get() < 0)
                throw std::system_error(errno, std::generic_category(), "cannot open " + out.TempPath());
            DescriptorPipeline sink(fd.Get());
            QPDFWriter writer(pdf);
            writer.setOutputPipeline(&sink);
            writer.write();
            written = sink.Written();
        }
        out.Commit(written, [&](const std::string& temporary) { CheckReadsBack(temporary, entries); });
    });
    // The file is replaced: a Stop clicked now must not make the saved document look unsaved.
    Open(target, StopRule::Unstoppable);
}

void Document::Close()
{
    qpdf_.reset();
    path_.clear();
    repaired_ = false;
    modified_ = false;
    changedInfo_.clear();
}

} // namespace platform::pdf
