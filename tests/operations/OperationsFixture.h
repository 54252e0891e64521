// The operations tests' catalogue and attribute objects: the default catalogue plus a few test
// attributes of the types it lacks, and objects that hold exactly the ids they are given.
#pragma once

#include "model/ModelTestSupport.h"
#include "model/attributes/AttributeDefinition.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/time/FileTime.h"

#include <string>

namespace optest {

inline constexpr int32_t DoubleId = 900;
inline constexpr int32_t LongId = 901;
inline constexpr int32_t NumberId = 902;
inline constexpr int32_t ULongId = 903;
inline constexpr int32_t NoneId = 904;
inline constexpr int32_t TimeId = FILE_MODIFY_TIME;
inline constexpr int32_t DateId = FILE_MODIFY_DATE;

inline void AddDefinition(AttributeTemplate& catalogue, int32_t id, const char* name, uint32_t type)
{
    AttributeDefinitionFields fields;
    fields.Id = id;
    fields.Key = name;
    fields.Category = 2;
    fields.ValueType = type;
    fields.DisplayName = name;
    catalogue.Add(OwnedPtr<AttributeDefinition>(new AttributeDefinition(fields)));
}

inline CountedRef<AttributeTemplate> TestCatalogue()
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    AddDefinition(*catalogue, DoubleId, "Test Double", PropertyType::Double);
    AddDefinition(*catalogue, LongId, "Test Long", PropertyType::Long);
    AddDefinition(*catalogue, NumberId, "Test Number", PropertyType::Number);
    AddDefinition(*catalogue, ULongId, "Test ULong", PropertyType::ULong);
    AddDefinition(*catalogue, NoneId, "Test None", PropertyType::None);
    return catalogue;
}

inline bool StoreDouble(FATFile& file, int32_t id, double value)
{
    return file.SetAttribute(id, &value, false);
}

inline bool StoreNumber(FATFile& file, int32_t id, TaggedNumber value)
{
    return file.SetAttribute(id, &value, false);
}

// A time of day as the list shows it (the test runs in UTC).
inline bool StoreTime(FATFile& file, int32_t id, uint16_t hour, uint16_t minute, uint16_t second)
{
    const auto time = platform::time::SystemTimeToFileTime({2000, 1, 0, 1, hour, minute, second, 0});
    return file.SetAttribute(id, &*time, false);
}

inline bool StoreDate(FATFile& file, int32_t id, const std::string& text)
{
    return file.SetPropertyFromText(id, text);
}

} // namespace optest
