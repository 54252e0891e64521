/*
 * Builds each BSTR inside a malloc block that starts with a four-byte length, and hands out the
 * address just behind it. Freeing and measuring therefore step back by the prefix, and work only
 * on pointers made here. "abc" takes 4 + 6 + 2 = 12 bytes and stores the length 6.
 */
#include "platform/com/Bstr.h"

#include "platform/text/Utf.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::com {

namespace {

// The byte length is kept in front of the text, as automation strings carry it.
constexpr size_t PrefixSize = sizeof(uint32_t);

unsigned char* BlockOf(BSTR text)
{
    return reinterpret_cast<unsigned char*>(text) - PrefixSize;
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length)
{
    // The largest length let through, 2147483644, needs 4294967294 bytes with prefix and
    // terminator, which still fits 32 bits.
    if (length > (std::numeric_limits<uint32_t>::max() - PrefixSize) / sizeof(OLECHAR) - 1)
        return nullptr;
    const size_t bytes = size_t{length} * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(PrefixSize + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const auto byteLength = static_cast<uint32_t>(bytes);
    std::memcpy(block + PrefixSize - sizeof byteLength, &byteLength, sizeof byteLength);
    auto* out = reinterpret_cast<BSTR>(block + PrefixSize);
    // A null source gives a zeroed text of the asked length, for the caller to fill.
    if (text)
        std::memcpy(out, text, bytes);
    else
        std::memset(out, 0, bytes);
    out[length] = u'\0';
    return out;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    return SysAllocString(std::u16string_view(text));
}

BSTR SysAllocString(std::u16string_view text)
{
    // Checked before the cast, which would otherwise cut a size of 2^32 + 3 down to 3.
    if (text.size() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(BlockOf(text));
}

uint32_t SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t byteLength = 0;
    std::memcpy(&byteLength, BlockOf(text) + PrefixSize - sizeof byteLength, sizeof byteLength);
    return byteLength / static_cast<uint32_t>(sizeof(OLECHAR));
}

std::u16string_view BstrView(BSTR text)
{
    // The stored length sets the end of the view, so null characters inside the text are kept.
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

std::string BstrToUtf8(BSTR text)
{
    return platform::text::Utf16ToUtf8(BstrView(text));
}

BSTR Utf8ToBstr(std::string_view text)
{
    return SysAllocString(platform::text::Utf8ToUtf16(text));
}

} // namespace platform::com
