#include "operations/ChildOrder.h"

#include "model/NameCompare.h"

#include <algorithm>

namespace {

bool GoesFirst(const OwnedTree& a, const OwnedTree& b)
{
    if (a->GetKind() != b->GetKind())
        return a->GetKind() > b->GetKind();
    return CompareIgnoringCase(a->GetName(), b->GetName()) < 0;
}

} // namespace

void LinkChildrenInOrder(TreeNode& container, std::vector<OwnedTree>& children)
{
    if (container.GetFirstChild() != nullptr) {
        // Children already there: let each new one find its place.
        for (OwnedTree& child : children)
            container.AddChild(child.Release());
        children.clear();
        return;
    }
    std::stable_sort(children.begin(), children.end(), GoesFirst);
    TreeNode* previous = nullptr;
    for (OwnedTree& held : children) {
        TreeNode* child = held.Release();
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
    children.clear();
}
