#include "operations/grouping/ChildOrder.h"

#include "model/tree/WalkPieces.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

constexpr std::size_t WordBytes = sizeof(uint64_t);
constexpr std::size_t PrefixBytes = 2 * WordBytes;
// Below this, starting threads costs more than linking on one.
constexpr std::size_t ChildrenWorthThreads = 16 * 1024;
// How far ahead in its part a child is fetched while merging, and its source's attributes.
constexpr std::size_t NodesAhead = 8;
constexpr std::size_t AttributesAhead = 4;

using platform::text::ToLowerAscii;

} // namespace

OrderedChildren::OrderedChildren(std::size_t expected)
{
    children_.reserve(expected);
    keys_.reserve(expected);
}

void OrderedChildren::Reserve(std::size_t children)
{
    children_.reserve(children);
    sources_.reserve(children);
    keys_.reserve(children);
}

void OrderedChildren::Add(OwnedTree child, int32_t kind, std::string_view name)
{
    children_.push_back(std::move(child));
    if (!sources_.empty())
        sources_.push_back(nullptr);
    AddKey(kind, name);
}

void OrderedChildren::AddClone(const TreeNode& source, int32_t kind, std::string_view name)
{
    if (sources_.empty())
        sources_.resize(children_.size(), nullptr);
    children_.emplace_back();
    sources_.push_back(&source);
    AddKey(kind, name);
}

TreeNode* OrderedChildren::ChildAt(std::size_t position)
{
    OwnedTree& child = children_[position];
    if (!child)
        child = OwnedTree(sources_[position]->Clone(false).Release());
    return child.Get();
}

void OrderedChildren::Prefetch(std::size_t position, bool attributes) const
{
    const TreeNode* node = children_[position] ? children_[position].Get() : sources_[position];
    if (!attributes)
        __builtin_prefetch(node);
    else if (!children_[position])
        __builtin_prefetch(node->GetAttributes(), 1); // the clone takes a reference
}

void OrderedChildren::Unlink(std::span<OrderedChildren> parts)
{
    for (OrderedChildren& part : parts) {
        for (OwnedTree& child : part.children_) {
            if (child) {
                child->SetParent(nullptr);
                child->SetNext(nullptr);
                child->SetPrevious(nullptr);
            }
        }
    }
}

void OrderedChildren::AddKey(int32_t kind, std::string_view name)
{
    std::array<uint64_t, 2> prefix{};
    const std::size_t head = std::min(name.size(), PrefixBytes);
    for (std::size_t i = 0; i < head; ++i)
        prefix[i / WordBytes] |= static_cast<uint64_t>(static_cast<unsigned char>(ToLowerAscii(name[i])))
            << (8 * (WordBytes - 1 - i % WordBytes));
    // Only what lies beyond the prefix is kept apart: most names fit in it.
    const std::size_t offset = names_.size();
    for (const char c : name.substr(head))
        names_.push_back(ToLowerAscii(c));
    keys_.push_back({prefix, static_cast<uint32_t>(offset), static_cast<uint32_t>(name.size()),
                     static_cast<uint32_t>(children_.size() - 1), kind});
    sorted_ = false;
}

void OrderedChildren::Add(OwnedTree child)
{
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
    // Word by word: comparing the arrays whole calls memcmp.
    if (a.Prefix[0] != b.Prefix[0])
        return a.Prefix[0] < b.Prefix[0] ? -1 : 1;
    if (a.Prefix[1] != b.Prefix[1])
        return a.Prefix[1] < b.Prefix[1] ? -1 : 1;
    const std::size_t common = std::min(a.Length, b.Length);
    if (common > PrefixBytes) {
        const int order = std::memcmp(x.names_.data() + a.Offset, y.names_.data() + b.Offset, common - PrefixBytes);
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
    return order != 0 ? order < 0 : a.Position < b.Position;
}

void OrderedChildren::Sort()
{
    if (!sorted_)
        std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) { return GoesFirst(a, b); });
    sorted_ = true;
}

void OrderedChildren::LinkUnder(TreeNode& container, std::size_t threads)
{
    LinkUnder(container, std::span<OrderedChildren>(this, 1), threads);
}

// Where each part's children of one name range begin: the ranges split the merged order at the
// names of splitter keys, all children of one name falling in one range, so each range merges
// and links apart from the others.
struct OrderedChildren::Ranges {
    std::vector<std::vector<std::size_t>> Starts; // [range][part], one row more at the end
};

OrderedChildren::Ranges OrderedChildren::CutRanges(std::span<OrderedChildren> parts, std::size_t wanted)
{
    std::size_t largest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].Sort();
        if (parts[i].keys_.size() > parts[largest].keys_.size())
            largest = i;
    }
    const OrderedChildren& model = parts[largest];
    Ranges ranges;
    ranges.Starts.assign(wanted + 1, std::vector<std::size_t>(parts.size(), 0));
    for (std::size_t i = 0; i < parts.size(); ++i)
        ranges.Starts[wanted][i] = parts[i].keys_.size();
    for (std::size_t range = 1; range < wanted; ++range) {
        const Key& splitter = model.keys_[model.keys_.size() * range / wanted];
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::vector<Key>& keys = parts[i].keys_;
            const auto before = [&](const Key& key, const Key& split) {
                return CompareNames(parts[i], key, model, split) < 0;
            };
            ranges.Starts[range][i] =
                static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), splitter, before) - keys.begin());
        }
    }
    return ranges;
}

