#include "model/results/StatisticsIterator.h"

#include "model/attributes/PropertyIds.h"
#include "model/kinds/FATFile.h"
#include "model/results/InspectionResult.h"
#include "model/tree/ChildIndexTags.h"
#include "platform/box/Heartbeat.h"

StatisticsIterator::StatisticsIterator(TreeNode* root, Propagation propagation, IndexTags tags)
    : TreeIteratorDFS(root), propagation_(propagation), tags_(tags)
{}

void VisitStatisticsNode(TreeNode& node, std::string& path)
{
    BuildTreePath(node, path);
    if (FATFile* attributes = node.GetAttributes())
        attributes->ReleaseExtraSlots();
}

void StatisticsIterator::Visit()
{
    // The walk over a large tree (an import's, at its end) is one long call otherwise.
    platform::box::Beat();
    TreeNode& node = *GetCurrent();
    VisitStatisticsNode(node, path_);
    // A container without children has no child list to enter; the relinking walk clears its end.
    if (tags_ == IndexTags::InTheWalk && !node.GetFirstChild())
        node.SetLastChild(nullptr);
}

void StatisticsIterator::OnDescend(TreeNode* child)
{
    // The first step goes from the sentinel to the root, which is no one's child here.
    if (child != GetRoot()) {
        TreeNode& parent = *child->GetParent();
        if (tags_ == IndexTags::InTheWalk)
            EnterChildList(parent);
        if (propagation_ == Propagation::Files && parent.GetKind() == NodeKind::Folder)
            totals_.push_back({&parent});
    }
    child->ResetStatistics();
}

void StatisticsIterator::OnSibling(TreeNode* sibling)
{
    sibling->ResetStatistics();
}

void StatisticsIterator::OnAscend(TreeNode* parent)
{
    if (parent == untagged_)
        untagged_ = nullptr;
    if (!totals_.empty() && totals_.back().folder == parent) {
        StoreTotals(totals_.back());
        totals_.pop_back();
    }
}

void StatisticsIterator::OnLeaveUp(TreeNode* node)
{
    Propagate(*node);
}

void StatisticsIterator::OnLeaveToSibling(TreeNode* node)
{
    Propagate(*node);
}

void StatisticsIterator::Propagate(TreeNode& node)
{
    if (propagation_ == Propagation::Mails)
        node.PropagateMailStatistics();
    else if (!AddToTotals(node))
        node.PropagateFileStatistics();
}

// A file adds one file and its size, a folder its own totals and itself, as their propagation
// would; any other node propagates itself.
bool StatisticsIterator::AddToTotals(TreeNode& node)
{
    if (totals_.empty() || totals_.back().folder != node.GetParent())
        return false;
    const int32_t kind = node.GetKind();
    if (kind != NodeKind::Leaf && kind != NodeKind::Folder)
        return false;
    const FATFile* attributes = node.GetAttributes();
    const auto own = [&](int32_t id) { return attributes ? attributes->GetWholeNumber(id) : 0; };
    Totals& totals = totals_.back();
    totals.added = true;
    totals.size += own(FILE_SIZE);
    if (kind == NodeKind::Leaf) {
        ++totals.files;
    } else {
        totals.files += own(FILE_COUNT);
        totals.folders += own(FOLDER_COUNT) + 1;
    }
    return true;
}

// Added onto what the folder holds: it was reset when entered, and a child that propagated
// itself has added its share already.
void StatisticsIterator::StoreTotals(const Totals& totals) const
{
    FATFile* attributes = totals.folder->GetAttributes();
    if (!totals.added || !attributes)
        return;
    attributes->AddToWholeNumber(FILE_COUNT, totals.files);
    if (totals.folders != 0)
        attributes->AddToWholeNumber(FOLDER_COUNT, totals.folders);
    attributes->AddToWholeNumber(FILE_SIZE, totals.size);
}

void StatisticsIterator::EnterChildList(TreeNode& parent)
{
    if (untagged_) {
        RelinkChildren(parent);
        return;
    }
    if (!TagChildren(parent, true)) {
        RelinkChildren(parent);
        untagged_ = &parent;
    }
}
