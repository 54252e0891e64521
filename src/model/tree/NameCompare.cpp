/*
 * Orders two names byte by byte, with only the ASCII letters A to Z folded to lower case.
 */
#include "model/tree/NameCompare.h"

#include <algorithm>

namespace {

int Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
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
    // When the common part is equal the shorter name comes first: "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
