/*
 * Creates, clones and frees single tree nodes, and answers questions about a node from its
 * attribute object and about a container from its child links. The attribute object may be null,
 * so the property methods check GetAttributes() first and fall back to null, false, 0 or an empty
 * text. The number helpers serve the statistics: a node reads its own number and adds it into its
 * parent's, so a subtree must be finished before its top node is added further up.
 */
#include "model/tree/TreeNodeImpl.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "model/objects/FileAttributesList.h"
#include "model/tree/PropertyTextOf.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/ValuePool.h"
#include "shared/log/Exception.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Node kinds and their classes; the clone of a node has the same flag and no relatives.
template <class Node>
OwnedPtr<TreeNode> CloneNode(const TreeNode& source, bool cloneAttributes)
{
    FATFile* attributes = source.GetAttributes();
    CountedRef<FATFile> copy; // keeps the new copy alive until the node holds it
    // Without cloneAttributes the new node refers to the source's own attribute object, so a
    // change made through one node shows in the other.
    if (attributes && cloneAttributes) {
        copy.Reset(attributes->Clone().Release());
        attributes = copy.Get();
    }
    OwnedPtr<TreeNode> node = MakeOwned<TreeNode, Node>(attributes);
    node->SetFlag(source.GetFlag());
    return node;
}

} // namespace

OwnedPtr<TreeNode> CreateTreeNode(int32_t kind, FATFile* attributes)
{
    // A kind outside these three gives an empty pointer, which the caller has to test.
    switch (kind) {
    case NodeKind::Leaf: return MakeOwned<TreeNode, LeafNode>(attributes);
    case NodeKind::Mail: return MakeOwned<TreeNode, MailNode>(attributes);
    case NodeKind::Folder: return MakeOwned<TreeNode, FolderNode>(attributes);
    default: return {};
    }
}

OwnedPtr<TreeNode> CreateTreeNode(int32_t kind, OwnedPtr<FATFile> attributes)
{
    auto node = CreateTreeNode(kind, attributes.Get());
    // For an unknown kind there is no node to take the object over, so attributes keeps it and
    // frees it on return.
    if (node)
        static_cast<void>(attributes.Release()); // the node's reference owns it now
    return node;
}

void DestroyNode(TreeNode* node)
{
    // Only this one node is freed, at the end of the scope. Nothing is relinked, so a node still
    // in use by a tree has to be unlinked first.
    OwnedPtr<TreeNode> doomed(node);
}

void* TreeNodeImpl::operator new(std::size_t size)
{
    return AllocateValueMemory(size);
}

void TreeNodeImpl::operator delete(void* memory, std::size_t size) noexcept
{
    // Because the destructor is virtual, the size passed in is that of the node's real class, and
    // so matches what operator new asked the pool for.
    FreeValueMemory(memory, size);
}

TreeNodeImpl::TreeNodeImpl(FATFile* attributes) : attributes_(attributes) {}

TreeNodeImpl::~TreeNodeImpl() = default;

std::string_view TreeNodeImpl::GetName() const
{
    return GetAttributes() ? GetAttributes()->GetTextValue(FILE_NAME) : std::string_view();
}

int TreeNodeImpl::Compare(const TreeNode& other, int32_t id, bool descending) const
{
    const FATFile* mine = GetAttributes();
    const FATFile* theirs = other.GetAttributes();
    int order = 0;
    // A node without attributes orders before one that has them, and two without are equal. With
    // attributes only on this side the result is 1 - 0 = 1, or -1 when descending.
    if (mine && theirs)
        order = CompareFileAttributes(*mine, *theirs, id);
    else
        order = (mine ? 1 : 0) - (theirs ? 1 : 0);
    return descending ? -order : order;
}

void TreeNodeImpl::CollectAttributes(FileAttributesList& list) const
{
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext()) {
        // The node the call starts on is not added itself; each child goes in before its own
        // subtree.
        list.AddHead(child->GetAttributes());
        child->CollectAttributes(list);
    }
}

uint32_t TreeNodeImpl::GetDebugSize() const
{
    const uint32_t attributes = GetAttributes() ? GetAttributes()->GetStorageSize() : 0;
    const uint32_t size = attributes + static_cast<uint32_t>(sizeof(*this));
    // Each call appends to the file in the current directory. If it cannot be opened, the size is
    // still returned.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen("SizeDebug.txt", "a"));
    if (file) {
        // The copy supplies the terminating null that %s needs and a string_view does not promise.
        const std::string name(GetName().empty() ? std::string_view("Dummy Name") : GetName());
        std::fprintf(file.get(), "Name: %s  Attr: %p  ", name.c_str(), static_cast<const void*>(GetAttributes()));
        std::fprintf(file.get(), "Size = %u\n", size);
    }
    return size;
}

bool TreeNodeImpl::CanHoldProperty(int32_t id) const
{
    return GetAttributes() && GetAttributes()->CanHold(id);
}

bool TreeNodeImpl::HasProperty(int32_t id) const
{
    return GetAttributes() && GetAttributes()->Has(id);
}

