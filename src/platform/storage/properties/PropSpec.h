// How a property is named in the property-set calls: by id or by its dictionary name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/storage/properties/PropVariant.h"

namespace platform::storage {

using PROPID = std::uint32_t;

inline constexpr PROPID PID_DICTIONARY = 0;
inline constexpr PROPID PID_CODEPAGE = 1;
inline constexpr PROPID PID_FIRST_USABLE = 2;
// Ids from here on are reserved for the format's own special properties (locale, behaviour...).
inline constexpr PROPID PID_FIRST_RESERVED = 0x80000000;

struct PROPSPEC {
    static PROPSPEC ById(PROPID id) { return {id, std::nullopt}; }
    static PROPSPEC ByName(std::u16string name) { return {0, std::move(name)}; }

    PROPID propid = 0;
    // When present the property is named by this dictionary name and propid is not used.
    std::optional<std::u16string> name;
};

// One entry that IEnumSTATPROPSTG yields.
struct STATPROPSTG {
    std::optional<std::u16string> lpwstrName; // absent for a property without a dictionary name
    PROPID propid = 0;
    VARTYPE vt = VT_EMPTY;
};

} // namespace platform::storage
