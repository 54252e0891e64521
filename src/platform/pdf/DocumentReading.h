// What an inspection reads of a PDF file, read in one go off the windows' thread so that the
// thread building the result only stores it: each part is what the document object's call for it
// answers, and absent where that call fails.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {

// A page's width and height in whole points, as the automation's page size gives them.
struct PagePoints {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PagePoints&) const = default;
};

struct DocumentReading {
    bool opened = false; // the file opened as a PDF and answered its flags; nothing else is read otherwise
    std::vector<std::optional<std::string>> info; // the text of each key asked, in the order asked
    std::optional<std::int32_t> pages;
    std::optional<PagePoints> firstPage;
    bool operator==(const DocumentReading&) const = default;
};

// Reads the file `name` of the folder whose descriptor is given (AT_FDCWD: `path` itself), the
// information texts of `keys` among the rest (a file sound in every point read without qpdf's
// parse of whole object streams, any other by qpdf). Nothing where `stopped`, asked at every read, ended
// the read: what the file holds is then not known.
std::optional<DocumentReading> ReadDocumentAt(int folder, std::string_view name, std::string_view path,
                                              std::span<const std::string_view> keys,
                                              const std::function<bool()>& stopped);

// The same read by qpdf alone, which ReadDocumentAt leaves all but sound files to: what both give
// must be the same.
std::optional<DocumentReading> ReadDocumentThroughQpdfAt(int folder, std::string_view name, std::string_view path,
                                                         std::span<const std::string_view> keys,
                                                         const std::function<bool()>& stopped);

} // namespace platform::pdf
