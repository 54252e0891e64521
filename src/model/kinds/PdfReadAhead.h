// The PDF information of a file read ahead of the walk on a helper thread: the same reading the
// walk's own thread makes through the shared document object, made straight on the document.
#pragma once

#include "platform/pdf/DocumentReading.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

// The information keys an inspection reads, in this order: the six texts of PDF_TITLE to
// PDF_PRODUCER, then the creation and the modification date.
std::span<const std::string_view> InspectedPdfInfoKeys();

// The file `name` of the folder whose descriptor is given, named `path`; nothing where `stopped`
// ended the read. The texts are as the document object hands them out.
std::optional<platform::pdf::DocumentReading> ReadPdfAhead(int folder, std::string_view name, std::string_view path,
                                                           const std::function<bool()>& stopped);
