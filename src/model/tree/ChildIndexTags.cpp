#include "model/tree/ChildIndexTags.h"

#include <string>

#include "model/attributes/PropertyIds.h"
#include "model/kinds/FATFile.h"
#include "model/tree/TreeNode.h"
#include "model/values/TextPropertyValue.h"
#include "shared/log/TraceOutput.h"

namespace {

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

// Asks for the memory that tagging the children and the statistics pass beside it read, level by
// level for the first children (their attribute objects, the values of names, counts, sizes, tree
// paths and tags, then the names' texts), so that the waits for a child list overlap instead of following
// one another; more would no longer stay in the cache. Changes nothing.
void PrefetchChildValues(const TreeNode& parent)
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
    each([](const FATFile& attributes) {
        for (const int32_t id : {FILE_NAME, FILE_COUNT, FOLDER_COUNT, FILE_SIZE, TREE_PATH, INDEX_TAG})
            __builtin_prefetch(attributes.GetValue(id));
    });
    // Only the name's text: a tree path or tag held by reference would be made whole by asking
    // for its characters, and keep that copy.
    each([](const FATFile& attributes) {
        if (const PropertyValue* name = attributes.GetValue(FILE_NAME))
            __builtin_prefetch(name->GetRawValue());
    });
}

// The leaves, mails and folders CountChildren would give, in one pass over the children.
int32_t CountTaggedChildren(const TreeNode& parent)
{
    const int32_t own = parent.GetKind();
    int32_t count = 0;
    for (TreeNode* child = parent.GetFirstChild(); child; child = child->GetNext()) {
        const int32_t kind = child->GetKind();
        if ((kind == NodeKind::Leaf || kind == NodeKind::Mail || kind == NodeKind::Folder) && kind <= own)
            ++count;
    }
    return count;
}

} // namespace

bool TagChildren(TreeNode& parent, bool relink)
{
    FATFile* attributes = parent.GetAttributes();
    if (!attributes || !attributes->GetValue(INDEX_TAG) || !parent.GetFirstChild())
        return false;
    std::string tag(attributes->GetTextValue(INDEX_TAG));
    const TextPropertyValue* ownTag = AsTextValue(attributes->GetValue(INDEX_TAG));
    const SharedText* parentTag = ownTag ? &ownTag->Value() : nullptr;
    tag += '.';
    const std::size_t stem = tag.size();
    PrefetchChildValues(parent);
    int32_t number = CountTaggedChildren(parent);
    TreeNode* previous = nullptr;
    for (TreeNode* child = parent.GetFirstChild(); child; child = child->GetNext()) {
        if (relink && previous)
            child->SetPrevious(previous);
        previous = child;
        tag.resize(stem);
        tag += std::to_string(--number);
        StoreIndexTag(*child, tag, parentTag);
    }
    if (relink)
        parent.SetLastChild(previous);
    return true;
}

void RelinkChildren(TreeNode& parent)
{
    TreeNode* previous = nullptr;
    for (TreeNode* child = parent.GetFirstChild(); child; child = child->GetNext()) {
        if (previous)
            child->SetPrevious(previous);
        previous = child;
    }
    parent.SetLastChild(previous);
}
