/*
 * Drives a depth-first walk: Run prepares the sentinel, then alternates one step with one Visit
 * until a step returns null, and closes with WrapUp. Step moves the current node and calls the
 * hooks between two visits, so a container is visited before its children and left after them.
 */
#include "model/tree/TreeIterator.h"

#include <cstdio>

#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "shared/log/Exception.h"

namespace {

void Say(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

TreeIterator::TreeIterator(TreeNode* root, void* userData, bool stoppable, std::string_view name)
    : root_(root), stoppable_(stoppable), name_(name), userData_(userData)
{}

TreeIterator::~TreeIterator() = default;

bool TreeIterator::Initialize()
{
    if (!root_) {
        Say("Failed to Initialize. There is no Tree to iterate on.\n");
        Say("Please set a Root for the Tree and try again.\n");
        return false;
    }
    // The sentinel is made once and kept; a later Initialize only puts the current node back on
    // it.
    if (!sentinel_) {
        // The climb ends at the root's real parent, so a subtree's walk never reaches that
        // parent's siblings. The root's own following siblings are still walked.
        stopNode_ = root_->GetParent();
        FileAttributesParams params;
        params.Template = root_->GetAttributes() ? root_->GetAttributes()->GetTemplate() : nullptr;
        params.Kind = FileKind::Plain;
        sentinel_ = CreateTreeNode(NodeKind::Folder, CreateFileAttributes(params));
        if (!sentinel_) {
            Say("Quiddex Internal Error: Failed to Initialize Tree Iterator.\n");
            return false;
        }
        // The root's own parent link stays as it is.
        sentinel_->SetFirstChild(root_);
    }
    current_ = sentinel_.Get();
    return true;
}

bool TreeIterator::WrapUp()
{
    if (!root_) {
        Say("Failed to WrapUp. There is no Tree to wrap on.\n");
        return false;
    }
    return true;
}

int32_t TreeIterator::Run()
{
    if (!root_) {
        Say("Failed to Run Iterator. There is no Tree to iterate on.\n");
        Say("Please set a Root for the Tree and try again.\n");
        return 0;
    }
    if (!Initialize()) {
        Say("Failed to Initialize Iterator.\n");
        WrapUp();
        return 0;
    }
    if (stoppable_) {
        while (NextStoppable())
            Visit();
        WrapUp();
        // Nothing sets continue_ back to true, so another Run after Stop returns 0.
        return continue_ ? 1 : 0;
    }
    while (Next())
        Visit();
    WrapUp();
    return 1;
}

TreeIteratorDFS::TreeIteratorDFS(TreeNode* root, void* userData, bool stoppable, std::string_view name)
    : TreeIterator(root, userData, stoppable, name)
{}

TreeNode* TreeIteratorDFS::Next()
{
    // The current node is null until Initialize sets it, so stepping before that throws.
    if (!GetCurrent())
        throw Exception("No Node Found", ExceptionSeverity::Fatal, "TreeIterator", 194);
    return Step(false);
}

TreeNode* TreeIteratorDFS::NextStoppable()
{
    if (!IsStoppable())
        throw Exception("Trying to Stop an UnStoppable Tree Visit", ExceptionSeverity::Fatal, "TreeIterator", 273);
    if (!GetCurrent())
        throw Exception("No Node Found", ExceptionSeverity::Fatal, "TreeIterator", 280);
    return Step(true);
}

// One pre-order step. Next sibling and parent are read before the hooks run, so a hook may
// delete the node it is given.
TreeNode* TreeIteratorDFS::Step(bool checkContinue)
{
    // Asked before each hook: a Stop in one hook keeps the step's later hooks from running, while
    // a Stop in its last hook still lets the returned node be visited.
    const auto stopped = [&] { return checkContinue && !GetContinue(); };
    TreeNode* node = GetCurrent();
    if (TreeNode* child = node->GetFirstChild()) {
        if (stopped())
            return nullptr;
        OnLeaveDown(node);
        SetCurrent(child);
        if (stopped())
            return nullptr;
        OnDescend(child);
        return child;
    }
    // Leaving the last leaf of a folder that has a next sibling calls OnLeaveUp and OnNodeDone for
    // the leaf, OnAscend for the folder, then OnLeaveToSibling and OnNodeDone for the folder and
    // OnSibling for its sibling, all in one step.
    while (true) {
        if (TreeNode* sibling = node->GetNext()) {
            SetCurrent(sibling);
            if (stopped())
                return nullptr;
            OnLeaveToSibling(node);
            if (stopped())
                return nullptr;
            OnNodeDone(node);
            if (stopped())
                return nullptr;
            OnSibling(sibling);
            return sibling;
        }
        TreeNode* parent = node->GetParent();
        if (stopped())
            return nullptr;
        OnLeaveUp(node);
        if (stopped())
            return nullptr;
        OnNodeDone(node);
        if (stopped())
            return nullptr;
        OnAscend(parent);
        // Tested after OnAscend, so that hook also gets the root's parent, which is null for a
        // root without one.
        if (parent == GetStopNode() || !parent)
            return nullptr;
        node = parent;
    }
}
