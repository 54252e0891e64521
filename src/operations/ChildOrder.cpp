#include "operations/ChildOrder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t WordBytes = sizeof(uint64_t);
constexpr std::size_t PrefixBytes = 2 * WordBytes;

// The C locale's case folding of one byte.
char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

OrderedChildren::OrderedChildren(std::size_t expected)
{
    children_.reserve(expected);
    keys_.reserve(expected);
}

void OrderedChildren::Add(OwnedTree child, int32_t kind, std::string_view name)
{
    const std::size_t offset = names_.size();
    std::array<uint64_t, 2> prefix{};
    names_.append(name);
    for (std::size_t i = 0; i < name.size(); ++i) {
        char& folded = names_[offset + i];
        folded = Folded(folded);
        if (i < PrefixBytes)
            prefix[i / WordBytes] |= static_cast<uint64_t>(static_cast<unsigned char>(folded))
                                     << (8 * (WordBytes - 1 - i % WordBytes));
    }
    children_.push_back(std::move(child));
    keys_.push_back({prefix, offset, name.size(), children_.size() - 1, kind});
}

void OrderedChildren::Add(OwnedTree child)
{
    const int32_t kind = child->GetKind();
    const std::string_view name = child->GetName();
    Add(std::move(child), kind, name);
}

// Higher kind first, then the folded names byte by byte with the shorter of two equal beginnings
// first, then the order given: a stable sort on what CompareIgnoringCase compares.
bool OrderedChildren::GoesFirst(const Key& a, const Key& b) const
{
    if (a.Kind != b.Kind)
        return a.Kind > b.Kind;
    if (a.Prefix != b.Prefix)
        return a.Prefix < b.Prefix;
    const std::size_t common = std::min(a.Length, b.Length);
    if (common > PrefixBytes) {
        const int order =
            std::memcmp(names_.data() + a.Offset + PrefixBytes, names_.data() + b.Offset + PrefixBytes, common - PrefixBytes);
        if (order != 0)
            return order < 0;
    }
    if (a.Length != b.Length)
        return a.Length < b.Length;
    return a.Position < b.Position;
}

void OrderedChildren::LinkUnder(TreeNode& container)
{
    if (container.GetFirstChild() != nullptr) {
        for (OwnedTree& child : children_)
            container.AddChild(child.Release());
    } else {
        std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) { return GoesFirst(a, b); });
        TreeNode* previous = nullptr;
        for (const Key& key : keys_) {
            TreeNode* child = children_[key.Position].Release();
            child->SetParent(&container);
            child->SetPrevious(previous);
            child->SetNext(nullptr);
            if (previous != nullptr)
                previous->SetNext(child);
            else
                container.SetFirstChild(child);
            previous = child;
        }
        if (previous != nullptr)
            container.SetLastChild(previous);
    }
    children_.clear();
    keys_.clear();
    names_.clear();
}

void LinkChildrenInOrder(TreeNode& container, std::vector<OwnedTree>& children)
{
    OrderedChildren ordered(children.size());
    for (OwnedTree& child : children)
        ordered.Add(std::move(child));
    children.clear();
    ordered.LinkUnder(container);
}
