// A text value, or null when it was never given one.
#pragma once

#include "model/values/PropertyValue.h"
#include "model/values/SharedText.h"

#include <string>

class TextPropertyValue : public PropertyValue {
public:
    std::uint32_t GetType() const override { return PropertyType::Text; }
    // A null text gives " "; `trim` removes the blanks at both ends of a copy. No "Invalid buffer"
    // check, but nothing is ever written beyond the given length.
    char* GetText(std::span<char> buffer, std::size_t& length, bool trim = false) const override;
    std::string GetText(bool trim = false) const override;
    // The text itself (null for a null text).
    const void* GetRawValue() const override;
    // Reads a zero-terminated text; null makes the value null.
    void SetRawValue(const void* raw) override;
    // Text length + 1; 1 for null.
    std::size_t GetTextLength() const override;
    std::size_t GetSize() const override;
    // Case-insensitive, as the runtime's _stricmp (letters folded to lower case); null counts as "".
    bool IsLess(const PropertyValue& other) const override;
    bool IsGreater(const PropertyValue& other) const override;
    bool IsEqual(const PropertyValue& other) const override;

    // The characters, which a copy of the value shares.
    const SharedText& Value() const { return text; }
    void SetValue(SharedText value) { text = std::move(value); }

protected:
    std::string FormatText() const override { return {}; }

private:
    int Compare(const PropertyValue& other, bool& comparable) const;
    SharedText text;
};

// The value as a text value, or null when it holds another type: only a text value answers the
// Text type code.
inline const TextPropertyValue* AsTextValue(const PropertyValue* value)
{
    return value && value->GetType() == PropertyType::Text ? static_cast<const TextPropertyValue*>(value) : nullptr;
}
