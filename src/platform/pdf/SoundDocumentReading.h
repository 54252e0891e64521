// What ReadDocumentAt gives of a PDF, read without qpdf for a file that is sound in every point
// the reading touches: its cross-reference sections, the catalog, every node and page of the page
// tree, the first page's boxes and the information dictionary, each where its table says and of
// the form the format gives it. Where anything is in doubt (a repair qpdf would make, a warning it
// would give, encryption, a form this reading does not know) it gives nothing, and qpdf reads the
// file as it would have.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/pdf/DocumentReading.h"

class InputSource;

namespace platform::pdf {

class WatchedInputSource;

// Reads through `source` only; a PdfError of the source (a Stop, the read budget) goes on to the
// caller.
std::optional<DocumentReading> ReadSoundDocument(const std::shared_ptr<InputSource>& source,
                                                 std::span<const std::string_view> keys);
std::optional<DocumentReading> ReadSoundDocument(const std::shared_ptr<WatchedInputSource>& source,
                                                 std::span<const std::string_view> keys);

} // namespace platform::pdf
