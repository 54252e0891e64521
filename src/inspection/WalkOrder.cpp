#include "inspection/WalkOrder.h"

#include "model/values/NameCompare.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

using platform::fs::AttributeDirectory;
using platform::fs::AttributeSymbolicLink;
using platform::fs::FindRecord;
using platform::text::ToLowerAscii;

bool IsWalkedFolder(const FindRecord& entry)
{
    return (entry.attributes & AttributeDirectory) != 0 && (entry.attributes & AttributeSymbolicLink) == 0;
}

bool IsSkippedFolderName(std::string_view name)
{
    return name.starts_with('.');
}

namespace {

bool TakenBefore(bool folder, std::string_view name, bool otherFolder, std::string_view other)
{
    if (folder != otherFolder)
        return !folder;
    return CompareIgnoringCase(name, other) > 0;
}

} // namespace

void OrderForInsertion(std::vector<FindRecord>& listing)
{
    std::stable_sort(listing.begin(), listing.end(), [](const FindRecord& a, const FindRecord& b) {
        return TakenBefore(IsWalkedFolder(a), a.name, IsWalkedFolder(b), b.name);
    });
}

namespace {

// An entry with its index and the first bytes of its name folded into numbers that compare as
// CompareIgnoringCase compares those bytes (a name holds no zero byte, so the padding sorts a
// shorter name first): most comparisons look no further, and none reaches out of the sorted span.
struct Placed {
    static constexpr std::size_t KeyBytes = 16;

    Placed(const ListedEntry& listed, std::uint32_t at) : name(listed.name), index(at), folder(listed.folder)
    {
        for (std::size_t i = 0; i < KeyBytes; ++i) {
            const std::uint64_t byte = i < name.size() ? static_cast<unsigned char>(ToLowerAscii(name[i])) : 0;
            key[i / 8] |= byte << (8 * (7 - i % 8));
        }
    }

    bool TakenBefore(const Placed& other) const
    {
        if (folder != other.folder)
            return !folder;
        if (key[0] != other.key[0])
            return key[0] > other.key[0];
        if (key[1] != other.key[1])
            return key[1] > other.key[1];
        // Equal keys: the same name, or names that go on alike.
        return name.size() > KeyBytes && CompareIgnoringCase(name, other.name) > 0;
    }

    std::string_view name;
    std::uint64_t key[2] = {0, 0};
    std::uint32_t index;
    bool folder;
};

} // namespace

std::vector<std::uint32_t> InsertionOrder(std::span<const ListedEntry> entries)
{
    std::vector<Placed> placed;
    placed.reserve(entries.size());
    for (std::uint32_t at = 0; at < entries.size(); ++at)
        placed.emplace_back(entries[at], at);
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.TakenBefore(b); });
    std::vector<std::uint32_t> order;
    order.reserve(placed.size());
    for (const Placed& at : placed)
        order.push_back(at.index);
    return order;
}
