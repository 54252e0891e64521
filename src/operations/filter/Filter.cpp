/*
 * Decides by up to two condition lists whether an attribute object passes, and copies the passing
 * part of a tree. Passes and PassesAs both end in Evaluate, and the copying methods ask Passes for
 * each leaf that has attributes. Both copies go through Copy, which builds a level with CopyLevel
 * and recurses, or hands the containers to worker threads through CopyInParallel. The inspections
 * reach the same tests through an object registered during static initialization.
 */
#include "operations/filter/Filter.h"

#include "inspection/InspectionFilter.h"
#include "model/tree/TreeIterator.h"
#include "model/tree/WalkPieces.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/grouping/ChildOrder.h"
#include "shared/log/Exception.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Must come before the cast to std::size_t: a level of -1 would turn into a huge index into
// levels_.
bool IsLevelIndex(int32_t level)
{
    return level == 0 || level == 1;
}

// A stored value outside the three choices (a filter file can hold any number) applies to both.
bool AppliesTo(const ConditionList& level, bool folder)
{
    switch (level.GetApplyTo()) {
    case ApplyTo::Files: return !folder;
    case ApplyTo::Folders: return folder;
    default: return true;
    }
}

// The inspections' view of a filter; installed while this file is part of the program, which
// it is whenever a filter can exist.
class FilterInspectionTests : public InspectionFilterTests {
public:
    // Gives a pointer to the slot itself, which stays owned by the InspectionFilters object; a
    // role other than Pre gets the Post slot.
    HeldObject<Filter>* Held(InspectionFilterRole role) const override
    {
        InspectionFilters* kept = TheInspectionFilters();
        if (kept == nullptr)
            return nullptr;
        return role == InspectionFilterRole::Pre ? &kept->Pre : &kept->Post;
    }
    bool HoldsCondition(const Filter& filter) const override { return filter.HoldsConditions(); }
    bool Accepts(const Filter& filter, const FATFile& object, bool asFolder) const override
    {
        return filter.PassesAs(object, asFolder);
    }
    void ClearModified(Filter& filter) const override { filter.SetModified(false); }
};

const FilterInspectionTests inspectionTests;
// The comma expression turns the registering call into an initializer, so it runs at start-up. It
// must stay below inspectionTests, which has to be constructed before its address is handed out.
[[maybe_unused]] const bool inspectionTestsInstalled = (SetInspectionFilterTests(&inspectionTests), true);

// The FilterResetIterator: clears the flag of every node.
class FilterResetIterator : public TreeIteratorDFS {
public:
    explicit FilterResetIterator(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override
    {
        if (TreeNode* node = GetCurrent())
            node->SetFlag(0);
    }
};

} // namespace

Filter::Filter() = default;

// Gives the copy ConditionList objects of its own. searchResultsRoot_ is left out, so it starts as
// null in the copy; Swap, in contrast, exchanges it.
Filter::Filter(const Filter& source)
    : Base(source), combination_(source.combination_), secondLevel_(source.secondLevel_), modified_(source.modified_),
      removeEmptyFolders_(source.removeEmptyFolders_)
{
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (source.levels_[i])
            levels_[i] = MakeOwned<ConditionList>(*source.levels_[i]);
    }
}

Filter::~Filter() = default;

ConditionList* Filter::GetLevel(int32_t level) const
{
    return IsLevelIndex(level) ? levels_[static_cast<std::size_t>(level)].Get() : nullptr;
}

void Filter::SetLevel(OwnedPtr<ConditionList> list, int32_t level)
{
    // With an index other than 0 or 1 the list, taken by value, is destroyed on return and the
    // filter keeps its levels.
    if (IsLevelIndex(level))
        levels_[static_cast<std::size_t>(level)] = std::move(list);
}

void Filter::DeleteLevels()
{
    for (OwnedPtr<ConditionList>& level : levels_)
        level.Reset();
}

