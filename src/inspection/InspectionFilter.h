// The kept condition filters as the inspections see them. The filters are built above the
// inspection, so their side installs these tests and the inspection never needs their type.
#pragma once

#include "settings/HeldObject.h"
#include "shared/boxes/UserInterface.h"

#include <optional>
#include <string>

class FATFile;
class Filter;
class TreeNode;

// Which of the kept filters: the one applied while walking, or the one of the result list.
enum class InspectionFilterRole { Pre, Post };

class InspectionFilterTests {
public:
    virtual ~InspectionFilterTests() = default;
    // Where the filters' side keeps the filter of the role; null while nothing keeps them.
    virtual HeldObject<Filter>* Held(InspectionFilterRole role) const = 0;
    // Whether one of the filter's levels holds a condition.
    virtual bool HoldsCondition(const Filter& filter) const = 0;
    // Whether the object passes as a file or, with `asFolder`, as a folder.
    virtual bool Accepts(const Filter& filter, const FATFile& object, bool asFolder) const = 0;
    virtual void ClearModified(Filter& filter) const = 0;
};

// The installed tests, or null (then no filter is held: only their side makes filters).
const InspectionFilterTests* TheInspectionFilterTests();
// Installs `tests` (not owned) and returns the ones installed before.
const InspectionFilterTests* SetInspectionFilterTests(const InspectionFilterTests* tests);

// The question of a filter set before the run, asked once when it holds a condition: kept, its
// modified flag is cleared; declined, the filter is deleted and its file path freed. Without
// installed prompts it is kept.
void PromptHeldFilter(HeldObject<Filter>& filter, std::optional<std::string>& path, WindowHandle owner);
// The same for the kept filter of the role; nothing to ask while none is kept.
void PromptHeldFilter(InspectionFilterRole role, std::optional<std::string>& path, WindowHandle owner);

// Whether the kept pre-inspection filter lets the object in; all pass without one.
bool PassesPreInspectionFilter(const FATFile& object, bool asFolder);
// The node just added when the filter lets its object in; otherwise it is unlinked and deleted
// with what it holds, and the answer is null.
TreeNode* KeptByPreInspectionFilter(TreeNode* node, bool asFolder);
