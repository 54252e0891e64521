// What the files the import's rows are built from name but the rows never call: the PDF document
// (qpdf's headers need another C++ standard than the model's; the shell and the page renderer are
// the shared ones of tests/support/fuzz). Each one aborts, so rows that reach one are a finding.
#include "platform/pdf/Document.h"
#include "platform/pdf/SoundDocumentReading.h"

#include <cstdlib>

class QPDF {};

namespace platform::pdf {

Document::Document()
{
    // The fields the real reader keeps, named so that the stub compiles without a warning.
    (void)repaired_;
    (void)modified_;
    std::abort();
}
Document::~Document() = default;
void Document::Open(std::string_view)
{
    std::abort();
}
void Document::Open(std::string_view, StopRule)
{
    std::abort();
}
void Document::OpenAt(int, std::string_view, std::string_view, std::function<bool()>)
{
    std::abort();
}
int32_t Document::GetFlags() const
{
    std::abort();
}
std::optional<std::string> Document::GetInfo(std::string_view) const
{
    std::abort();
}
void Document::SetInfo(std::string_view, std::string_view)
{
    std::abort();
}
int32_t Document::GetNumPages() const
{
    std::abort();
}
Page Document::AcquirePage(int32_t) const
{
    std::abort();
}
void Document::Save(std::string_view)
{
    std::abort();
}
void Document::Close()
{
    std::abort();
}
QPDF& Document::Pdf() const
{
    std::abort();
}
std::shared_ptr<WatchedInputSource> Document::SourceAt(int, std::string_view, std::string_view, std::function<bool()>)
{
    std::abort();
}
void Document::OpenAt(std::string_view, const std::shared_ptr<WatchedInputSource>&)
{
    std::abort();
}
std::optional<DocumentReading> ReadSoundDocument(const std::shared_ptr<WatchedInputSource>&,
                                                 std::span<const std::string_view>)
{
    std::abort();
}

} // namespace platform::pdf
