/*
 * Collects new children, each with a sort key made when it is added, and links them under a
 * container in order. The child, its key and its folded name go into separate stores; the key
 * finds the other two by position and offset, so sorting moves keys only. Several holders are
 * merged through a heap. A container that already has children takes the new ones through AddChild
 * instead. The holders are empty afterwards.
 */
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
    children_.push_back(std::move(child));
    AddKey(kind, name);
}

// The child must already be the last in children_, as its index becomes the key's position.
// Folding the name once here spares every comparison from doing it.
void OrderedChildren::AddKey(int32_t kind, std::string_view name)
{
    const std::size_t offset = names_.size();
    std::array<uint64_t, 2> prefix{};
    names_.append(name);
    for (std::size_t i = 0; i < name.size(); ++i) {
        char& folded = names_[offset + i];
        // Folds the copy in names_, leaving the caller's text as it is.
        folded = Folded(folded);
        // The first byte goes into the highest bits, so comparing the words as numbers orders them
        // as comparing bytes would. "Ab" gives 0x6162000000000000, below the 0x6162630000000000 of
        // "abc". The cast to unsigned char keeps bytes above 127 from spilling sign bits over
        // their neighbours.
        if (i < PrefixBytes)
            prefix[i / WordBytes] |= static_cast<uint64_t>(static_cast<unsigned char>(folded))
                                     << (8 * (WordBytes - 1 - i % WordBytes));
    }
    keys_.push_back({prefix, static_cast<uint32_t>(offset), static_cast<uint32_t>(name.size()),
                     static_cast<uint32_t>(children_.size() - 1), kind});
    sorted_ = false;
}

void OrderedChildren::Add(OwnedTree child)
{
    // Kind and name are read before the move, which leaves `child` without its node.
    const int32_t kind = child->GetKind();
    const std::string_view name = child->GetName();
    Add(std::move(child), kind, name);
}

// Higher kind first, then the folded names byte by byte with the shorter of two equal beginnings
// first: what CompareIgnoringCase compares.
int OrderedChildren::CompareNames(const OrderedChildren& x, const Key& a, const OrderedChildren& y, const Key& b)
{
    if (a.Kind != b.Kind)
        return a.Kind > b.Kind ? -1 : 1;
    if (a.Prefix != b.Prefix)
        return a.Prefix < b.Prefix ? -1 : 1;
    const std::size_t common = std::min(a.Length, b.Length);
    // Equal prefixes settle the first 16 bytes, so only the rest is compared: for names of 20 and
    // 30 bytes, the four bytes from 16 to 19.
    if (common > PrefixBytes) {
        const int order = std::memcmp(x.names_.data() + a.Offset + PrefixBytes, y.names_.data() + b.Offset + PrefixBytes,
                                      common - PrefixBytes);
        if (order != 0)
            return order;
    }
    if (a.Length != b.Length)
        return a.Length < b.Length ? -1 : 1;
    return 0;
}

// Then the order given: a stable sort.
bool OrderedChildren::GoesFirst(const Key& a, const Key& b) const
{
    const int order = CompareNames(*this, a, *this, b);
    // std::sort may reorder equal elements; positions differ within a holder, so no two of its
    // keys tie.
    return order != 0 ? order < 0 : a.Position < b.Position;
}

void OrderedChildren::Sort()
{
    if (!sorted_)
        std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) { return GoesFirst(a, b); });
    sorted_ = true;
}

void OrderedChildren::LinkAfter(TreeNode& container, TreeNode*& previous, const Key& key)
{
    // Release leaves an empty owner in children_, so clearing the vector later does not delete the
    // linked node. The container's last child is set only once, after the whole merge.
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

void OrderedChildren::LinkUnder(TreeNode& container)
{
    LinkUnder(container, std::span<OrderedChildren>(this, 1));
}

void OrderedChildren::LinkUnder(TreeNode& container, std::span<OrderedChildren> parts)
{
    if (container.GetFirstChild() != nullptr) {
        for (OrderedChildren& part : parts) {
            for (OwnedTree& child : part.children_)
                container.AddChild(child.Release());
        }
    } else {
        // Each part in order, then the parts merged: of the parts' heads, the one that goes
        // first, the earlier part's among equal names, is linked next.
        std::vector<std::size_t> heads(parts.size(), 0);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i].Sort();
            if (!parts[i].keys_.empty())
                open.push_back(i);
        }
        // The standard heap puts the greatest element on top, so "less" here means "linked later".
        // On a tie the higher part index counts as later.
        const auto after = [&](std::size_t x, std::size_t y) { // the heap's top goes first
            const int order = CompareNames(parts[x], parts[x].keys_[heads[x]], parts[y], parts[y].keys_[heads[y]]);
            return order != 0 ? order > 0 : x > y;
        };
        std::make_heap(open.begin(), open.end(), after);
        TreeNode* previous = nullptr;
        while (!open.empty()) {
            // pop_heap moves the chosen part to the back, outside the heap, so its head can
            // advance without upsetting the heap's order. It is pushed again while it has keys
            // left. Parts {a, c} and {b} link a, then b, then c.
            std::pop_heap(open.begin(), open.end(), after);
            const std::size_t i = open.back();
            parts[i].LinkAfter(container, previous, parts[i].keys_[heads[i]]);
            if (++heads[i] < parts[i].keys_.size())
                std::push_heap(open.begin(), open.end(), after);
            else
                open.pop_back();
        }
        if (previous != nullptr)
            container.SetLastChild(previous);
    }
    // The children now belong to the container on either path; keys and names go too, so that
    // positions and offsets start from zero when the holder is filled again.
    for (OrderedChildren& part : parts) {
        part.children_.clear();
        part.keys_.clear();
        part.names_.clear();
        part.sorted_ = false;
    }
}

void LinkChildrenInOrder(TreeNode& container, std::vector<OwnedTree>& children)
{
    OrderedChildren ordered(children.size());
    for (OwnedTree& child : children)
        ordered.Add(std::move(child));
    children.clear();
    ordered.LinkUnder(container);
}
