// A yes/no value: one byte, 0 or 1.
#pragma once

#include "model/values/PropertyValue.h"

#include <cstdint>

class BoolPropertyValue : public PropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::YesNo; }
    const void* GetRawValue() const override { return &flag; }
    // Stores 1 for any byte that is not 0.
    void SetRawValue(const void* raw) override;
    std::size_t GetTextLength() const override { return 2; }
    std::size_t GetSize() const override { return sizeof(*this); }
    // false < true; equal when both are set or both clear.
    bool IsLess(const PropertyValue& other) const override;
    bool IsGreater(const PropertyValue& other) const override;
    bool IsEqual(const PropertyValue& other) const override;

    bool Value() const { return flag != 0; }

protected:
    std::string FormatText() const override { return flag ? "1" : "0"; }

private:
    const BoolPropertyValue* Same(const PropertyValue& other) const;
    std::uint8_t flag = 0;
};
