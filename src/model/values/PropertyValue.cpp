/*
 * Creates, copies, converts and writes attribute values without the caller knowing their classes.
 * The type code drives it: Create picks the class for a code, and IsConvertible picks the parser
 * and wraps its result as a RawValue, whose pointer has the form that SetRawValue of the same type
 * reads. Copy joins Create with the raw form of the source, except for text. Both GetText forms
 * rest on the subclass's FormatText, and the buffer form passes through CopyOut.
 */
#include "model/values/PropertyValue.h"

#include "model/values/BoolPropertyValue.h"
#include "model/values/FileTimePropertyValues.h"
#include "model/values/ListPropertyValues.h"
#include "model/values/NumberPropertyValues.h"
#include "model/values/PropertyParsers.h"
#include "model/values/TextPropertyValue.h"
#include "model/values/ValuePool.h"
#include "shared/log/Exception.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void* PropertyValue::operator new(std::size_t size)
{
    return AllocateValueMemory(size);
}

// The pool is told the block's size again here. Deleting through a base pointer passes the size of
// the real class only because of a virtual destructor.
void PropertyValue::operator delete(void* memory, std::size_t size) noexcept
{
    FreeValueMemory(memory, size);
}

const void* RawValue::Pointer() const
{
    // Text is handed out as its null-terminated characters, any other content as the address of
    // the stored value. Either pointer lasts only as long as this RawValue is alive and unchanged.
    if (const auto* text = std::get_if<std::string>(&content))
        return text->c_str();
    return std::visit([](const auto& v) -> const void* { return &v; }, content);
}

OwnedPtr<PropertyValue> PropertyValue::Create(std::uint32_t type)
{
    // Three known codes give null, so callers have to test the result. The codes are single bits,
    // but a combination such as Date with Time matches no case and throws.
    switch (type) {
    case PropertyType::None:
    case PropertyType::List:
    case PropertyType::DateList: return nullptr;
    case PropertyType::Int: return MakeOwned<PropertyValue, IntPropertyValue>();
    case PropertyType::Long: return MakeOwned<PropertyValue, LongPropertyValue>();
    case PropertyType::ULong: return MakeOwned<PropertyValue, ULongPropertyValue>();
    case PropertyType::Int64: return MakeOwned<PropertyValue, Int64PropertyValue>();
    case PropertyType::Double: return MakeOwned<PropertyValue, DoublePropertyValue>();
    case PropertyType::Number: return MakeOwned<PropertyValue, NumberPropertyValue>();
    case PropertyType::Text: return MakeOwned<PropertyValue, TextPropertyValue>();
    case PropertyType::YesNo: return MakeOwned<PropertyValue, BoolPropertyValue>();
    case PropertyType::Date: return MakeOwned<PropertyValue, DatePropertyValue>();
    case PropertyType::Time: return MakeOwned<PropertyValue, TimePropertyValue>();
    case PropertyType::DateRange: return MakeOwned<PropertyValue, DateRangePropertyValue>();
    default: throw Exception("Unhandled Property Type", ExceptionSeverity::Fatal, "PropertyValue", 67);
    }
}

OwnedPtr<PropertyValue> PropertyValue::Copy(const PropertyValue* source)
{
    if (source == nullptr)
        return nullptr;
    OwnedPtr<PropertyValue> copy = Create(source->GetType());
    // The source may have a type that Create makes no object for: a DateList, for one, copies to
    // null.
    if (!copy)
        return copy;
    // A text copy shares the characters: blocks never change.
    const TextPropertyValue* text = AsTextValue(source);
    // The cast relies on Create having made a TextPropertyValue for the source's code; the two
    // must stay in step.
    if (text)
        static_cast<TextPropertyValue&>(*copy).SetValue(text->Value());
    else
        copy->SetRawValue(source->GetRawValue());
    return copy;
}

std::optional<RawValue> PropertyValue::IsConvertible(std::uint32_t type, std::string_view text)
{
    // Each parser returns the very type its value class stores, for example a 32-bit signed number
    // for Int and Long or one byte for YesNo. Changing a parser's result type would make
    // SetRawValue misread the pointer.
    const auto wrap = [](const auto& parsed) -> std::optional<RawValue> {
        if (!parsed)
            return std::nullopt;
        return RawValue(*parsed);
    };
    switch (type) {
    case PropertyType::None: return std::nullopt;
    case PropertyType::Int:
    case PropertyType::Long: return wrap(ParseLongText(text));
    case PropertyType::ULong: return wrap(ParseULongText(text));
    case PropertyType::Int64: return wrap(ParseInt64Text(text));
    case PropertyType::Double: return wrap(ParseDoubleText(text));
    case PropertyType::Number: return wrap(ParseNumberText(text));
    // Text is never refused; one of blanks alone is still a value, the empty text.
    case PropertyType::Text: return RawValue(Trimmed(text));
    case PropertyType::YesNo: return wrap(ParseYesNoText(text));
    case PropertyType::Date:
    case PropertyType::Time: return wrap(ParseDateText(text));
    default:
        // No catalogue row has such a type: reaching here is a programming error.
        throw std::logic_error("PropertyValue::IsConvertible::Unhandled Property Type");
    }
}

char* PropertyValue::GetText(std::span<char> buffer, std::size_t& length, bool) const
{
    // The caller sets length to the room it has before the call; less than one character and the
    // null is an error, not a short copy.
    if (buffer.data() == nullptr || length < 2 || buffer.size() < 2)
        throw Exception("Invalid buffer", ExceptionSeverity::Fatal, "PropertyValue", 137);
    return CopyOut(FormatText(), buffer, length);
}

std::string PropertyValue::GetText(bool) const
{
    return FormatText();
}

std::size_t PropertyValue::GetTextLength() const
{
    // The null is counted, so the result can size a buffer directly. Overrides have to count it as
    // well: a date gives 11 for its ten characters.
    return FormatText().size() + 1;
}

char* PropertyValue::CopyOut(std::string_view text, std::span<char> buffer, std::size_t& length)
{
    // Never beyond the buffer, whatever length the caller claims.
    const std::size_t room = std::min(length, buffer.size());
    // Strictly less, to leave a place for the null: ten characters need room for eleven. On this
    // path length keeps the caller's value.
    if (text.size() < room) {
        std::memcpy(buffer.data(), text.data(), text.size());
        buffer[text.size()] = '\0';
        return buffer.data();
    }
    if (room > 0) {
        // A text that does not fit is cut, and null is returned with the needed size in length.
        // "12345" with room 4 leaves "123" in the buffer and sets length to 6, enough for a second
        // try.
        std::memcpy(buffer.data(), text.data(), room - 1);
        buffer[room - 1] = '\0';
    }
    length = text.size() + 1;
    return nullptr;
}
