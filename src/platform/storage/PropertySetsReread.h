// The re-reading of a compound document that a writer has just written into a temporary copy,
// before the copy replaces the user's file: every stream that is no property set must be
// byte-equal, and every property of the summary, document-summary and user-defined sets but the
// ones meant to change must read as before.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/storage/Guid.h"
#include "platform/storage/properties/PropSpec.h"

namespace platform::storage {

// A property the writer meant to change: by id, or by its dictionary name (user-defined
// properties, whose id a new name only gets when it is written).
struct IntendedChange {
    FMTID fmtid;
    PROPSPEC property;
};

// What differs between the original and the written file beyond the intended changes, as a text
// for the log; none when nothing else changed. A file that cannot be read back differs.
std::optional<std::string> UnintendedChange(std::string_view originalPath, std::string_view writtenPath,
                                            std::span<const IntendedChange> intended);

} // namespace platform::storage
