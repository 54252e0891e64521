// Tree visitors. A walk starts from an invisible sentinel folder above the root and goes
// depth-first in pre-order; TreeIteratorDFS calls a hook at every step down, sideways and up so
// that a visitor can build or destroy structure while it walks. A stoppable walk ends as soon as
// the visitor clears Continue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/tree/TreeNode.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"

inline constexpr std::string_view DefaultIteratorName = "TreeIteratorDFS";

class TreeIterator : public Base {
public:
    TreeIterator(TreeNode* root, void* userData, bool stoppable, std::string_view name);
    ~TreeIterator() override;
    TreeIterator(const TreeIterator&) = delete;
    TreeIterator& operator=(const TreeIterator&) = delete;

    virtual bool Initialize();
    virtual bool WrapUp();
    virtual TreeNode* Next() = 0;
    virtual TreeNode* NextStoppable() = 0;
    virtual void Visit() = 0;
    // 0 when there is nothing to walk; else 1, or the Continue byte of a stoppable walk.
    virtual int32_t Run();

    TreeNode* GetRoot() const { return root_; }
    TreeNode* GetSentinel() const { return sentinel_.Get(); }
    TreeNode* GetStopNode() const { return stopNode_; }
    TreeNode* GetCurrent() const { return current_; }
    bool IsStoppable() const { return stoppable_; }
    bool GetContinue() const { return continue_; }
    // Ends a stoppable walk at its next check.
    void Stop() { continue_ = false; }
    const std::string& GetName() const { return name_; }
    void* GetUserData() const { return userData_; }

protected:
    void SetCurrent(TreeNode* node) { current_ = node; }

private:
    TreeNode* root_;
    OwnedPtr<TreeNode> sentinel_;
    TreeNode* stopNode_ = nullptr;
    TreeNode* current_ = nullptr;
    bool stoppable_;
    bool continue_ = true;
    std::string name_;
    void* userData_;
};

class TreeIteratorDFS : public TreeIterator {
public:
    TreeIteratorDFS(TreeNode* root, void* userData = nullptr, bool stoppable = false,
                    std::string_view name = DefaultIteratorName);

    TreeNode* Next() override;
    TreeNode* NextStoppable() override;
    void Visit() override {}

    // The hooks; a hook may delete the node it is given.
    virtual void OnDescend(TreeNode* /*child*/) {}
    virtual void OnSibling(TreeNode* /*sibling*/) {}
    virtual void OnAscend(TreeNode* /*parent*/) {}
    virtual void OnLeaveUp(TreeNode* /*node*/) {}
    virtual void OnLeaveToSibling(TreeNode* /*node*/) {}
    virtual void OnLeaveDown(TreeNode* /*node*/) {}
    virtual void OnNodeDone(TreeNode* /*node*/) {}

private:
    TreeNode* Step(bool checkContinue);
};
