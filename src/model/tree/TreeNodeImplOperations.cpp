// Whole-tree operations of the nodes: deletion, subtree export, index tags and sibling links.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "model/exportfields/ExportCells.h"
#include "model/attributes/ModelSettings.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNodeImpl.h"
#include "model/tree/TreeVisitors.h"
#include "model/values/TextPropertyValue.h"
#include "shared/log/Exception.h"
#include "shared/log/TraceOutput.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A child without children of its own holds its parent's tag by reference, so a tag's heap does
// not grow with its depth; a parent keeps its whole tag, as its children's tagging reads it.
void StoreIndexTag(TreeNode& child, const std::string& tag, const SharedText* parentTag)
{
    TraceNodeName(child.GetName());
    FATFile* attributes = child.GetAttributes();
    if (!attributes || !attributes->Has(INDEX_TAG))
        return;
    if (parentTag && !child.GetFirstChild())
        attributes->StoreTextAfter(INDEX_TAG, tag, *parentTag);
    else
        attributes->StoreTextLike(INDEX_TAG, tag, INDEX_TAG);
}

// Asks for the memory that tracing the children's names reads, level by level for the first
// children (their attribute objects, name values, name texts), so that the waits for a child list
// overlap instead of following one another; more would no longer stay in the cache. Changes nothing.
void PrefetchChildNames(const TreeNode& parent)
{
    constexpr int Lines = 4; // an attribute object's fields and its first slots
    constexpr int Children = 64;
    const auto each = [&](const auto& ask) {
        int n = 0;
        for (const TreeNode* child = parent.GetFirstChild(); child && n < Children; child = child->GetNext(), ++n)
            if (const FATFile* attributes = child->GetAttributes())
                ask(*attributes);
    };
    each([](const FATFile& attributes) {
        for (int line = 0; line < Lines; ++line)
            __builtin_prefetch(reinterpret_cast<const char*>(&attributes) + 64 * line);
    });
    each([](const FATFile& attributes) { __builtin_prefetch(attributes.GetValue(FILE_NAME)); });
    each([](const FATFile& attributes) {
        if (const PropertyValue* name = attributes.GetValue(FILE_NAME))
            __builtin_prefetch(name->GetRawValue());
    });
}

} // namespace

// The walk climbs back to this node's parent, so it takes the following siblings along.
void TreeNodeImpl::DeleteSubtree()
{
    DeleteTree(this);
}

OwnedTree TreeNodeImpl::ExportSubtree()
{
    TreeCopyIterator copier(this);
    copier.Run();
    OwnedTree copy = copier.TakeCopy();

    const ModelSettings& settings = TheModelSettings();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(settings.ExportDataFilePath.c_str(), "w"));
    if (!file)
        throw Exception("Cannot create Export File", ExceptionSeverity::Fatal, "Anchor", 1482);
    ExportRecordWriter& writer = settings.RecordWriter ? *settings.RecordWriter : TheExportCellRecordWriter();
    TreeExportIterator(copy.Get(), writer, file.get()).Run();
    return copy;
}

void TreeNodeImpl::AssignIndexTags()
{
    if (!TagChildren(false))
        return;
    for (int32_t kind : {NodeKind::Folder, NodeKind::Mail})
        for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
            if (child->GetKind() == kind)
                child->AssignIndexTags();
}

// Folders and mails are all the children that are not leaves, so every link is relinked.
void TreeNodeImpl::AssignIndexTagsAndRelinkSiblings()
{
    if (!TagChildren(true)) {
        RelinkSiblings();
        return;
    }
    for (int32_t kind : {NodeKind::Folder, NodeKind::Mail})
        for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
            if (child->GetKind() == kind)
                child->AssignIndexTagsAndRelinkSiblings();
}

bool TreeNodeImpl::TagChildren(bool relink)
{
    FATFile* attributes = GetAttributes();
    if (!attributes || !attributes->GetValue(INDEX_TAG) || !GetFirstChild())
        return false;
    std::string tag(attributes->GetTextValue(INDEX_TAG));
    const TextPropertyValue* ownTag = AsTextValue(attributes->GetValue(INDEX_TAG));
    const SharedText* parentTag = ownTag ? &ownTag->Value() : nullptr;
    tag += '.';
    const std::size_t stem = tag.size();
    PrefetchChildNames(*this);
    int32_t number = CountTaggedChildren();
    TreeNode* previous = nullptr;
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext()) {
        if (relink && previous)
            child->SetPrevious(previous);
        previous = child;
        tag.resize(stem);
        tag += std::to_string(--number);
        StoreIndexTag(*child, tag, parentTag);
    }
    if (relink)
        SetLastChild(previous);
    return true;
}

int32_t TreeNodeImpl::CountTaggedChildren() const
{
    // The leaves, mails and folders CountChildren would give, in one pass over the children.
    const int32_t own = GetKind();
    int32_t count = 0;
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext()) {
        const int32_t kind = child->GetKind();
        if ((kind == NodeKind::Leaf || kind == NodeKind::Mail || kind == NodeKind::Folder) && kind <= own)
            ++count;
    }
    return count;
}

void TreeNodeImpl::RelinkSiblings()
{
    TreeNode* previous = nullptr;
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext()) {
        if (previous)
            child->SetPrevious(previous);
        previous = child;
    }
    SetLastChild(previous);
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
        if (!child->IsLeaf())
            child->RelinkSiblings();
}
