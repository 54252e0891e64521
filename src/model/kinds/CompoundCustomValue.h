// A user-defined property value of a compound document in the catalogue's terms: its type and
// raw form as read, and the stored form an impose writes. A date with no time of day (as office
// suites keep a date field) names a calendar day, which it shows in every time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/storage/properties/PropVariant.h"
#include "platform/time/FileTime.h"

class AttributeDefinition;
class PropertyValue;

struct CompoundCustomValue {
    uint32_t type = PropertyType::None;
    TaggedNumber number{};
    std::string text;
    uint8_t flag = 0;
    platform::time::FileTime time{};

    const void* Raw() const;
};

// The texts of both string types; none for other types.
std::optional<std::string> CompoundText(const platform::storage::PROPVARIANT& value);

// None for an empty or null value; types without a catalogue form read as their type's name.
std::optional<CompoundCustomValue> CompoundCustomValueOf(const platform::storage::PROPVARIANT& value);

// The stored form of a held value by its definition's type; VT_EMPTY without a value.
platform::storage::PROPVARIANT CompoundStoredForm(const AttributeDefinition& definition, const PropertyValue* value);

// Whether the stored value reads as the held one, so that writing it would change nothing.
bool CompoundValueUnchanged(const AttributeDefinition& definition, const PropertyValue& held,
                            const platform::storage::PROPVARIANT& stored);
