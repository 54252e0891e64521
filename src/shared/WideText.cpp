/*
 * Passes text conversions to the platform layer and makes and releases automation strings.
 */
#include "shared/WideText.h"

#include "platform/text/Utf.h"

std::u16string MultiByte2WideChar(std::string_view text)
{
    return platform::text::Utf8ToUtf16(text);
}

std::string WideChar2MultiByte(std::u16string_view text)
{
    return platform::text::Utf16ToUtf8(text);
}

AutomationString AllocateBstr(std::u16string_view text)
{
    return AutomationString(text);
}

int FreeBstr(AutomationString& text)
{
    // Swapping with an empty temporary gives up the storage, which clear() could keep.
    AutomationString().swap(text);
    return 0;
}
