// One stored property value of a section: the type, two bytes of padding and the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/storage/properties/PropVariant.h"

namespace platform::storage {

// Reads the value by the type stored with it. The extent runs to the next value of the section, so
// a value whose data would pass it is refused with STG_E_DOCFILECORRUPT (thrown). Types this layer
// does not decode come back with their type only.
PROPVARIANT DecodePropertyValue(std::span<const std::uint8_t> extent, std::uint16_t codePage);
// Whether DecodePropertyValue takes the extent, found without decoding it.
bool PropertyValueFits(std::span<const std::uint8_t> extent);

// The stored form, padded to four bytes; none when the type cannot be stored by this layer or
// an 8-bit text has no form in the code page.
std::optional<std::vector<std::uint8_t>> EncodePropertyValue(const PROPVARIANT& value, std::uint16_t codePage);

// Whether EncodePropertyValue takes values of this type at all.
bool IsWritableType(VARTYPE type);

} // namespace platform::storage
