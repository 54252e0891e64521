/*
 * Holds the installed filter tests and answers the inspections' questions about the kept filters
 * through them. PromptHeldFilter settles, before a filter is used, whether it stays; during the
 * walk KeptByPreInspectionFilter has PassesPreInspectionFilter judge a node just added and removes
 * a refused one. The functions share one global pointer.
 */
#include "inspection/InspectionFilter.h"

#include "inspection/InspectionPrompts.h"
#include "model/tree/TreeNode.h"

#include <utility>

namespace {

const InspectionFilterTests* installedTests = nullptr;

} // namespace

const InspectionFilterTests* TheInspectionFilterTests()
{
    return installedTests;
}

const InspectionFilterTests* SetInspectionFilterTests(const InspectionFilterTests* tests)
{
    return std::exchange(installedTests, tests);
}

void PromptHeldFilter(HeldObject<Filter>& filter, std::optional<std::string>& path, WindowHandle owner)
{
    // With no filter, no tests or no condition, the path stays untouched too.
    if (!filter || installedTests == nullptr || !installedTests->HoldsCondition(*filter.Get()))
        return;
    InspectionPrompts* prompts = TheInspectionPrompts();
    if (prompts == nullptr || prompts->AskApplyFilter(owner)) {
        installedTests->ClearModified(*filter.Get());
        return;
    }
    // Filter and path go together, so no path is left naming a dropped filter.
    filter.Reset();
    path.reset();
}

void PromptHeldFilter(InspectionFilterRole role, std::optional<std::string>& path, WindowHandle owner)
{
    if (HeldObject<Filter>* held = installedTests != nullptr ? installedTests->Held(role) : nullptr)
        PromptHeldFilter(*held, path, owner);
}

bool PassesPreInspectionFilter(const FATFile& object, bool asFolder)
{
    const HeldObject<Filter>* held =
        installedTests != nullptr ? installedTests->Held(InspectionFilterRole::Pre) : nullptr;
    const Filter* filter = held != nullptr ? held->Get() : nullptr;
    return filter == nullptr || installedTests == nullptr || installedTests->Accepts(*filter, object, asFolder);
}

TreeNode* KeptByPreInspectionFilter(TreeNode* node, bool asFolder)
{
    // A node without attributes gives the filter nothing to judge, so it stays.
    if (node == nullptr || node->GetAttributes() == nullptr
        || PassesPreInspectionFilter(*node->GetAttributes(), asFolder))
        return node;
    // Unlinked first, or the parent would keep a pointer to a deleted child.
    node->Unlink();
    DeleteTree(node);
    return nullptr;
}
