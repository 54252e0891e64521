// Small helpers of the model tests: a counted template and values stored by type.
#pragma once

#include <cstdint>
#include <string>

#include "model/AttributeTemplate.h"
#include "model/FATFile.h"
#include "shared/RefCounted.h"

inline CountedRef<AttributeTemplate> NewTemplate()
{
    return CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
}

inline bool StoreText(FATFile& file, int32_t id, const std::string& text)
{
    return file.SetAttribute(id, text.c_str(), false);
}

inline bool StoreInt(FATFile& file, int32_t id, int32_t value) { return file.SetAttribute(id, &value, false); }

inline bool StoreInt64(FATFile& file, int32_t id, int64_t value) { return file.SetAttribute(id, &value, false); }

inline bool StoreYesNo(FATFile& file, int32_t id, bool value)
{
    const uint8_t byte = value ? 1 : 0;
    return file.SetAttribute(id, &byte, false);
}

template <class T>
T RawOf(const FATFile& file, int32_t id)
{
    return *static_cast<const T*>(file.GetValue(id)->GetRawValue());
}
