// The node interface of the result tree. A node is a leaf (file, attachment, mail item), a mail
// with its attachments, or a folder; each holds a counted reference to its attribute object.
// Children stand in a fixed order: higher kind first, then by name without regard to case.
// A node owns none of its relatives: whole subtrees are destroyed by DeleteTree or DeleteSubtree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/kinds/FATFile.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"

class FileAttributesList;
struct SubtreeExport;
class TreeNode;

// Holds a whole tree and deletes it (DeleteTree) when it goes.
class OwnedTree {
public:
    OwnedTree() = default;
    explicit OwnedTree(TreeNode* root) : root_(root) {}
    OwnedTree(OwnedTree&& other) noexcept : root_(other.Release()) {}
    OwnedTree& operator=(OwnedTree&& other) noexcept;
    OwnedTree(const OwnedTree&) = delete;
    OwnedTree& operator=(const OwnedTree&) = delete;
    ~OwnedTree();

    TreeNode* Get() const { return root_; }
    TreeNode* operator->() const { return root_; }
    explicit operator bool() const { return root_ != nullptr; }
    [[nodiscard]] TreeNode* Release();

private:
    TreeNode* root_ = nullptr;
};

namespace NodeKind {
inline constexpr int32_t Leaf = 1;
inline constexpr int32_t Mail = 2;
inline constexpr int32_t Folder = 3;
} // namespace NodeKind

class TreeNode : public Base {
public:
    virtual OwnedPtr<TreeNode> Clone(bool cloneAttributes) const = 0;
    virtual int32_t GetKind() const = 0;
    virtual bool IsLeaf() const = 0;
    virtual bool HasNoChildren() const = 0;
    virtual void SetFlag(uint8_t flag) = 0;
    virtual uint8_t GetFlag() const = 0;
    // The FILE_NAME text; empty when the node has none.
    virtual std::string_view GetName() const = 0;
    virtual FATFile* GetAttributes() const = 0;
    virtual int Compare(const TreeNode& other, int32_t id, bool descending) const = 0;
    // Adds the attribute objects of every descendant, children first, at the head of the list.
    virtual void CollectAttributes(FileAttributesList& list) const = 0;
    virtual void PropagateStatistics() = 0;
    virtual void PropagateFileStatistics() = 0;
    virtual void PropagateMailStatistics() = 0;
    virtual void ResetStatistics() = 0;
    virtual uint32_t GetDebugSize() const = 0;
    virtual TreeNode* GetParent() const = 0;
    virtual void SetParent(TreeNode* parent) = 0;
    virtual void AddChild(TreeNode* child) = 0;
    virtual TreeNode* GetFirstChild() const = 0;
    virtual void SetFirstChild(TreeNode* child) = 0;
    virtual TreeNode* GetLastChild() const = 0;
    virtual void SetLastChild(TreeNode* child) = 0;
    virtual void AddSibling(TreeNode* node) = 0;
    virtual TreeNode* GetNext() const = 0;
    virtual void SetNext(TreeNode* next) = 0;
    virtual TreeNode* GetPrevious() const = 0;
    virtual void SetPrevious(TreeNode* previous) = 0;
    virtual int32_t CountChildren(int32_t kind) const = 0;
    virtual int32_t CountDescendants(int32_t kind, bool skipFlagged) const = 0;
    virtual int32_t SumChildStatistics(int32_t kind) const = 0;
    virtual int64_t SumChildSizes() const = 0;
    // Takes the node out of its parent's children; the node and its subtree then belong to the
    // caller, with no parent and no siblings.
    virtual void Unlink() = 0;
    // Destroys the node, its descendants and all its following siblings with their descendants.
    virtual void DeleteSubtree() = 0;
    // Writes a deep copy of the subtree to the export data file and returns the copy.
    virtual OwnedTree ExportSubtree(const SubtreeExport& target) = 0;
    virtual void AssignIndexTags() = 0;
    // AssignIndexTags, then RelinkSiblings, in one walk over each child list: the same tags, trace
    // lines and links.
    virtual void AssignIndexTagsAndRelinkSiblings() = 0;
    virtual void RelinkSiblings() = 0;
    virtual bool CanHoldProperty(int32_t id) const = 0;
    virtual bool HasProperty(int32_t id) const = 0;
    // The value's text in the buffer (TABs, and on request CR and LF, made blanks); an empty text
    // for no value, or null when the buffer is too small for even that.
    virtual char* GetPropertyText(int32_t id, std::span<char> buffer, bool cleanLineBreaks) const = 0;
    // The raw form of the value, or null.
    virtual const void* GetProperty(int32_t id) const = 0;
    virtual void SetProperty(int32_t id, const void* raw) = 0;
    virtual bool SetPropertyFromText(int32_t id, std::string_view text) = 0;
    virtual int32_t GetUserData() const = 0;
    virtual void SetUserData(int32_t data) = 0;
};

// A new node of the kind over the attribute object (a reference is taken); none for other kinds.
OwnedPtr<TreeNode> CreateTreeNode(int32_t kind, FATFile* attributes);
// The same over a new attribute object, which is deleted when no node could be made for it.
OwnedPtr<TreeNode> CreateTreeNode(int32_t kind, OwnedPtr<FATFile> attributes);

// Destroys one node (its relatives are not touched).
void DestroyNode(TreeNode* node);

// Destroys the root and everything under it, children before their parents; null does nothing.
void DeleteTree(TreeNode* root);
