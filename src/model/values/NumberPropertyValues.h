// The number values: Int, Long, ULong, Int64, Double (one number each) and Number (a TaggedNumber).
#pragma once

#include "model/values/PropertyValue.h"

#include <cstdint>
#include <type_traits>

// One number of type T, compared numerically.
template <typename T, std::uint32_t Code>
class ScalarPropertyValue : public PropertyValue {
public:
    // Code is what tells apart two classes over the same T: Int and Long both hold 32 signed bits,
    // yet their codes differ and they never compare as equal.
    std::uint32_t GetType() const override { return Code; }
    const void* GetRawValue() const override { return &value; }
    // Null stores zero. Otherwise raw must point to a T, as nothing here can check it; a pointer
    // to a narrower number would be read past its end.
    void SetRawValue(const void* raw) override { value = raw ? *static_cast<const T*>(raw) : T{}; }
    std::size_t GetSize() const override { return sizeof(*this); }
    // A whole number's decimal text is counted, not formatted.
    std::size_t GetTextLength() const override
    {
        if constexpr (std::is_integral_v<T>) {
            // Starts at 1 for the terminating null, as the base class counts it, and at 2 when
            // there is a minus sign as well.
            std::size_t length = value < 0 ? 2 : 1;
            auto rest = value;
            // The body runs before the test so that 0 still counts one digit and gives 2. For -120
            // the count goes from 2 to 5: four characters and the null. Dividing the negative
            // number as it is avoids negating the lowest value, which has no positive counterpart
            // in T.
            do {
                ++length;
                rest /= 10;
            } while (rest != 0);
            return length;
        } else {
            // The length of a double's shortest text is not known before it is formatted, so the
            // base class formats it and counts.
            return PropertyValue::GetTextLength();
        }
    }
    bool IsLess(const PropertyValue& other) const override
    {
        // A null from Same makes the answer false here, as in the other two comparisons, so "not
        // less" does not imply "greater or equal" across types.
        const auto* o = Same(other);
        return o && value < o->value;
    }
    bool IsGreater(const PropertyValue& other) const override
    {
        const auto* o = Same(other);
        return o && value > o->value;
    }
    bool IsEqual(const PropertyValue& other) const override
    {
        const auto* o = Same(other);
        return o && value == o->value;
    }

    T Value() const { return value; }

protected:
    // The code is compared first, which spares the dynamic_cast for values of other types.
    static const ScalarPropertyValue* Same(const PropertyValue& other)
    {
        return other.GetType() == Code ? dynamic_cast<const ScalarPropertyValue*>(&other) : nullptr;
    }

    T value{};
};

class IntPropertyValue : public ScalarPropertyValue<std::int32_t, PropertyType::Int> {
protected:
    std::string FormatText() const override;
};

class LongPropertyValue : public ScalarPropertyValue<std::int32_t, PropertyType::Long> {
protected:
    std::string FormatText() const override;
};

class ULongPropertyValue : public ScalarPropertyValue<std::uint32_t, PropertyType::ULong> {
protected:
    std::string FormatText() const override;
};

class Int64PropertyValue : public ScalarPropertyValue<std::int64_t, PropertyType::Int64> {
protected:
    std::string FormatText() const override;
};

class DoublePropertyValue : public ScalarPropertyValue<double, PropertyType::Double> {
protected:
    std::string FormatText() const override; // the shortest text that reads back the same
};

class NumberPropertyValue : public PropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::Number; }
    // The raw form is the whole TaggedNumber, kind included, which is also what SetRawValue
    // expects; a pointer to a bare number will not do.
    const void* GetRawValue() const override { return &number; }
    // A kind above 3 stores kind 0 with value 0.
    void SetRawValue(const void* raw) override;
    std::size_t GetSize() const override { return sizeof(*this); }
    // Both sides widened by their kinds, then compared numerically.
    bool IsLess(const PropertyValue& other) const override;
    bool IsGreater(const PropertyValue& other) const override;
    bool IsEqual(const PropertyValue& other) const override;

    // The reference is to the member itself, so a later SetRawValue changes what it shows.
    const TaggedNumber& Value() const { return number; }

protected:
    std::string FormatText() const override;

private:
    const NumberPropertyValue* Same(const PropertyValue& other) const;
    TaggedNumber number;
};
