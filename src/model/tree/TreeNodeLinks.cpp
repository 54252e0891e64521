// The order of children: higher kind first, then names ascending without regard to case; a name
// equal to existing ones goes after all of them.
#include "model/values/NameCompare.h"
#include "model/tree/TreeNodeImpl.h"
#include "shared/log/Exception.h"

namespace {

// Whether the new node goes in front of an existing first child.
bool GoesBefore(const TreeNode& added, const TreeNode& existing)
{
    if (added.GetKind() == existing.GetKind())
        return CompareIgnoringCase(existing.GetName(), added.GetName()) > 0;
    return added.GetKind() > existing.GetKind();
}

// Whether an existing sibling should follow the new node.
bool ShouldFollow(const TreeNode& existing, const TreeNode& added)
{
    if (existing.GetKind() == added.GetKind())
        return CompareIgnoringCase(existing.GetName(), added.GetName()) > 0;
    return existing.GetKind() < added.GetKind();
}

} // namespace

void TreeNodeImpl::AddChild(TreeNode* child)
{
    if (!child)
        throw Exception("No Child to Add", ExceptionSeverity::Fatal, "TreeNodeImpl", 221);
    child->SetParent(this);
    TreeNode* first = GetFirstChild();
    if (!first) {
        SetFirstChild(child);
        SetLastChild(child);
        return;
    }
    if (GoesBefore(*child, *first)) {
        child->SetNext(first);
        first->SetPrevious(child);
        SetFirstChild(child);
        return;
    }
    first->AddSibling(child);
}

void TreeNodeImpl::AddSibling(TreeNode* node)
{
    if (!node)
        throw Exception("No Sibling to Add", ExceptionSeverity::Fatal, "TreeNodeImpl", 249);
    TreeNode* passed = this;
    TreeNode* following = GetNext();
    while (following && !ShouldFollow(*following, *node)) {
        passed = following;
        following = following->GetNext();
    }
    node->SetPrevious(passed);
    node->SetNext(following);
    passed->SetNext(node);
    if (following)
        following->SetPrevious(node);
    else if (GetParent())
        GetParent()->SetLastChild(node);
}

// The node keeps its own children: the caller now owns the node with its whole subtree.
void TreeNodeImpl::Unlink()
{
    TreeNode* parent = GetParent();
    if (!parent)
        return;
    TreeNode* previous = parent->GetFirstChild() == this ? nullptr : GetPrevious();
    TreeNode* next = parent->GetLastChild() == this ? nullptr : GetNext();
    if (previous)
        previous->SetNext(next);
    else
        parent->SetFirstChild(next);
    if (next)
        next->SetPrevious(previous);
    else
        parent->SetLastChild(previous);
    SetParent(nullptr);
    SetNext(nullptr);
    SetPrevious(nullptr);
}
