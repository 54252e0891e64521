#include "operations/grouping/IndexTagPlacement.h"

#include "shared/log/Exception.h"
#include "shared/base/TextUtilities.h"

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

void IndexTagPlacement::PlaceRoot(OwnedPtr<FATFile> attributes)
{
    OwnedPtr<TreeNode> node = CreateTreeNode(NodeKind::Folder, std::move(attributes));
    parent_ = node.Get();
    root_ = OwnedTree(node.Release());
}

void IndexTagPlacement::PlaceByIndexTag(OwnedPtr<FATFile> attributes, const char* source)
{
    const std::string_view parentTag = parent_ ? TagOf(*parent_) : std::string_view();
    const std::string_view tag = attributes ? attributes->GetTextValue(INDEX_TAG) : std::string_view();
    if (parentTag.empty() || tag.empty())
        throw Exception("No Type is Found", ExceptionSeverity::Fatal, source, __LINE__);
    if (!EqualsIgnoreCase(ParentTag(tag), parentTag)) {
        const int32_t wanted = Points(tag) - 1;
        for (TreeNode* above = parent_->GetParent(); above; above = above->GetParent()) {
            if (Points(TagOf(*above)) == wanted) {
                parent_ = above;
                break;
            }
        }
    }
    // A file without an extension has no FILE_TYPE; it stays a leaf rather than vanishing.
    const std::string type = std::string(attributes->GetTextValue(FILE_TYPE));
    const bool folder = EqualsIgnoreCase(type, "FLD") || EqualsIgnoreCase(type, "VFLD");
    const bool mail = EqualsIgnoreCase(type, "MFL");
    const int32_t kind = folder ? NodeKind::Folder : mail ? NodeKind::Mail : NodeKind::Leaf;
    OwnedPtr<TreeNode> node = CreateTreeNode(kind, std::move(attributes));
    if (!node)
        return;
    TreeNode* added = node.Release();
    parent_->AddChild(added);
    if (kind != NodeKind::Leaf)
        parent_ = added;
}

OwnedTree IndexTagPlacement::TakeTree()
{
    parent_ = nullptr;
    return std::move(root_);
}