char* TreeNodeImpl::GetPropertyText(int32_t id, std::span<char> buffer, bool cleanLineBreaks) const
{
    if (buffer.empty())
        throw Exception("Invalid buffer", ExceptionSeverity::Fatal, "FileAttributes", 141);
    const PropertyValue* value = GetAttributes() ? GetAttributes()->GetValue(id) : nullptr;
    if (!value) {
        // With no value, a buffer of one character gives null instead of an empty text, so the
        // result must be tested before it is read.
        if (buffer.size() < 2)
            return nullptr;
        buffer[0] = '\0';
        return buffer.data();
    }
    std::size_t length = buffer.size();
    value->GetText(buffer, length, false);
    // The text ends at its null; what lies beyond is no part of it.
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    // If the buffer holds no null, end is the buffer's end and all of it is cleaned.
    BlankTabsAndLineBreaks(std::span<char>(buffer.begin(), end), cleanLineBreaks);
    return buffer.data();
}

const void* TreeNodeImpl::GetProperty(int32_t id) const
{
    const PropertyValue* value = GetAttributes() ? GetAttributes()->GetValue(id) : nullptr;
    // The pointer carries no type, so the caller must know it from the id: SumChildSizes reads
    // FILE_SIZE as int64_t, while FolderNode::SumChildStatistics reads its counts as int32_t.
    return value ? value->GetRawValue() : nullptr;
}

void TreeNodeImpl::SetProperty(int32_t id, const void* raw)
{
    // This changes only a property the node already has; otherwise, or for a null raw, the call
    // does nothing and reports nothing.
    if (HasProperty(id) && raw)
        GetAttributes()->SetAttribute(id, raw, false);
}

bool TreeNodeImpl::SetPropertyFromText(int32_t id, std::string_view text)
{
    return GetAttributes() && GetAttributes()->SetPropertyFromText(id, text);
}

int64_t TreeNodeImpl::OwnNumber(int32_t id) const
{
    return GetAttributes() ? GetAttributes()->GetWholeNumber(id) : 0;
}

// Statistics run over every node of a large tree: the parent's attribute object is asked directly.
void TreeNodeImpl::AddToParent(int32_t id, int64_t amount) const
{
    // At a root, or below a parent without attributes, the amount is dropped. A mail whose own
    // MAIL_COUNT is 2 passes 3, which turns a parent's 5 into 8.
    const TreeNode* parent = GetParent();
    if (FATFile* attributes = parent ? parent->GetAttributes() : nullptr)
        attributes->AddToWholeNumber(id, amount);
}

void TreeNodeImpl::ResetNumber(int32_t id)
{
    // AddToParent builds on the stored value, so a number not reset before a new run would have
    // the old total counted in again.
    if (FATFile* attributes = GetAttributes())
        attributes->StoreWholeNumber(id, 0);
}

int32_t ContainerNode::CountDirectChildren(int32_t kind) const
{
    int32_t count = 0;
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
        if (child->GetKind() == kind)
            ++count;
    return count;
}

int32_t ContainerNode::CountChildren(int32_t kind) const
{
    return kind > GetKind() ? 0 : CountDirectChildren(kind);
}

int32_t ContainerNode::CountDescendants(int32_t kind, bool skipFlagged) const
{
    int32_t count = 0;
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext()) {
        // A flagged child is left out with everything below it, whereas the export leaves out only
        // the flagged node itself.
        if (skipFlagged && child->GetFlag())
            continue;
        // A child of a lower kind is not entered at all. Asked for folders, a folder whose one
        // subfolder holds two more gets 2 from the recursion and 1 for the subfolder, so 3.
        if (child->GetKind() >= kind)
            count += child->CountDescendants(kind, skipFlagged);
        if (child->GetKind() == kind)
            ++count;
    }
    return count;
}

int64_t ContainerNode::SumChildSizes() const
{
    int64_t sum = 0;
    // Only direct children are read, so a subfolder brings in its whole content only if its
    // FILE_SIZE has already been totalled.
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext())
        if (const auto* size = static_cast<const int64_t*>(child->GetProperty(FILE_SIZE)))
            sum += *size;
    return sum;
}

OwnedPtr<TreeNode> LeafNode::Clone(bool cloneAttributes) const
{
    return CloneNode<LeafNode>(*this, cloneAttributes);
}

OwnedPtr<TreeNode> MailNode::Clone(bool) const
{
    // The parameter is ignored: a cloned mail gets its own copy of the attributes, so numbers
    // added into the clone do not reach the source.
    return CloneNode<MailNode>(*this, true);
}

OwnedPtr<TreeNode> FolderNode::Clone(bool) const
{
    return CloneNode<FolderNode>(*this, true);
}

int32_t MailNode::SumChildStatistics(int32_t kind) const
{
    return kind > NodeKind::Mail ? 0 : CountDirectChildren(kind);
}

int32_t FolderNode::SumChildStatistics(int32_t kind) const
{
    const int32_t countId = kind == NodeKind::Folder ? FOLDER_COUNT : kind == NodeKind::Mail ? MAIL_COUNT : FILE_COUNT;
    int32_t sum = 0;
    for (TreeNode* child = GetFirstChild(); child; child = child->GetNext()) {
        // Nothing deeper is walked, so the stored counts must be up to date. Two subfolders with a
        // FOLDER_COUNT of 3 and 0 give (1 + 3) + (1 + 0) = 5.
        if (child->GetKind() == kind)
            ++sum;
        if (!child->IsLeaf() && child->GetAttributes())
            if (const auto* count = static_cast<const int32_t*>(child->GetProperty(countId)))
                sum += *count;
    }
    return sum;
}