// Of the parts' heads, the one that goes first, the earlier part's among equal names, comes next;
// each child is linked to its neighbours within the range. Only the keys and the range's own
// children are touched.
std::pair<TreeNode*, TreeNode*> OrderedChildren::MergeRange(std::span<OrderedChildren> parts, const Ranges& ranges,
                                                            std::size_t range, TreeNode& container)
{
    std::vector<std::size_t> heads = ranges.Starts[range];
    const std::vector<std::size_t>& ends = ranges.Starts[range + 1];
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (heads[i] < ends[i])
            open.push_back(i);
    const auto after = [&](std::size_t x, std::size_t y) { // the heap's top goes first
        const int order = CompareNames(parts[x], parts[x].keys_[heads[x]], parts[y], parts[y].keys_[heads[y]]);
        return order != 0 ? order > 0 : x > y;
    };
    // Each part's next children are fetched ahead, and their sources' attribute objects once the
    // sources are at hand: equal names come from one part in long runs, other names from the
    // parts in turn.
    const auto fetch = [&](std::size_t i, std::size_t ahead, bool attributes) {
        if (heads[i] + ahead < ends[i])
            parts[i].Prefetch(parts[i].keys_[heads[i] + ahead].Position, attributes);
    };
    const auto fetchHead = [&](std::size_t i) {
        fetch(i, NodesAhead, false);
        fetch(i, AttributesAhead, true);
    };
    for (const std::size_t i : open) {
        for (std::size_t ahead = 0; ahead < NodesAhead; ++ahead)
            fetch(i, ahead, false);
        for (std::size_t ahead = 0; ahead < AttributesAhead; ++ahead)
            fetch(i, ahead, true);
    }
    std::make_heap(open.begin(), open.end(), after);
    TreeNode* first = nullptr;
    TreeNode* previous = nullptr;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), after);
        const std::size_t i = open.back();
        // The part goes on giving while its head still goes before every other part's: equal
        // names come from one part in long runs.
        while (true) {
            TreeNode* child = parts[i].ChildAt(parts[i].keys_[heads[i]].Position);
            child->SetParent(&container);
            child->SetPrevious(previous);
            child->SetNext(nullptr);
            if (previous != nullptr)
                previous->SetNext(child);
            else
                first = child;
            previous = child;
            if (++heads[i] == ends[i]) {
                open.pop_back();
                break;
            }
            fetchHead(i);
            if (open.size() > 1 && after(i, open.front())) {
                std::push_heap(open.begin(), open.end(), after);
                break;
            }
        }
    }
    return {first, previous};
}

// The ranges go to several threads when there are many children: most of the time goes to
// reaching nodes that other threads made. Then the ranges are joined.
void OrderedChildren::MergeAndLink(TreeNode& container, std::span<OrderedChildren> parts, std::size_t threads)
{
    std::size_t total = 0;
    for (const OrderedChildren& part : parts)
        total += part.keys_.size();
    if (total == 0)
        return;
    const std::size_t wanted = total >= ChildrenWorthThreads && threads > 1 ? threads : 1;
    const Ranges ranges = CutRanges(parts, wanted);
    std::vector<std::pair<TreeNode*, TreeNode*>> linked(wanted, {nullptr, nullptr});
    const auto merge = [&](std::size_t range) { linked[range] = MergeRange(parts, ranges, range, container); };
    try {
        if (wanted == 1) {
            merge(0);
        } else {
            for (const std::exception_ptr& thrown : RunPieces(wanted, threads, merge))
                if (thrown)
                    std::rethrow_exception(thrown);
        }
    } catch (...) {
        Unlink(parts);
        throw;
    }
    TreeNode* first = nullptr;
    TreeNode* last = nullptr;
    for (const auto& [rangeFirst, rangeLast] : linked) {
        if (rangeFirst == nullptr)
            continue;
        if (last != nullptr) {
            last->SetNext(rangeFirst);
            rangeFirst->SetPrevious(last);
        } else {
            first = rangeFirst;
        }
        last = rangeLast;
    }
    container.SetFirstChild(first);
    container.SetLastChild(last);
}

void OrderedChildren::LinkUnder(TreeNode& container, std::span<OrderedChildren> parts, std::size_t threads)
{
    if (container.GetFirstChild() != nullptr) {
        for (OrderedChildren& part : parts) {
            for (std::size_t i = 0; i < part.children_.size(); ++i) {
                part.ChildAt(i);
                container.AddChild(part.children_[i].Release());
            }
        }
    } else {
        MergeAndLink(container, parts, threads);
        // The container holds them now.
        for (OrderedChildren& part : parts) {
            for (OwnedTree& child : part.children_)
                static_cast<void>(child.Release());
        }
    }
    for (OrderedChildren& part : parts) {
        part.children_.clear();
        part.sources_.clear();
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
