/*
 * Implements a text value on top of a shared block of characters. Text reads and copies take a
 * joined text piece by piece, while raw access and comparisons ask for contiguous characters and
 * may have it laid out. A new raw value replaces the block instead of changing it, so other
 * holders keep the old characters.
 */
#include "model/values/TextPropertyValue.h"

#include "shared/base/TextUtilities.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace {

// _stricmp: byte-wise on lower-cased letters.
int CompareIgnoreCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after the ASCII letters instead of
        // turning negative.
        const auto x = static_cast<unsigned char>(platform::text::ToLowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(platform::text::ToLowerAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal beginnings the shorter text comes first: "abc" against "ABCD" gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

std::string TextPropertyValue::GetText(bool trim) const
{
    if (text.IsNull())
        return " ";
    // A copy needs no laid-out joined text.
    return trim ? Trimmed(text.Copy()) : text.Copy();
}

char* TextPropertyValue::GetText(std::span<char> buffer, std::size_t& length, bool trim) const
{
    return CopyOut(GetText(trim), buffer, length);
}

const void* TextPropertyValue::GetRawValue() const
{
    // The pointer belongs to the shared block and lasts only while some text holds it.
    return text.Data();
}

void TextPropertyValue::SetRawValue(const void* raw)
{
    // The new block is made before the old one goes: `raw` may be this value's own text.
    text = raw == nullptr ? SharedText() : SharedText(std::string_view(static_cast<const char*>(raw)));
}

std::size_t TextPropertyValue::GetTextLength() const
{
    return text.Size() + 1;
}

std::size_t TextPropertyValue::GetSize() const
{
    // Counts the characters in full even when other values share their block.
    return sizeof(*this) + (text.IsNull() ? 0 : text.Size() + 1);
}

int TextPropertyValue::Compare(const PropertyValue& other, bool& comparable) const
{
    const TextPropertyValue* o = AsTextValue(&other);
    // Tells a result of 0 for equal texts from the 0 returned for another type.
    comparable = o != nullptr;
    if (!o)
        return 0;
    return CompareIgnoreCase(text.View(), o->text.View());
}

bool TextPropertyValue::IsLess(const PropertyValue& other) const
{
    bool comparable = false;
    const int c = Compare(other, comparable);
    return comparable && c < 0;
}

bool TextPropertyValue::IsGreater(const PropertyValue& other) const
{
    bool comparable = false;
    const int c = Compare(other, comparable);
    return comparable && c > 0;
}

bool TextPropertyValue::IsEqual(const PropertyValue& other) const
{
    bool comparable = false;
    const int c = Compare(other, comparable);
    return comparable && c == 0;
}
