/*
 * Trims by editing the caller's string in place and compares through views, so a comparison
 * allocates nothing. Every case-insensitive test comes down to the single-character ToUpperAscii,
 * which leaves bytes outside a to z as they are, so UTF-8 sequences pass unchanged.
 */
#include "shared/base/TextUtilities.h"

#include <algorithm>

std::string& TrimLeft(std::string& text)
{
    // A text of blanks alone gives npos, which min lowers to the size, so all of it is erased.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

std::string& TrimRight(std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string& Trim(std::string& text)
{
    return TrimLeft(TrimRight(text));
}

std::string& TrimAndCollapse(std::string& text)
{
    Trim(text);
    // Of each run of blanks unique keeps the first; other repeated letters fail the test and stay,
    // so "aa   b" becomes "aa b".
    const auto end = std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; });
    text.erase(end, text.end());
    return text;
}

std::string Trimmed(std::string_view text)
{
    std::string copy(text);
    return Trim(copy);
}

char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = ToUpperAscii(c);
    return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToUpperAscii(x) == ToUpperAscii(y); });
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part)
{
    // Searched in place: filters and searches ask this of every node of a tree.
    const auto sameLetter = [](char a, char b) { return ToUpperAscii(a) == ToUpperAscii(b); };
    // With both texts empty the search returns the end although the part counts as found; the
    // second test covers that.
    return std::search(text.begin(), text.end(), part.begin(), part.end(), sameLetter) != text.end() || part.empty();
}

bool StartsWithIgnoreCase(std::string_view prefix, std::string_view text)
{
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    return EqualsIgnoreCase(prefix, text.substr(0, prefix.size()));
}

bool EndsWithIgnoreCase(std::string_view suffix, std::string_view text)
{
    // Without the size test the subtraction below would wrap around and substr would throw.
    if (suffix.empty() || text.size() < suffix.size())
        return false;
    return EqualsIgnoreCase(suffix, text.substr(text.size() - suffix.size()));
}

std::string DuplicateString(std::string_view text)
{
    return std::string(text);
}
