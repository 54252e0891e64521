// List values: DateList holds any number of dates, DateRange exactly two. Lists never compare
// (less, greater and equal are all false).
#pragma once

#include "model/values/FileTimePropertyValues.h"
#include "model/values/PropertyValue.h"

#include <array>
#include <vector>

class ListPropertyValue : public PropertyValue {
public:
    std::size_t GetSize() const override { return 0; }
    bool IsLess(const PropertyValue&) const override { return false; }
    bool IsGreater(const PropertyValue&) const override { return false; }
    bool IsEqual(const PropertyValue&) const override { return false; }

protected:
    std::vector<OwnedPtr<PropertyValue>> elements;
};

// Raw form for SetRawValue: a null-terminated array of pointers to FileTime. Written as each
// date's text followed by "; ".
class DateListPropertyValue : public ListPropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::DateList; }
    void SetRawValue(const void* raw) override;
    std::size_t Count() const { return elements.size(); }

protected:
    std::string FormatText() const override;
};

// Raw form: two FileTimes, the first date then the second.
class DateRangePropertyValue : public DateListPropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::DateRange; }
    // A copy of both dates (zero instants before any were set), valid until the next call.
    const void* GetRawValue() const override;
    void SetRawValue(const void* raw) override;

private:
    static constexpr std::size_t firstIndex = 0;
    static constexpr std::size_t secondIndex = 1;
    mutable std::array<platform::time::FileTime, 2> rawCopy{};
};
