#include "platform/pdf/DocumentReading.h"

#include "platform/pdf/Document.h"
#include "platform/pdf/PdfError.h"

namespace platform::pdf {

std::optional<DocumentReading> ReadDocumentAt(int folder, std::string_view name, std::string_view path,
                                              std::span<const std::string_view> keys,
                                              const std::function<bool()>& stopped)
{
    DocumentReading reading;
    Document document;
    try {
        document.OpenAt(folder, name, path, stopped);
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

} // namespace platform::pdf
