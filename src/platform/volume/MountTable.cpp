/*
 * Reads the kernel's mount list and finds the mount that holds a path. The text is cut into lines,
 * each line into blank-separated words, and the words are unescaped into an entry; a line that
 * doesn't fit the layout is dropped. A search resolves the path first, then reads the table
 * afresh, so it sees mounts made since the last call, and picks the deepest mount point containing
 * the path.
 */
#include "platform/volume/MountTable.h"

#include "platform/volume/SystemFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::volume {
namespace {

// mountinfo writes blank, TAB, line feed and backslash inside a field as \040, \011, \012, \134.
std::string Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size();
        // The first digit stops at 3 so that the value fits a byte (\377 is 255). For \040 the sum
        // is 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (octal && field[i + 1] >= '0' && field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7'
            && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The words are views into `line` and must not outlive its text. Runs of blanks yield no empty
// words.
std::vector<std::string_view> SplitBlanks(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

bool ParseDevice(std::string_view text, MountEntry& entry)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    // stoul throws on text without a number or out of its range; the line is then refused like any
    // other malformed one.
    try {
        entry.major = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(0, colon))));
        entry.minor = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(colon + 1))));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Line layout: id parent major:minor root mount-point options [optional fields...] - type source super-options
std::optional<MountEntry> ParseLine(std::string_view line)
{
    const std::vector<std::string_view> words = SplitBlanks(line);
    // The number of optional fields varies, so the separator is searched for, starting after the
    // six fixed words; a mount point named "-" is thus not taken for it. In "25 1 8:1 / / rw
    // shared:1 - ext4 /dev/sda1 rw" it is word 7, the type word 8 and the source word 9.
    std::size_t dash = 6;
    while (dash < words.size() && words[dash] != "-")
        ++dash;
    // Also refuses a line without a separator, where `dash` has run to the end.
    if (words.size() < 6 || dash + 2 >= words.size())
        return std::nullopt;
    MountEntry entry;
    if (!ParseDevice(words[2], entry))
        return std::nullopt;
    // Unescaping has to follow the splitting, or a decoded blank in a mount point would cut the
    // field in two.
    entry.mountPoint = Unescape(words[4]);
    entry.options = Unescape(words[5]);
    entry.fileSystem = Unescape(words[dash + 1]);
    entry.source = Unescape(words[dash + 2]);
    return entry;
}

bool Contains(std::string_view mountPoint, std::string_view path)
{
    if (mountPoint == "/")
        return true;
    // The prefix must end at a path boundary: "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab". The
    // root is handled above because its own slash is already the boundary.
    return path.starts_with(mountPoint) && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        if (std::optional<MountEntry> entry = ParseLine(text.substr(pos, end - pos)))
            entries.push_back(std::move(*entry));
        pos = end + 1;
    }
    return entries;
}

std::optional<std::vector<MountEntry>> ReadMountTable()
{
    std::ifstream in(CurrentSystemFiles().mountInfo, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // Copies the stream to its end without asking for a size, as files in /proc report a size of
    // 0.
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

std::optional<MountEntry> FindMount(std::string_view path)
{
    std::error_code ec;
    // With links resolved, a link is attributed to the mount of its target, and the result can be
    // compared with the absolute mount points.
    const std::string canonical = std::filesystem::canonical(std::filesystem::path(path), ec).string();
    if (ec)
        return std::nullopt;
    const std::optional<std::vector<MountEntry>> table = ReadMountTable();
    if (!table)
        return std::nullopt;
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : *table) {
        if (Contains(entry.mountPoint, canonical) && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    if (!best)
        return std::nullopt;
    // `best` points into the local table, so the entry is returned as a copy.
    return *best;
}

bool HasOption(std::string_view options, std::string_view word)
{
    std::size_t pos = 0;
    while (pos <= options.size()) {
        std::size_t end = options.find(',', pos);
        if (end == std::string_view::npos)
            end = options.size();
        // Compares whole words, so "ro" is not found in "rw,errors=remount-ro".
        if (options.substr(pos, end - pos) == word)
            return true;
        pos = end + 1;
    }
    return false;
}

} // namespace platform::volume