bool Filter::AddCondition(int32_t level, OwnedPtr<ConditionExpr>& condition)
{
    if (!IsLevelIndex(level))
        return false;
    OwnedPtr<ConditionList>& list = levels_[static_cast<std::size_t>(level)];
    if (!list)
        list = MakeOwned<ConditionList>(MatchMode::Any);
    return list->Add(condition);
}

void Filter::ClearLevel(int32_t level)
{
    if (IsLevelIndex(level))
        levels_[static_cast<std::size_t>(level)].Reset();
}

void Filter::RemoveCondition(int32_t level, int32_t index)
{
    ConditionList* list = GetLevel(level);
    if (list == nullptr)
        return;
    list->Remove(index);
    // An emptied list must go as a whole, since IsEmpty and Evaluate take a level as present when
    // its list exists, whatever it holds.
    if (list->GetCount() == 0)
        ClearLevel(level);
}

bool Filter::ReplaceCondition(int32_t level, int32_t index, OwnedPtr<ConditionExpr> condition)
{
    ConditionList* list = GetLevel(level);
    if (list == nullptr)
        return false;
    list->Replace(index, std::move(condition));
    return true;
}

// Looks at the lists alone: a list without conditions makes the filter non-empty here, while
// HoldsConditions would still answer false. Neither looks at secondLevel_.
bool Filter::IsEmpty() const
{
    return !levels_[0] && !levels_[1];
}

bool Filter::HoldsConditions() const
{
    for (const OwnedPtr<ConditionList>& level : levels_) {
        if (level && level->GetCondition(0) != nullptr)
            return true;
    }
    return false;
}

bool Filter::Accept(const FATFile* object) const
{
    if (object == nullptr)
        throw Exception("No file attribute found", ExceptionSeverity::Fatal, "Filter", 258);
    return Passes(*object);
}

bool Filter::Passes(const FATFile& object) const
{
    return Evaluate(object, nullptr);
}

bool Filter::PassesAs(const FATFile& object, bool asFolder) const
{
    return Evaluate(object, &asFolder);
}

// A null asFolder means that Apply To is not consulted, which a plain bool could not express. Or
// stops at the first level that passes, And at the first that fails; otherwise the last level
// tested decides. For example, with Or, level 0 false and level 1 true give true, but level 0
// false with level 1 absent gives false.
bool Filter::Evaluate(const FATFile& object, const bool* asFolder) const
{
    // Stays true when no level is tested, so a filter without levels lets everything through.
    bool result = true;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (i == 1 && !secondLevel_)
            break;
        // Skipping leaves the result untouched, so under either combination the remaining level
        // decides alone.
        if (!levels_[i] || (asFolder != nullptr && !AppliesTo(*levels_[i], *asFolder)))
            continue;
        result = levels_[i]->Evaluate(object);
        if (result && combination_ == LevelCombination::Or)
            return true;
        if (!result && combination_ == LevelCombination::And)
            return false;
    }
    return result;
}

void Filter::CopyAccepted(const TreeNode& source, TreeNode& copy, std::size_t threads) const
{
    Copy<false>(source, copy, threads);
}

void Filter::ClearFlagsAndCopyAccepted(TreeNode& source, TreeNode& copy, std::size_t threads) const
{
    Copy<true>(source, copy, threads);
}

