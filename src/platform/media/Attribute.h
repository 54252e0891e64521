// One header attribute of a media file as the metadata editor hands it out: its name, its language
// and its raw typed value. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/media/Guid.h"

namespace platform::media {

// The stored types, numbered as media headers number them.
enum class AttributeType : uint16_t { Dword = 0, String = 1, Binary = 2, Bool = 3, Qword = 4, Word = 5, Guid = 6 };

// The alternatives are in the order of AttributeType, so a value's index is its type.
using AttributeValue = std::variant<uint32_t, std::string, std::vector<uint8_t>, bool, uint64_t, uint16_t, Guid>;

inline AttributeType TypeOf(const AttributeValue& value)
{
    return static_cast<AttributeType>(value.index());
}

struct Attribute {
    std::string name;
    uint16_t language = 0;
    AttributeValue value;
    // Facts the file's header gives (Duration, Bitrate...) cannot be changed.
    bool readOnly = false;

    AttributeType Type() const { return TypeOf(value); }
};

} // namespace platform::media
