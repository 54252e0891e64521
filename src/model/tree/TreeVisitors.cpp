/*
 * Supplies the steps that the depth-first walks perform at each node: counting, collecting,
 * deleting, copying and exporting. The copier moves a cursor through the new tree in step with the
 * walk, starting at a cloned sentinel, and TakeCopy hands the result over after WrapUp.
 */
#include "model/tree/TreeVisitors.h"
#include "model/attributes/InspectionKinds.h"

void AllFilesCountIterator::Visit()
{
    if (GetCurrent()->GetKind() == NodeKind::Leaf)
        ++count_;
}

void AllFilesCollectIterator::Visit()
{
    if (GetCurrent()->GetKind() == NodeKind::Leaf && next_ < nodes_.size())
        nodes_[next_++] = GetCurrent();
}

void TreeDeleteIterator::OnNodeDone(TreeNode* node)
{
    DestroyNode(node);
}

TreeCopyIterator::~TreeCopyIterator()
{
    if (copiedSentinel_)
        DeleteTree(copiedSentinel_->GetFirstChild());
}

bool TreeCopyIterator::Initialize()
{
    if (!TreeIteratorDFS::Initialize())
        return false;
    if (!copiedSentinel_) {
        copiedSentinel_ = GetSentinel()->Clone(true);
        copiedSentinel_->SetFirstChild(nullptr);
    }
    cursor_ = copiedSentinel_.Get();
    return true;
}

void TreeCopyIterator::OnDescend(TreeNode* child)
{
    TreeNode* clone = child->Clone(true).Release();
    clone->SetParent(cursor_);
    // Only the first child is known on the way down; OnSibling chains the others and OnAscend sets
    // the last.
    cursor_->SetFirstChild(clone);
    cursor_ = clone;
}

void TreeCopyIterator::OnSibling(TreeNode* sibling)
{
    TreeNode* clone = sibling->Clone(true).Release();
    clone->SetParent(cursor_->GetParent());
    cursor_->SetNext(clone);
    clone->SetPrevious(cursor_);
    cursor_ = clone;
}

void TreeCopyIterator::OnAscend(TreeNode*)
{
    TreeNode* parent = cursor_->GetParent();
    if (!parent)
        return;
    // When the walk climbs, the cursor stands on the last sibling copied.
    parent->SetLastChild(cursor_);
    cursor_ = parent;
}

bool TreeCopyIterator::WrapUp()
{
    if (!TreeIteratorDFS::WrapUp() || !copiedSentinel_)
        return false;
    copy_ = copiedSentinel_->GetFirstChild();
    // The sentinel dies with the iterator, so the copy must not keep it as parent.
    if (copy_)
        copy_->SetParent(nullptr);
    return true;
}

OwnedTree TreeCopyIterator::TakeCopy()
{
    // Cutting this link keeps the destructor from deleting a tree the caller now owns.
    if (copiedSentinel_)
        copiedSentinel_->SetFirstChild(nullptr);
    return OwnedTree(std::exchange(copy_, nullptr));
}

void TreeExportIterator::Visit()
{
    TreeNode* node = GetCurrent();
    if (node->GetFlag())
        return;
    if (inspectionKind_ == InspectionKinds::Outlook && node->GetKind() == NodeKind::Mail)
        return;
    if (FATFile* attributes = node->GetAttributes()) {
        attributes->SetAtRecordStart(true);
        writer_.WriteExportRecord(*attributes, file_);
    }
}
