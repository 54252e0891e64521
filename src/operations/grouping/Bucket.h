// The levels of a grouping. Each level names itself, reads its attribute's value from a file,
// orders a value against an existing folder of the level and makes the folder for a value that
// has none yet. A missing value (no value, or a blank text) is passed as null.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/tree/TreeNode.h"
#include "operations/grouping/BucketSpec.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A value's side of a level's order, taken once per file: a grouping compares each file with
// several folders of every level.
struct BucketKey {
    const PropertyValue* Value = nullptr; // null: the value is missing
    std::optional<std::string> Label;     // the bucket label, where the level orders by it
    int64_t Number = 0;                   // the size, where the level orders by it
    char Letter = 0;                      // the first letter, where the level orders by it
};

// A folder's side, taken once per folder; the name is the folder's own text.
struct FolderKey {
    std::string_view Name;
    bool HoldsMissing = false; // the level's missing-value folder
    std::optional<int64_t> Low;
    std::optional<int64_t> High;
};

class GroupLevel {
public:
    virtual ~GroupLevel() = default;
    // Display name, tag and "(+)" or "(-)".
    virtual std::string GetLevelName() const = 0;
    virtual const PropertyValue* GetValue(const FATFile& attributes) const = 0;
    virtual bool HasValue(const FATFile& attributes) const = 0;
    virtual BucketKey MakeKey(const PropertyValue* value) = 0;
    // The folder must outlive its key.
    virtual FolderKey MakeFolderKey(const TreeNode& folder) const = 0;
    // Below 0 when the value's bucket sorts before the folder, 0 when the folder is its bucket.
    virtual int Compare(const FolderKey& folder, const BucketKey& key) = 0;
    int Compare(const TreeNode& folder, const PropertyValue* value)
    {
        return Compare(MakeFolderKey(folder), MakeKey(value));
    }
    // The folder of the value's bucket; its object reads `settings`.
    virtual OwnedPtr<TreeNode> MakeVirtualFolder(const PropertyValue* value, const KindSettings& settings) = 0;
};

// Null for a refinement no bucket is made for (a refined 64-bit attribute other than FILE_SIZE,
// a text refinement of another sub-type).
std::unique_ptr<GroupLevel> CreateBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending,
                                         const BucketSpec* spec);

// The label of the folder a value goes to; a missing value's is "!No '<display name>'".
std::string BucketLabel(GroupLevel& level, const PropertyValue* value);
