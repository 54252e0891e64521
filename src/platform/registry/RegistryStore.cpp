/*
 * Keeps a registry in memory as a map from key path to a map of values, read from text in one go
 * and written back whole. Methods that take a key pass it through NormalizeKey first, so stored
 * paths share one separator style and prefix searches can rely on it; letter case is left to
 * NoCaseLess. Load gives the file's text to Parse, which stores each value through SetValue.
 * Serialize is the way back, and Save writes its text to a temporary file that then takes the
 * target's place.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace platform::registry {

namespace {

using text::EqualsIgnoreAsciiCase;
using text::ToLowerAscii;

// Keys are written with single backslashes and no separator at either end.
std::string NormalizeKey(std::string_view key)
{
    std::string out;
    for (char c : key) {
        if (c == '/')
            c = '\\';
        // A separator that would come first or follow another is dropped, so "/A//B" becomes
        // "A\B".
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

std::string_view ValueName(std::string_view name)
{
    return name.empty() ? DefaultValueName : name;
}

// Values may hold any text; backslash, CR and LF are escaped so that one value stays one line.
std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Both characters are consumed together, so the stored text C:\\new gives C:\new and no
        // line break. An unknown escape yields its second character.
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

void WriteAll(const std::string& path, std::string_view text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::system_error(errno, std::generic_category(), "Cannot create " + path);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fflush hands the buffer to the system before fsync sends it to disk; in the other order the
    // buffered bytes would miss the sync. Save renames only after both.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::remove(path.c_str());
        throw std::system_error(error, std::generic_category(), "Cannot write " + path);
    }
}

} // namespace

// Both maps use this order, so "Run" and "RUN" are one entry. The prefix searches compare with
// EqualsIgnoreAsciiCase, and case must be folded the same way here or matching keys would no
// longer be neighbours.
bool NoCaseLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return ToLowerAscii(x) < ToLowerAscii(y); });
}

RegistryStore RegistryStore::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

RegistryStore RegistryStore::Parse(std::string_view text)
{
    RegistryStore store;
    std::string key;
    bool inKey = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // A CR inside a value is stored as an escape, so the one removed here belongs to a CRLF
        // line end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            key = NormalizeKey(line.substr(1, line.size() - 2));
            // A header such as [] names no key, and the lines below it are skipped until the next
            // usable header.
            inKey = !key.empty();
            if (inKey)
                store.keys_[key];
            continue;
        }
        // The first = divides the line, so a=b=c sets a to b=c.
        const size_t equals = line.find('=');
        if (!inKey || equals == std::string_view::npos || equals == 0)
            continue;
        store.SetValue(key, line.substr(0, equals), Unescape(line.substr(equals + 1)));
    }
    return store;
}

std::optional<std::string> RegistryStore::GetValue(std::string_view key, std::string_view name) const
{
    const auto found = keys_.find(NormalizeKey(key));
    if (found == keys_.end())
        return std::nullopt;
    const auto value = found->second.find(ValueName(name));
    if (value == found->second.end())
        return std::nullopt;
    return value->second;
}

bool RegistryStore::HasKey(std::string_view key) const
{
    const std::string wanted = NormalizeKey(key);
    if (keys_.count(wanted))
        return true;
    // A key exists when one of its subkeys does.
    const std::string prefix = wanted + '\\';
    // If A has subkeys, the first entry not less than "A\" is one of them, so a single comparison
    // settles it.
    const auto next = keys_.lower_bound(prefix);
    return next != keys_.end() && EqualsIgnoreAsciiCase(std::string_view(next->first).substr(0, prefix.size()), prefix);
}

std::vector<std::string> RegistryStore::SubKeyNames(std::string_view key) const
{
    const std::string parent = NormalizeKey(key);
    // An empty key means the root, where the empty prefix matches every entry.
    const std::string prefix = parent.empty() ? std::string() : parent + '\\';
    std::vector<std::string> names;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end(); ++it) {
        const std::string_view full = it->first;
        if (!EqualsIgnoreAsciiCase(full.substr(0, prefix.size()), prefix))
            break;
        const std::string_view rest = full.substr(prefix.size());
        // For parent A the entry A\B\C leaves B\C and gives B, which is listed even without an
        // entry of its own.
        const std::string_view child = rest.substr(0, rest.find('\\'));
        if (!child.empty() && (names.empty() || !EqualsIgnoreAsciiCase(names.back(), child)))
            names.emplace_back(child);
    }
    return names;
}

void RegistryStore::SetValue(std::string_view key, std::string_view name, std::string_view value)
{
    const std::string normalized = NormalizeKey(key);
    if (normalized.empty())
        return;
    Values& values = keys_[normalized];
    // The value is replaced but the name keeps its first spelling, as the key does above. When a
    // file repeats a name, the last line wins.
    values.insert_or_assign(std::string(ValueName(name)), std::string(value));
}

void RegistryStore::DeleteKey(std::string_view key)
{
    const std::string wanted = NormalizeKey(key);
    const std::string prefix = wanted + '\\';
    // The prefix ends in a backslash, so deleting A\B takes A\B\C along but leaves A\BC.
    std::erase_if(keys_, [&](const auto& entry) {
        const std::string_view full = entry.first;
        return EqualsIgnoreAsciiCase(full, wanted) || EqualsIgnoreAsciiCase(full.substr(0, prefix.size()), prefix);
    });
}

std::string RegistryStore::Serialize() const
{
    std::string out = "; Quiddex registry file, written by qdx-regsvr.\n";
    for (const auto& [key, values] : keys_) {
        out += '[' + key + "]\n";
        for (const auto& [name, value] : values)
            out += name + '=' + Escape(value) + '\n';
    }
    return out;
}

void RegistryStore::Save(const std::string& path) const
{
    // The process id keeps two processes that save at once out of each other's temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    WriteAll(temporary, Serialize());
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "Cannot replace " + path);
    }
}

} // namespace platform::registry
