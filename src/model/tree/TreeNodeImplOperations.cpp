// Whole-tree operations of the nodes: deletion, subtree export, index tags and sibling links.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "model/attributes/PropertyIds.h"
#include "model/tree/ChildIndexTags.h"
#include "model/tree/SubtreeExport.h"
#include "model/tree/TreeNodeImpl.h"
#include "model/tree/TreeVisitors.h"
#include "platform/fs/FreshFile.h"
#include "shared/log/Exception.h"
#include "shared/log/TraceOutput.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

// The walk climbs back to this node's parent, so it takes the following siblings along.
void TreeNodeImpl::DeleteSubtree()
{
    DeleteTree(this);
}

OwnedTree TreeNodeImpl::ExportSubtree(const SubtreeExport& target)
{
    TreeCopyIterator copier(this);
    copier.Run();
    OwnedTree copy = copier.TakeCopy();

    std::unique_ptr<std::FILE, FileCloser> file(platform::fs::OpenFresh(std::string(target.DataFilePath)));
    if (!file)
        throw Exception("Cannot create Export File", ExceptionSeverity::Fatal, "Anchor", 1482);
    TreeExportIterator(copy.Get(), target.Writer, file.get(), target.InspectionKind).Run();
    return copy;
}

void TreeNodeImpl::AssignIndexTags()
{
    if (!TagChildren(*this, false))
        return;
    for (int32_t kind : {NodeKind::Folder, NodeKind::Mail})
        for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
            if (child->GetKind() == kind)
                child->AssignIndexTags();
}

// Folders and mails are all the children that are not leaves, so every link is relinked.
void TreeNodeImpl::AssignIndexTagsAndRelinkSiblings()
{
    if (!TagChildren(*this, true)) {
        RelinkSiblings();
        return;
    }
    for (int32_t kind : {NodeKind::Folder, NodeKind::Mail})
        for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
            if (child->GetKind() == kind)
                child->AssignIndexTagsAndRelinkSiblings();
}

void TreeNodeImpl::RelinkSiblings()
{
    RelinkChildren(*this);
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
        if (!child->IsLeaf())
            child->RelinkSiblings();
}
