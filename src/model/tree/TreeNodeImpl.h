// What all node kinds share: the links, the attribute reference, the flag and user data, the
// property access through the attribute object, ordering and the whole-tree operations. The
// child operations answer as a leaf does; ContainerNode gives mails and folders their children.
#pragma once

#include "model/objects/AttributesRef.h"
#include "model/tree/TreeNode.h"

class TreeNodeImpl : public TreeNode {
public:
    explicit TreeNodeImpl(FATFile* attributes);
    ~TreeNodeImpl() override;
    TreeNodeImpl(const TreeNodeImpl&) = delete;
    TreeNodeImpl& operator=(const TreeNodeImpl&) = delete;

    // A node per entry: their memory comes from the value pool, as the values' does.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    bool HasNoChildren() const override { return true; }
    void SetFlag(uint8_t flag) override { flag_ = flag; }
    uint8_t GetFlag() const override { return flag_; }
    std::string_view GetName() const override;
    FATFile* GetAttributes() const override { return attributes_.Get(); }
    int Compare(const TreeNode& other, int32_t id, bool descending) const override;
    void CollectAttributes(FileAttributesList& list) const override;
    void PropagateStatistics() override;
    void PropagateFileStatistics() override;
    void PropagateMailStatistics() override;
    // The statistics a node adds into its parent: counts and sizes of its subtree. Declared here
    // rather than in a base of their own, whose table would cost every node a word.
    virtual void AddFileCount() = 0;
    virtual void AddFolderCount() = 0;
    // Every node adds its own size into its parent, except into a mail.
    virtual void AddSize();
    virtual void AddMailFolderCount() = 0;
    virtual void AddMailCount() = 0;
    virtual void AddAttachmentCount() = 0;
    uint32_t GetDebugSize() const override;
    TreeNode* GetParent() const override { return parent_; }
    void SetParent(TreeNode* parent) override { parent_ = parent; }
    void AddChild(TreeNode* child) override;
    TreeNode* GetFirstChild() const override { return nullptr; }
    void SetFirstChild(TreeNode*) override {}
    TreeNode* GetLastChild() const override { return nullptr; }
    void SetLastChild(TreeNode*) override {}
    void AddSibling(TreeNode* node) override;
    TreeNode* GetNext() const override { return next_; }
    void SetNext(TreeNode* next) override { next_ = next; }
    TreeNode* GetPrevious() const override { return previous_; }
    void SetPrevious(TreeNode* previous) override { previous_ = previous; }
    int32_t CountChildren(int32_t) const override { return 0; }
    int32_t CountDescendants(int32_t, bool) const override { return 0; }
    int32_t SumChildStatistics(int32_t) const override { return 0; }
    int64_t SumChildSizes() const override { return 0; }
    void Unlink() override;
    void DeleteSubtree() override;
    OwnedTree ExportSubtree(const SubtreeExport& target) override;
    void AssignIndexTags() override;
    void AssignIndexTagsAndRelinkSiblings() override;
    void RelinkSiblings() override;
    bool CanHoldProperty(int32_t id) const override;
    bool HasProperty(int32_t id) const override;
    char* GetPropertyText(int32_t id, std::span<char> buffer, bool cleanLineBreaks) const override;
    const void* GetProperty(int32_t id) const override;
    void SetProperty(int32_t id, const void* raw) override;
    bool SetPropertyFromText(int32_t id, std::string_view text) override;
    int32_t GetUserData() const override { return userData_; }
    void SetUserData(int32_t data) override { userData_ = data; }

protected:
    // The node's own count or size of an id; 0 when it has none.
    int64_t OwnNumber(int32_t id) const;
    // Stores the parent's current value of the id plus the amount into the parent.
    void AddToParent(int32_t id, int64_t amount) const;
    // Stores 0 when the node has a slot for the id.
    void ResetNumber(int32_t id);

private:
    TreeNode* parent_ = nullptr;
    AttributesRef attributes_;
    uint8_t flag_ = 0;
    int32_t userData_ = 0;
    TreeNode* next_ = nullptr;
    TreeNode* previous_ = nullptr;
};

// A node with children: mails and folders.
class ContainerNode : public TreeNodeImpl {
public:
    using TreeNodeImpl::TreeNodeImpl;

    bool HasNoChildren() const override { return firstChild_ == nullptr; }
    TreeNode* GetFirstChild() const override { return firstChild_; }
    void SetFirstChild(TreeNode* child) override { firstChild_ = child; }
    TreeNode* GetLastChild() const override { return lastChild_; }
    void SetLastChild(TreeNode* child) override { lastChild_ = child; }
    int32_t CountChildren(int32_t kind) const override;
    int32_t CountDescendants(int32_t kind, bool skipFlagged) const override;
    int64_t SumChildSizes() const override;

protected:
    int32_t CountDirectChildren(int32_t kind) const;

private:
    TreeNode* firstChild_ = nullptr;
    TreeNode* lastChild_ = nullptr;
};

// A file, an attachment or a mail item.
class LeafNode : public TreeNodeImpl {
public:
    using TreeNodeImpl::TreeNodeImpl;

    OwnedPtr<TreeNode> Clone(bool cloneAttributes) const override;
    int32_t GetKind() const override { return NodeKind::Leaf; }
    bool IsLeaf() const override { return true; }
    void ResetStatistics() override;
    void AddFileCount() override;
    void AddFolderCount() override {}
    void AddMailFolderCount() override {}
    void AddMailCount() override {}
    void AddAttachmentCount() override;
};

// A mail with its attachments as children.
class MailNode : public ContainerNode {
public:
    using ContainerNode::ContainerNode;

    OwnedPtr<TreeNode> Clone(bool cloneAttributes) const override;
    int32_t GetKind() const override { return NodeKind::Mail; }
    bool IsLeaf() const override { return false; }
    int32_t SumChildStatistics(int32_t kind) const override;
    void ResetStatistics() override;
    void AddFileCount() override {}
    void AddFolderCount() override {}
    void AddMailFolderCount() override {}
    void AddMailCount() override;
    void AddAttachmentCount() override;
};

// A file-system folder, a mail folder, a virtual folder, a root or an iterator's sentinel.
class FolderNode : public ContainerNode {
public:
    using ContainerNode::ContainerNode;

    OwnedPtr<TreeNode> Clone(bool cloneAttributes) const override;
    int32_t GetKind() const override { return NodeKind::Folder; }
    bool IsLeaf() const override { return false; }
    int32_t SumChildStatistics(int32_t kind) const override;
    void ResetStatistics() override;
    void AddFileCount() override;
    void AddFolderCount() override;
    void AddMailFolderCount() override;
    void AddMailCount() override;
    void AddAttachmentCount() override;
};
