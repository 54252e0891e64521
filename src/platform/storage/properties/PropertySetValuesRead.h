// Reading a property-set stream for its values alone, as a file opened only for reading needs it:
// a large value of which no reading looks past the type and the length (a thumbnail, a clip) is
// left unread. What this gives must never be written back, since those bytes read as zeros.
#pragma once

#include <optional>
#include <string>

#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/properties/PropertySetStream.h"

namespace platform::storage {

// Reads the same values as PropertySetStream::Parse of the whole stream; none when the file has
// no such stream. Throws on damage.
std::optional<PropertySetStream> ReadPropertySetValues(CompoundFile& file, const std::u16string& name);

} // namespace platform::storage
