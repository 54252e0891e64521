// Date and time values: one UTC instant each, kept so that dates compare by local day and times
// by local time of day.
#pragma once

#include "model/values/PropertyValue.h"
#include "platform/time/FileTime.h"

class FileTimePropertyValue : public PropertyValue {
public:
    const void* GetRawValue() const override { return &instant; }
    std::size_t GetSize() const override { return sizeof(*this); }
    bool IsLess(const PropertyValue& other) const override;
    bool IsGreater(const PropertyValue& other) const override;
    bool IsEqual(const PropertyValue& other) const override;

    platform::time::FileTime Value() const { return instant; }

protected:
    // The local fields of the stored instant (UTC fields when it has no local time).
    platform::time::SystemTime LocalFields() const;
    const FileTimePropertyValue* Same(const PropertyValue& other) const;

    platform::time::FileTime instant;
};

// Stored as the UTC instant of local midnight of its day; written "YYYY/MM/DD".
class DatePropertyValue : public FileTimePropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::Date; }
    void SetRawValue(const void* raw) override;
    std::size_t GetTextLength() const override { return 11; }

protected:
    std::string FormatText() const override;
};

// Stored as its local time of day on 1 January 2000; written "HH:MM:SS".
class TimePropertyValue : public FileTimePropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::Time; }
    void SetRawValue(const void* raw) override;
    std::size_t GetTextLength() const override { return 9; }

protected:
    std::string FormatText() const override;
};
