#include "operations/grouping/IndexTagPlacement.h"

#include "operations/grouping/ChildOrder.h"
#include "shared/base/TextUtilities.h"
#include "shared/log/Exception.h"

#include <algorithm>

namespace {

std::string_view TagOf(const TreeNode& node)
{
    return node.GetAttributes() ? node.GetAttributes()->GetTextValue(INDEX_TAG) : std::string_view();
}

std::string_view ParentTag(std::string_view tag)
{
    const size_t point = tag.rfind('.');
    return point == std::string_view::npos ? tag : tag.substr(0, point);
}

int32_t Points(std::string_view tag)
{
    return static_cast<int32_t>(std::count(tag.begin(), tag.end(), '.'));
}

} // namespace

// A placement given up half way (a record refused) leaves children that only point at their
// parent: alone again, each goes with its own subtree.
IndexTagPlacement::~IndexTagPlacement()
{
    for (Open& level : open_)
        for (OwnedTree& child : level.children)
            if (child)
                child->SetParent(nullptr);
}

void IndexTagPlacement::PlaceRoot(OwnedPtr<FATFile> attributes)
{
    OwnedPtr<TreeNode> node = CreateTreeNode(NodeKind::Folder, std::move(attributes));
    open_.clear();
    open_.push_back({node.Get(), {}});
    root_ = OwnedTree(node.Release());
}

void IndexTagPlacement::PlaceByIndexTag(OwnedPtr<FATFile> attributes, const char* source)
{
    const std::string_view parentTag = open_.empty() ? std::string_view() : TagOf(*open_.back().container);
    const std::string_view tag = attributes ? attributes->GetTextValue(INDEX_TAG) : std::string_view();
    if (parentTag.empty() || tag.empty())
        throw Exception("No Type is Found", ExceptionSeverity::Fatal, source, __LINE__);
    if (!EqualsIgnoreCase(ParentTag(tag), parentTag)) {
        // The nearest open container above the current parent one level above the record.
        const int32_t wanted = Points(tag) - 1;
        for (std::size_t above = open_.size() - 1; above-- > 0;) {
            if (Points(TagOf(*open_[above].container)) == wanted) {
                CloseAbove(above + 1);
                break;
            }
        }
    }
    // A file without an extension has no FILE_TYPE; it stays a leaf rather than vanishing.
    const std::string_view type = attributes->GetTextValue(FILE_TYPE);
    const bool folder = EqualsIgnoreCase(type, "FLD") || EqualsIgnoreCase(type, "VFLD");
    const bool mail = EqualsIgnoreCase(type, "MFL");
    const int32_t kind = folder ? NodeKind::Folder : mail ? NodeKind::Mail : NodeKind::Leaf;
    OwnedPtr<TreeNode> node = CreateTreeNode(kind, std::move(attributes));
    if (!node)
        return;
    TreeNode* added = node.Get();
    Open& parent = open_.back();
    // The place is made first: a node released into a growing vector that fails would be lost.
    OwnedTree& placed = parent.children.emplace_back();
    added->SetParent(parent.container);
    placed = OwnedTree(node.Release());
    if (kind != NodeKind::Leaf)
        open_.push_back({added, {}});
}

void IndexTagPlacement::CloseAbove(std::size_t kept)
{
    while (open_.size() > kept) {
        Open& level = open_.back();
        LinkChildrenInOrder(*level.container, level.children);
        open_.pop_back();
    }
}

OwnedTree IndexTagPlacement::TakeTree()
{
    CloseAbove(0);
    return std::move(root_);
}