// One level of the copy: the source's leaves that pass and its containers as `copyBelow` copies
// them, each container with what it keeps below.
template <bool ClearFlags, typename CopyContainer>
void Filter::CopyLevel(Source<ClearFlags>& source, TreeNode& copy, CopyContainer&& copyBelow) const
{
    OrderedChildren kept;
    for (auto* child = source.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        // Has to precede the clone, which would otherwise carry the old flag into the copy.
        if constexpr (ClearFlags)
            child->SetFlag(0);
        const int32_t kind = child->GetKind();
        if (kind == NodeKind::Leaf) {
            const FATFile* attributes = child->GetAttributes();
            if (attributes != nullptr && Passes(*attributes))
                kept.Add(OwnedTree(child->Clone(false).Release()), kind, child->GetName());
            continue;
        }
        // Nodes of other kinds are left out together with all that lies below them.
        if (kind != NodeKind::Mail && kind != NodeKind::Folder)
            continue;
        OwnedTree clone = copyBelow(*child);
        // Tested after the container's own children were copied, so emptiness works its way up: if
        // folder A holds just B, and B just a leaf that fails, B is dropped first and A is then
        // empty too. The copy's root is the caller's and is not dropped here.
        if (!(removeEmptyFolders_ && clone->HasNoChildren()))
            kept.Add(std::move(clone), kind, child->GetName());
    }
    kept.LinkUnder(copy);
}

template <bool ClearFlags>
void Filter::Copy(Source<ClearFlags>& source, TreeNode& copy, std::size_t threads) const
{
    if (threads > 1) {
        CopyInParallel<ClearFlags>(source, copy, threads);
        return;
    }
    // Clone(false) gives the container without its children; the recursion then fills it with
    // those that pass, on the current thread.
    CopyLevel<ClearFlags>(source, copy, [this](Source<ClearFlags>& container) {
        OwnedTree clone(container.Clone(false).Release());
        Copy<ClearFlags>(container, *clone.Get(), 1);
        return clone;
    });
}

// The containers below the source are copied on worker threads, each with its whole subtree,
// and then take their places in the level. Below a single container the next level is shared
// out instead. Every node is reached by one thread only.
template <bool ClearFlags>
void Filter::CopyInParallel(Source<ClearFlags>& source, TreeNode& copy, std::size_t threads) const
{
    std::vector<Source<ClearFlags>*> containers;
    for (auto* child = source.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if constexpr (ClearFlags)
            child->SetFlag(0); // before the clone that copies it
        if (child->GetKind() == NodeKind::Mail || child->GetKind() == NodeKind::Folder)
            containers.push_back(child);
    }
    // One slot per container, sized beforehand, so the workers write to different elements and
    // need no lock.
    std::vector<OwnedTree> copies(containers.size());
    const auto copyOne = [&](std::size_t i, std::size_t below) {
        OwnedTree clone(containers[i]->Clone(false).Release());
        Copy<ClearFlags>(*containers[i], *clone.Get(), below);
        copies[i] = std::move(clone);
    };
    // A lone container would keep one worker busy with the whole tree, so it is copied on this
    // thread and the full thread count is passed down to where the tree branches.
    if (containers.size() == 1) {
        copyOne(0, threads);
    } else {
        // The failure with the lowest index is rethrown before anything is linked under the copy
        // at this level; the finished clones are freed with the vector.
        for (const std::exception_ptr& failure :
             RunPieces(containers.size(), threads, [&](std::size_t i) { copyOne(i, 1); })) {
            if (failure)
                std::rethrow_exception(failure);
        }
    }
    std::size_t next = 0;
    // Relies on CopyLevel asking for containers in the order they were collected above, once each.
    // Both loops must therefore keep the same test for Mail and Folder, or clones would be filed
    // under another container's name.
    CopyLevel<ClearFlags>(source, copy, [&](Source<ClearFlags>&) { return std::move(copies[next++]); });
}

void Filter::Swap(Filter& other) noexcept
{
    std::swap(levels_, other.levels_);
    std::swap(combination_, other.combination_);
    std::swap(secondLevel_, other.secondLevel_);
    std::swap(modified_, other.modified_);
    std::swap(removeEmptyFolders_, other.removeEmptyFolders_);
    std::swap(searchResultsRoot_, other.searchResultsRoot_);
}

void ResetTreeFlags(TreeNode* root)
{
    if (root == nullptr)
        return;
    FilterResetIterator reset(root);
    reset.Run();
}
