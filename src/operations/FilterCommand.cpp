/*
 * Runs the two commands that narrow an inspection result: filtering fills a copy of the tree's
 * root through the filter, and searching gathers childless clones of the matching nodes under a
 * new folder. Both refuse missing input with a message, hand a Filter to the caller's edit
 * callback and go on only when it answers OK. Filtering edits the filter in the caller's slot, so
 * its conditions last from one run to the next, while a search starts with a new filter each time.
 */
#include "operations/FilterCommand.h"

#include "model/FileAttributesFactory.h"
#include "model/FileKind.h"
#include "model/PropertyIds.h"
#include "model/TreeIterator.h"
#include "operations/ChildOrder.h"
#include "shared/MessageBoxes.h"
#include "shared/MsgInfo.h"

#include <iostream>

namespace {

constexpr int DialogOk = 1;

// Visits the whole tree and keeps a childless clone of every node that meets the search, with
// the sort key read while the node's attributes are at hand.
class SearchIterator : public TreeIteratorDFS {
public:
    // The filter travels as the iterator's user data, and Visit casts it back to Filter, so
    // nothing of another type may be passed here.
    SearchIterator(TreeNode* root, Filter& filter) : TreeIteratorDFS(root, &filter) {}

    void Visit() override
    {
        const TreeNode* node = GetCurrent();
        const FATFile* attributes = node != nullptr ? node->GetAttributes() : nullptr;
        if (attributes == nullptr)
            return;
        std::cout << attributes->GetTextValue(FILE_TYPE);
        if (static_cast<const Filter*>(GetUserData())->Passes(*attributes))
            found_.Add(OwnedTree(node->Clone(false).Release()), node->GetKind(), node->GetName());
    }

    OrderedChildren& Found() { return found_; }

private:
    OrderedChildren found_;
};

OwnedTree MakeSearchResultsFolder(AttributeTemplate* catalogue)
{
    FileAttributesParams params;
    params.Template = catalogue;
    params.Kind = FileKind::VirtualFolder;
    params.VirtualFolderName = "Search Results";
    params.BucketKind = 1;
    return OwnedTree(CreateTreeNode(NodeKind::Folder, CreateFileAttributes(params)).Release());
}

} // namespace

DocumentFilterSlot MakeDocumentFilter()
{
    return DocumentFilterSlot(new Filter(), [](Filter* filter) { delete filter; });
}

OwnedTree RunDocumentFilter(TreeNode* root, AttributeTemplate* catalogue, DocumentFilterSlot* documentFilter,
                            WindowHandle owner, const FilterEditor& edit)
{
    if (root == nullptr || catalogue == nullptr || documentFilter == nullptr) {
        ShowMessageBox("Filter", "No inspection result is found. Please inspect before Filtering.", owner);
        return {};
    }
    if (!*documentFilter)
        *documentFilter = MakeDocumentFilter();
    Filter& filter = **documentFilter;
    if (edit(filter, *catalogue, owner) != DialogOk)
        return {};
    // An accepted filter without conditions takes the marks of an earlier run off the tree and
    // returns no tree. The caller gets the same empty result after a cancel, but then the flags
    // are untouched.
    if (filter.IsEmpty()) {
        ResetTreeFlags(root);
        return {};
    }
    root->SetFlag(0);
    OwnedTree copy(root->Clone(false).Release());
    MsgInfo notice(owner);
    notice.SetText("Filtering Your Data .... Please Wait");
    filter.ClearFlagsAndCopyAccepted(*root, *copy.Get());
    return copy;
}

OwnedTree RunSearch(TreeNode* root, AttributeTemplate* catalogue, WindowHandle owner, const FilterEditor& edit)
{
    if (root == nullptr || catalogue == nullptr) {
        ShowMessageBox("Search", "No inspection result is found. Please inspect before Searching.", owner);
        return {};
    }
    Filter filter;
    if (edit(filter, *catalogue, owner) != DialogOk)
        return {};
    MsgInfo notice(owner);
    notice.SetText("Searching Your Data .... Please Wait");
    OwnedTree results = MakeSearchResultsFolder(catalogue);
    if (!results)
        return {};
    filter.SetSearchResultsRoot(results.Get());
    SearchIterator search(root, filter);
    search.Run();
    // The hits are held by the iterator until the walk is over and are linked in one step. A
    // search without hits still returns the folder; only a cancel or a failed start returns an
    // empty tree.
    search.Found().LinkUnder(*results.Get());
    return results;
}
