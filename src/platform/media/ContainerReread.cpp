/*
 * Rereads a rewritten file and compares it with the original, so that a save which disturbs an
 * attribute nobody edited can be reported. Both files go through Read, and the attributes are then
 * matched by name and by position among those of the same name. The result is a message about the
 * first difference found, or nothing when the comparison finds none.
 */
#include <map>
#include <set>

#include "platform/media/Container.h"
#include "platform/media/MediaError.h"

namespace platform::media::detail {

namespace {

// The n-th entry of that name among the attributes the file stores (facts are not counted).
const Entry* NthNamed(const std::vector<Entry>& entries, const std::string& name, size_t n)
{
    // n counts down on matching entries only, since the tests before it short-circuit; n = 1 skips
    // the first match and returns the second.
    for (const Entry& e : entries)
        if (!e.attribute.readOnly && e.attribute.name == name && n-- == 0)
            return &e;
    return nullptr;
}

} // namespace

std::optional<std::string> Container::UnintendedChange(const std::string& original, const std::string& written,
                                                       const std::vector<Entry>& entries) const
{
    // An edit exempts its whole name: with one of two "Author" values changed, neither is
    // compared.
    std::set<std::string> changed;
    for (const Entry& e : entries)
        if (e.changed)
            changed.insert(e.attribute.name);
    std::vector<Entry> before;
    std::vector<Entry> after;
    try {
        before = Read(original);
    } catch (const MediaError&) {
        return "the original file cannot be read again";
    }
    try {
        after = Read(written);
    } catch (const MediaError& error) {
        return std::string("the written file does not read back: ") + error.what();
    }
    // Counts how many entries of each name have been compared so far, which is also the index of
    // the next one to look for in the written file.
    std::map<std::string, size_t> seen;
    for (const Entry& e : before) {
        if (e.attribute.readOnly || changed.count(e.attribute.name))
            continue;
        const Entry* now = NthNamed(after, e.attribute.name, seen[e.attribute.name]++);
        if (!now || now->attribute.value != e.attribute.value || now->attribute.language != e.attribute.language)
            return "the attribute " + e.attribute.name + " would not keep its value";
    }
    // Two "Author" entries before were matched as 0 and 1, so finding a number 2 now means the
    // file gained one.
    for (const auto& [name, count] : seen)
        if (NthNamed(after, name, count))
            return "the attribute " + name + " would be repeated";
    return std::nullopt;
}

} // namespace platform::media::detail
