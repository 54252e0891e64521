/*
 * Wraps the platform's UTF conversions and automation strings, turning a failed allocation into an
 * exception.
 */
#include "shared/base/WideText.h"

#include "platform/text/Utf.h"
#include "shared/log/Exception.h"

std::u16string MultiByte2WideChar(std::string_view text)
{
    return platform::text::Utf8ToUtf16(text);
}

std::string WideChar2MultiByte(std::u16string_view text)
{
    return platform::text::Utf16ToUtf8(text);
}

platform::com::Bstr AllocateBstr(std::u16string_view text)
{
    platform::com::Bstr bstr(text);
    // A null pointer throws for an empty text as well, so callers always get a real string.
    if (bstr.Get() == nullptr)
        throw Exception("Could not allocate string", ExceptionSeverity::Fatal, "Utility", __LINE__);
    return bstr;
}

int FreeBstr(platform::com::Bstr& text)
{
    text = platform::com::Bstr();
    return 0;
}
