#include "operations/ChildOrder.h"

#include "model/NameCompare.h"

#include <algorithm>
#include <string_view>

namespace {

// The sort key of a child, read once: a name is looked up through the attribute object.
struct ChildKey {
    int32_t Kind;
    std::string_view Name;
    TreeNode* Node;
};

bool GoesFirst(const ChildKey& a, const ChildKey& b)
{
    if (a.Kind != b.Kind)
        return a.Kind > b.Kind;
    return CompareIgnoringCase(a.Name, b.Name) < 0;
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
    std::vector<ChildKey> keys;
    keys.reserve(children.size());
    for (const OwnedTree& held : children)
        keys.push_back({held->GetKind(), held->GetName(), held.Get()});
    std::stable_sort(keys.begin(), keys.end(), GoesFirst);
    for (OwnedTree& held : children)
        (void)held.Release(); // the keys hold every child now; the container takes them below
    TreeNode* previous = nullptr;
    for (const ChildKey& key : keys) {
        TreeNode* child = key.Node;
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
