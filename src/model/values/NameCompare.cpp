/*
 * Orders names byte by byte with ASCII letters folded; the first difference decides, and a name
 * that is the start of a longer one comes before it.
 */
#include "model/values/NameCompare.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace {

int Folded(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and sort before
    // the letters.
    return static_cast<unsigned char>(platform::text::ToLowerAscii(c));
}

} // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = Folded(a[i]) - Folded(b[i]);
        if (difference != 0)
            return difference;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
