// A filter: up to two levels of conditions combined with Or or And. It decides whether an
// attribute object passes and copies the part of a tree that passes. Filters are saved to and
// loaded from filter files (FilterFile.cpp).
#pragma once

#include "model/tree/TreeNode.h"
#include "operations/filter/ConditionList.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/PreFilterSettings.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"
#include "shared/boxes/UserInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

enum class LevelCombination : int32_t { And = 0, Or = 1 };

// The settings a filter file goes through, taken at the command's edge: the remembered filter
// file paths (the pre-inspection one in pre-inspection mode), the Work folder the chooser starts
// in without one, and the header mirror the filter dialogs read back.
struct FilterFileSettings {
    FolderSettings& Folders;
    PreFilterSettings& PreFilter;
};

class Filter : public Base {
public:
    Filter();
    Filter(const Filter& source);
    Filter& operator=(const Filter&) = delete;
    ~Filter() override;

    ConditionList* GetLevel(int32_t level) const;
    void SetLevel(OwnedPtr<ConditionList> list, int32_t level);
    LevelCombination GetCombination() const { return combination_; }
    void SetCombination(LevelCombination combination) { combination_ = combination; }
    bool GetSecondLevel() const { return secondLevel_; }
    void SetSecondLevel(bool set) { secondLevel_ = set; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool GetRemoveEmptyFolders() const { return removeEmptyFolders_; }
    void SetRemoveEmptyFolders(bool remove) { removeEmptyFolders_ = remove; }
    TreeNode* GetSearchResultsRoot() const { return searchResultsRoot_; }
    void SetSearchResultsRoot(TreeNode* root) { searchResultsRoot_ = root; }

    void DeleteLevels();
    // Creates the level (Any) when absent; false, the caller keeping the condition, when full.
    bool AddCondition(int32_t level, OwnedPtr<ConditionExpr>& condition);
    void ClearLevel(int32_t level);
    // A level left without conditions is deleted.
    void RemoveCondition(int32_t level, int32_t index);
    bool ReplaceCondition(int32_t level, int32_t index, OwnedPtr<ConditionExpr> condition);
    bool IsEmpty() const;
    // Whether a level exists with a first condition.
    bool HoldsConditions() const;

    // Throws Exception "No file attribute found" for a null object.
    bool Accept(const FATFile* object) const;
    // The test itself: level 0, then level 1 while the second-level flag is set.
    bool Passes(const FATFile& object) const;
    // The inspections' test: as Passes, but a level whose Apply To leaves out the object's kind
    // counts as absent, so an object no level applies to passes.
    bool PassesAs(const FATFile& object, bool asFolder) const;
    // Adds below the copy (a clone of the source container) clones of the leaves that pass and of
    // every mail and folder, recursively; containers left empty are dropped while the
    // remove-empty-folders flag is set. Nodes without an attribute object never pass.
    // With more than one thread the leaves are tested on that many first; the copy is the same.
    void CopyAccepted(const TreeNode& source, TreeNode& copy, std::size_t threads = 1) const;
    // The same, clearing the flag of every node below the source on the way, as ResetTreeFlags
    // would before: one walk where two would reach every node of a large tree.
    void ClearFlagsAndCopyAccepted(TreeNode& source, TreeNode& copy, std::size_t threads = 1) const;

    // The filter file through the installed chooser (see FilterFile.h). A cancelled dialog gives
    // true and leaves everything as it was. False means nothing was changed; the reason goes to
    // the log and, when asked for, to `refusal`. Load without an owner reads the remembered path.
    bool Save(WindowHandle owner, const FilterFileSettings& settings, std::string* refusal = nullptr);
    bool Load(WindowHandle owner, const FilterFileSettings& settings, std::string* refusal = nullptr);
    // Loads the given file; on refusal the filter stays as it was and `refusal` says why. The
    // header of a loaded file is mirrored into `mirror` when one is given.
    bool LoadFrom(const std::string& path, std::string& refusal, PreFilterSettings* mirror = nullptr);
    bool SaveTo(const std::string& path, std::string& refusal) const;

    void Swap(Filter& other) noexcept;

private:
    bool Evaluate(const FATFile& object, const bool* asFolder) const;
    template <bool ClearFlags>
    using Source = std::conditional_t<ClearFlags, TreeNode, const TreeNode>;
    template <bool ClearFlags>
    void Copy(Source<ClearFlags>& source, TreeNode& copy, std::size_t threads) const;
    template <bool ClearFlags>
    void CopyInParallel(Source<ClearFlags>& source, TreeNode& copy, std::size_t threads) const;
    template <bool ClearFlags, typename CopyContainer>
    void CopyLevel(Source<ClearFlags>& source, TreeNode& copy, CopyContainer&& copyBelow) const;

    std::array<OwnedPtr<ConditionList>, 2> levels_;
    LevelCombination combination_ = LevelCombination::Or;
    bool secondLevel_ = false;
    bool modified_ = false;
    bool removeEmptyFolders_ = true;
    TreeNode* searchResultsRoot_ = nullptr;
};

// Clears the flag of every node of a tree, as each filtering does first.
void ResetTreeFlags(TreeNode* root);
