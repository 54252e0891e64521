#include "operations/filter/FilterCommand.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeIterator.h"
#include "model/tree/WalkPieces.h"
#include "operations/grouping/ChildOrder.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/MsgInfo.h"

#include <iostream>

namespace {

constexpr int DialogOk = 1;
// What a node's type is expected to add to the trace.
constexpr std::size_t TypeBytes = 4;

// Visits the whole tree and keeps a childless clone of every node that meets the search, with
// the sort key read while the node's attributes are at hand.
class SearchIterator : public TreeIteratorDFS {
public:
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

// The piece's nodes are counted first, so that what they may give is kept in memory taken once.
void SearchPieceOf(const WalkPiece& piece, const Filter& filter, std::string& trace, OrderedChildren& found)
{
    std::size_t nodes = 0;
    WalkPieceNodes(piece, [&](const TreeNode&) { ++nodes; });
    found.Reserve(nodes);
    trace.reserve(nodes * TypeBytes);
    WalkPieceNodes(piece, [&](const TreeNode& node) {
        const FATFile* attributes = node.GetAttributes();
        if (attributes == nullptr)
            return;
        trace += attributes->GetTextValue(FILE_TYPE);
        if (!filter.Passes(*attributes))
            return;
        // A leaf's clone shares its attribute object and is made when linked; a mail's or a
        // folder's copies its attributes here, on the walk's threads, as folders would otherwise
        // all be copied by the thread linking the first names.
        const int32_t kind = node.GetKind();
        if (kind == NodeKind::Leaf)
            found.AddClone(node, kind, node.GetName());
        else
            found.Add(OwnedTree(node.Clone(false).Release()), kind, node.GetName());
    });
    found.Sort();
}

// Every piece's trace goes out in walk order, up to the first piece that failed, whose failure
// then goes on as a single walk's would have.
void SearchInPieces(const TreeNode& root, const Filter& filter, std::size_t threads, TreeNode& results)
{
    const std::vector<WalkPiece> pieces = CutWalk(root, threads * 8);
    std::vector<std::string> traces(pieces.size());
    std::vector<OrderedChildren> found(pieces.size());
    const std::vector<std::exception_ptr> thrown = RunPieces(
        pieces.size(), threads, [&](std::size_t i) { SearchPieceOf(pieces[i], filter, traces[i], found[i]); });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::cout << traces[i];
        if (thrown[i])
            std::rethrow_exception(thrown[i]);
    }
    OrderedChildren::LinkUnder(results, found, threads);
}

OwnedTree MakeSearchResultsFolder(AttributeTemplate* catalogue, const KindSettings& folders)
{
    FileAttributesParams params;
    params.Settings = &folders;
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
                            WindowHandle owner, const FilterEditor& edit, std::size_t threads)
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
    if (filter.IsEmpty()) {
        ResetTreeFlags(root);
        return {};
    }
    root->SetFlag(0);
    OwnedTree copy(root->Clone(false).Release());
    MsgInfo notice(owner);
    notice.SetText("Filtering Your Data .... Please Wait");
    filter.ClearFlagsAndCopyAccepted(*root, *copy.Get(), threads);
    return copy;
}

OwnedTree RunSearch(TreeNode* root, AttributeTemplate* catalogue, const KindSettings& folders, WindowHandle owner,
                    const FilterEditor& edit, std::size_t threads)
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
    OwnedTree results = MakeSearchResultsFolder(catalogue, folders);
    if (!results)
        return {};
    filter.SetSearchResultsRoot(results.Get());
    if (threads <= 1) {
        SearchIterator search(root, filter);
        search.Run();
        search.Found().LinkUnder(*results.Get());
        return results;
    }
    SearchInPieces(*root, filter, threads, *results.Get());
    return results;
}
