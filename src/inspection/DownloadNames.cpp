/*
 * Turns text from a mail into file names and moves files onto them. SafeFileName builds on
 * CleanMailName, then handles special names and length; MoveWithoutReplacing tries the names
 * NumberedName gives until the file system accepts one. Limits are in bytes, but cuts fall only
 * where a UTF-8 character starts.
 */
#include "inspection/DownloadNames.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/text/AsciiCase.h"
#include "platform/text/Utf.h"

namespace {

constexpr std::size_t MaxNameBytes = 255;
constexpr int MaxNumbered = 999;

bool IsForbidden(char c)
{
    return std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
}

// Only the part before the first dot counts, so "con.tar.gz" matches. "COM10" does not, as its
// stem has five characters.
bool IsDeviceName(std::string_view name)
{
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    for (std::string_view device : plain)
        if (platform::text::EqualsIgnoreAsciiCase(stem, device))
            return true;
    return stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9'
        && (platform::text::EqualsIgnoreAsciiCase(stem.substr(0, 3), "COM")
            || platform::text::EqualsIgnoreAsciiCase(stem.substr(0, 3), "LPT"));
}

// The extension with its dot, when the name has one that is not the whole name.
std::string_view ExtensionOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

// The longest start of the text within `bytes`, never cutting a character.
std::string_view WithinBytes(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    // text[at] is the first byte left out. If it continues a character, that character began
    // earlier and must go whole: "aé" has 3 bytes, and a limit of 2 gives "a".
    size_t at = bytes;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return text.substr(0, at);
}

// Keeps the extension whole when the name must be cut; a long extension is cut too.
std::string CutToBytes(std::string_view name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return std::string(name);
    // A 300-byte name ending in ".pdf" keeps 251 bytes of stem and the 4 of the extension. At a
    // limit of 255, an extension above 127 bytes is cut as part of the stem.
    std::string_view extension = ExtensionOf(name);
    if (extension.size() > bytes / 2)
        extension = {};
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    return std::string(WithinBytes(stem, bytes - extension.size())) + std::string(extension);
}

} // namespace

std::string CleanMailName(std::string_view name)
{
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = name.find_last_not_of(" \t");
    std::string out(name.substr(first, last - first + 1));
    for (char& c : out)
        if (IsForbidden(c))
            c = '_';
    return out;
}

std::string SafeFileName(std::string_view name)
{
    // Must come before the cleaning, which turns separators into "_": "a/b.txt" gives "b.txt", not
    // "a_b.txt".
    const size_t slash = name.find_last_of("/\\");
    std::string out = CleanMailName(slash == std::string_view::npos ? name : name.substr(slash + 1));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    if (out.empty() || out == "." || out == "..")
        out = "_";
    // Done before the cut, so that the added "_" counts towards the limit.
    if (IsDeviceName(out))
        out = "_" + out;
    return CutToBytes(out, MaxNameBytes);
}

std::string FirstCharactersOf(std::string_view text, std::size_t count)
{
    return std::string(platform::text::FirstCharacters(text, count));
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string NumberedName(std::string_view name, int number)
{
    if (number <= 1)
        return std::string(name);
    const std::string_view extension = ExtensionOf(name);
    const std::string suffix = " (" + std::to_string(number) + ")";
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    // The stem gives way to the number: for a 255-byte name ending in ".pdf" and number 2 it is
    // cut to 247 bytes, leaving 4 for " (2)" and 4 for the extension.
    return CutToBytes(std::string(WithinBytes(stem, MaxNameBytes - suffix.size() - extension.size())) + suffix
                          + std::string(extension),
                      MaxNameBytes);
}

// The folder must end with its separator, as the name is appended directly.
std::optional<std::string> MoveWithoutReplacing(const std::string& source, const std::string& folder,
                                                std::string_view name)
{
    for (int number = 1; number <= MaxNumbered; ++number) {
        const std::string target = folder + NumberedName(name, number);
        // A hard link never replaces what is there, a link planted at the name included.
        if (::link(source.c_str(), target.c_str()) == 0) {
            ::unlink(source.c_str());
            return target;
        }
        // Only a taken name is worth another number. Other errors, such as a target on another
        // file system, end the attempt with the source still in place.
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}
