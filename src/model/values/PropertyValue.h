// A typed attribute value: created empty by type code, filled from and read as a raw form,
// written as text, measured, compared with a value of its own type, copied, and parsed from text.
#pragma once

#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/time/FileTime.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// An owned raw form, as the parsers give it: SetRawValue reads what Pointer() points to
// (a Text's raw form is the text itself).
class RawValue {
public:
    using Content = std::variant<std::int32_t, std::uint32_t, std::int64_t, double, TaggedNumber, std::string,
                                 std::uint8_t, platform::time::FileTime>;

    explicit RawValue(Content content) : content(std::move(content)) {}
    const void* Pointer() const;
    const Content& Get() const { return content; }

private:
    Content content;
};

class PropertyValue : public Base {
public:
    // An empty value of the type: numbers 0, Number kind 0 value 0, Text null, YesNo false, Date and
    // Time the zero instant, DateRange without dates. None, List and DateList give null; any other
    // code throws Exception "Unhandled Property Type".
    static OwnedPtr<PropertyValue> Create(std::uint32_t type);

    // A new value of the source's type holding the source's content; null for null, List and DateList.
    static OwnedPtr<PropertyValue> Copy(const PropertyValue* source);

    // The raw form of the value the text stands for in the type, or nothing when the text is not
    // acceptable (see the parsers).
    static std::optional<RawValue> IsConvertible(std::uint32_t type, std::string_view text);

    virtual std::uint32_t GetType() const = 0;

    // Values are many and small: their memory comes from the value pool (ValuePool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    // The value as text into the caller's buffer of `length` characters (at most the span's size).
    // When the text fits with its terminator the buffer is returned and `length` stays. Otherwise the
    // first length - 1 characters are copied, the buffer ends at its last position, `length` is set
    // to the size needed (text + 1) and null is returned. Values other than Text throw Exception
    // "Invalid buffer" for a buffer below two characters; `trim` only matters for Text.
    virtual char* GetText(std::span<char> buffer, std::size_t& length, bool trim = false) const;

    // The whole text (Text: " " for a null text; trimmed on request).
    virtual std::string GetText(bool trim = false) const;

    virtual const void* GetRawValue() const = 0;
    virtual void SetRawValue(const void* raw) = 0;

    // The length of the text plus one.
    virtual std::size_t GetTextLength() const;

    // The memory the value occupies.
    virtual std::size_t GetSize() const = 0;

    // Comparisons with a value of the same type; a value of another type compares false.
    virtual bool IsLess(const PropertyValue& other) const = 0;
    virtual bool IsGreater(const PropertyValue& other) const = 0;
    virtual bool IsEqual(const PropertyValue& other) const = 0;

protected:
    // The text of the value, as GetText gives it.
    virtual std::string FormatText() const = 0;

    // Copies `text` into the buffer under the truncation rule above.
    static char* CopyOut(std::string_view text, std::span<char> buffer, std::size_t& length);
};
