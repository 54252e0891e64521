#include "platform/pdf/DocumentReading.h"

#include <memory>

#include "platform/pdf/Document.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/SoundDocumentReading.h"

namespace platform::pdf {

namespace {

std::optional<DocumentReading> ReadWithQpdf(std::string_view path, const std::shared_ptr<WatchedInputSource>& source,
                                            std::span<const std::string_view> keys,
                                            const std::function<bool()>& stopped)
{
    DocumentReading reading;
    Document document;
    try {
        document.OpenAt(path, source);
        document.GetFlags();
    } catch (const PdfError&) {
        if (stopped())
            return std::nullopt;
        return reading;
    }
    reading.opened = true;
    // Each part on its own, as each is its own call of the document object's.
    const auto part = [&](auto&& read) {
        try {
            read();
        } catch (const PdfError&) {
        }
    };
    reading.info.resize(keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at)
        part([&] { reading.info[at] = document.GetInfo(keys[at]); });
    part([&] { reading.pages = document.GetNumPages(); });
    part([&] {
        const PageSize size = document.AcquirePage(0).GetSize();
        reading.firstPage = PagePoints{PointsOf(size.x), PointsOf(size.y)};
    });
    // A part given up for the stop is not known to be absent.
    if (stopped())
        return std::nullopt;
    return reading;
}

std::optional<DocumentReading> Read(int folder, std::string_view name, std::string_view path,
                                    std::span<const std::string_view> keys, const std::function<bool()>& stopped,
                                    bool light)
{
    std::shared_ptr<WatchedInputSource> source;
    try {
        source = Document::SourceAt(folder, name, path, stopped);
    } catch (const PdfError&) {
        if (stopped())
            return std::nullopt;
        return DocumentReading{};
    }
    if (light) {
        try {
            // Most files are read here at a fraction of qpdf's cost; the rest go to qpdf below,
            // which finds the blocks read so far in memory.
            if (std::optional<DocumentReading> reading = ReadSoundDocument(source, keys)) {
                if (stopped())
                    return std::nullopt;
                return reading;
            }
        } catch (const PdfError&) {
            // Only a Stop refuses a read here: no budget is set yet.
            return std::nullopt;
        }
    }
    return ReadWithQpdf(path, source, keys, stopped);
}

} // namespace

std::optional<DocumentReading> ReadDocumentAt(int folder, std::string_view name, std::string_view path,
                                              std::span<const std::string_view> keys,
                                              const std::function<bool()>& stopped)
{
    return Read(folder, name, path, keys, stopped, true);
}

std::optional<DocumentReading> ReadDocumentThroughQpdfAt(int folder, std::string_view name, std::string_view path,
                                                         std::span<const std::string_view> keys,
                                                         const std::function<bool()>& stopped)
{
    return Read(folder, name, path, keys, stopped, false);
}

} // namespace platform::pdf
