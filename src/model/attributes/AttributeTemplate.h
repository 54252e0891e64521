// The live attribute catalogue of a result: a definition for every known id in 256 buckets, the
// ordered list of selected attributes (the shown columns), and a cursor over that list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/attributes/AttributeDefinition.h"
#include "shared/base/OwnedPtr.h"
#include "shared/base/RefCounted.h"

inline constexpr std::size_t AttributeBucketCount = 256;
inline constexpr std::string_view DefaultTemplateName = "Default Template";

// Holds one definition; owns the rest of its bucket chain, and links (without owning) the next
// node of the selected list.
class AttributeTemplateNode : public Base {
public:
    explicit AttributeTemplateNode(OwnedPtr<AttributeDefinition> definition);
    ~AttributeTemplateNode() override;

    AttributeDefinition& GetDefinition() const { return *definition_; }
    AttributeTemplateNode* GetNextInBucket() const { return nextInBucket_.Get(); }
    AttributeTemplateNode* GetNextSelected() const { return nextSelected_; }

private:
    friend class AttributeTemplate;
    OwnedPtr<AttributeDefinition> definition_;
    OwnedPtr<AttributeTemplateNode> nextInBucket_;
    AttributeTemplateNode* nextSelected_ = nullptr;
};

// A walking position over a selected list.
class SelectedAttributeCursor : public Base {
public:
    explicit SelectedAttributeCursor(AttributeTemplateNode* head) : current_(head) {}

    AttributeTemplateNode* GetNode() const { return current_; }
    AttributeDefinition* GetDefinition() const { return current_ ? &current_->GetDefinition() : nullptr; }
    // Steps to the next selected node; stays at the end once there.
    AttributeDefinition* Advance();

private:
    AttributeTemplateNode* current_;
};

using AttributeBuckets = std::array<OwnedPtr<AttributeTemplateNode>, AttributeBucketCount>;

class AttributeTemplate : public RefCounted {
public:
    explicit AttributeTemplate(std::string_view name);
    ~AttributeTemplate() override;
    AttributeTemplate(const AttributeTemplate&) = delete;
    AttributeTemplate& operator=(const AttributeTemplate&) = delete;

    AttributeTemplateNode* Find(int32_t id) const;
    AttributeDefinition* FindDefinition(int32_t id) const;
    AttributeTemplateNode* FindByDisplayName(std::string_view displayName) const;

    // Appends the definition to its bucket (and to the selected list when its state is Shown) and
    // returns its id; a null definition adds nothing and gives -1.
    int32_t Add(OwnedPtr<AttributeDefinition> definition);

    bool IsSelected(int32_t id) const;
    AttributeDefinition* FirstSelected();
    AttributeDefinition* NextSelected();

    // The selection pages and the column settings rebuild the shown list with these two.
    void ClearSelected();
    // Appends a defined id that is not selected yet; answers whether it was appended.
    bool AppendSelected(int32_t id);

    AttributeTemplateNode* GetSelectedHead() const { return selectedHead_; }
    AttributeTemplateNode* GetSelectedTail() const { return selectedTail_; }
    SelectedAttributeCursor* GetCursor() const { return cursor_.Get(); }
    // Replaces the template's cursor by a new one on the head of the selected list.
    SelectedAttributeCursor& ResetCursor();

    int32_t GetCount() const { return count_; }
    int32_t GetCustomBase() const { return customBase_; }
    const std::string& GetName() const { return name_; }
    const AttributeBuckets& GetBuckets() const { return buckets_; }

private:
    void AddFixedRows();
    void AddCustomRows();
    void AppendToBucket(OwnedPtr<AttributeTemplateNode> node);
    void AppendToSelected(AttributeTemplateNode* node);

    AttributeBuckets buckets_;
    AttributeTemplateNode* selectedHead_ = nullptr;
    AttributeTemplateNode* selectedTail_ = nullptr;
    int32_t count_ = 0;
    int32_t customBase_ = 0;
    std::string name_;
    OwnedPtr<SelectedAttributeCursor> cursor_;
};

// Walks the definitions bucket by bucket and along each chain; stops at the first empty bucket.
class AttributeTemplateIterator : public Base {
public:
    explicit AttributeTemplateIterator(const AttributeTemplate& catalogue);

    AttributeTemplateNode* GetNode() const { return current_; }
    AttributeTemplateNode* Next();

private:
    const AttributeBuckets& buckets_;
    std::size_t bucket_ = 0;
    AttributeTemplateNode* current_;
};
