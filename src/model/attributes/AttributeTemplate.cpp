/*
 * Fills the catalogue with the fixed rows first and the custom ones after them, then answers
 * lookups and keeps the selected list. Buckets own the nodes through their chains, while the
 * selected list and the cursor only point at them, so changing the selection never frees a
 * definition. Definitions come in through Add, which files each one by id and raises the count.
 * That count also supplies the next custom id, so the fixed rows have to be in before the custom
 * ones.
 */
#include "model/attributes/AttributeTemplate.h"

#include <utility>

#include "model/attributes/AttributeTable.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/values/NameCompare.h"

namespace {

std::size_t BucketOf(int32_t id)
{
    // The mask works as a remainder because the bucket count is a power of two: id 200 lands in
    // bucket 200, id 260 in bucket 4. The cast keeps a negative id in range, so -1 gives 255.
    return static_cast<uint32_t>(id) & (AttributeBucketCount - 1);
}

AttributeDefinitionFields FieldsOfRow(const AttributeTableRow& row)
{
    // Values are matched to the fields by position, so their order here must follow the
    // declaration of AttributeDefinitionFields. The row's column width goes in twice.
    return {row.Id,
            row.Key,
            row.ControlId,
            row.Category,
            row.ValueType,
            0,
            row.State,
            row.ColumnWidth,
            row.DisplayName,
            row.ColumnWidth,
            row.InitialValueWidth,
            row.Imposeable ? AttributeFlags::Imposeable : 0u};
}

} // namespace

AttributeTemplateNode::AttributeTemplateNode(OwnedPtr<AttributeDefinition> definition)
    : definition_(std::move(definition))
{}

// Chains are unlinked one node at a time, so a long chain never recurses deeply.
AttributeTemplateNode::~AttributeTemplateNode()
{
    // Each node gives up its successor before it is destroyed, so the nested destructor call finds
    // an empty chain and returns at once.
    AttributeTemplateNode* rest = nextInBucket_.Release();
    while (rest) {
        OwnedPtr<AttributeTemplateNode> doomed(rest);
        rest = doomed->nextInBucket_.Release();
    }
}

AttributeDefinition* SelectedAttributeCursor::Advance()
{
    if (current_)
        current_ = current_->GetNextSelected();
    return GetDefinition();
}

AttributeTemplate::AttributeTemplate(std::string_view name) : name_(name)
{
    AddFixedRows();
    customBase_ = count_;
    AddCustomRows();
}

AttributeTemplate::~AttributeTemplate() = default;

void AttributeTemplate::AddFixedRows()
{
    for (const auto& row : AttributeTable)
        Add(CreateAttributeDefinition(FieldsOfRow(row)));
}

void AttributeTemplate::AddCustomRows()
{
    // count_ is read afresh for each row, so the ids run on from customBase_: 200, 201 and so on
    // after 200 fixed rows. A refused definition leaves the count alone and its id goes to the
    // next row.
    for (const auto& row : CustomAttributeTable)
        Add(CreateCustomAttributeDefinition(row.Name, row.VarType, CustomTypeMode::FromVarType, count_));
}

int32_t AttributeTemplate::Add(OwnedPtr<AttributeDefinition> definition)
{
    if (!definition)
        return -1;
    // Id and state are read before the move below empties the pointer.
    const int32_t id = definition->GetId();
    // The whole state is compared, not one bit: Shown combined with another flag does not select
    // the attribute.
    const bool shown = definition->GetState() == AttributeState::Shown;
    auto node = MakeOwned<AttributeTemplateNode>(std::move(definition));
    AttributeTemplateNode* added = node.Get();
    AppendToBucket(std::move(node));
    if (shown)
        AppendToSelected(added);
    ++count_;
    return id;
}

void AttributeTemplate::AppendToBucket(OwnedPtr<AttributeTemplateNode> node)
{
    // Walking the owning links rather than the nodes lets an empty bucket and the end of a chain
    // be handled alike. New nodes go last, so Find returns the earliest of several with the same
    // id.
    OwnedPtr<AttributeTemplateNode>* link = &buckets_[BucketOf(node->GetDefinition().GetId())];
    while (*link)
        link = &(*link)->nextInBucket_;
    *link = std::move(node);
}

void AttributeTemplate::AppendToSelected(AttributeTemplateNode* node)
{
    node->nextSelected_ = nullptr;
    if (selectedTail_)
        selectedTail_->nextSelected_ = node;
    else
        selectedHead_ = node;
    selectedTail_ = node;
}

AttributeTemplateNode* AttributeTemplate::Find(int32_t id) const
{
    for (auto* node = buckets_[BucketOf(id)].Get(); node; node = node->GetNextInBucket())
        if (node->GetDefinition().GetId() == id)
            return node;
    return nullptr;
}

AttributeDefinition* AttributeTemplate::FindDefinition(int32_t id) const
{
    auto* node = Find(id);
    return node ? &node->GetDefinition() : nullptr;
}

AttributeTemplateNode* AttributeTemplate::FindByDisplayName(std::string_view displayName) const
{
    // A linear walk in bucket order; when names repeat, the first one met wins.
    for (AttributeTemplateIterator walk(*this); walk.GetNode(); walk.Next())
        if (EqualsIgnoringCase(walk.GetNode()->GetDefinition().GetDisplayName(), displayName))
            return walk.GetNode();
    return nullptr;
}

bool AttributeTemplate::IsSelected(int32_t id) const
{
    for (auto* node = selectedHead_; node; node = node->GetNextSelected())
        if (node->GetDefinition().GetId() == id)
            return true;
    return false;
}

SelectedAttributeCursor& AttributeTemplate::ResetCursor()
{
    cursor_ = MakeOwned<SelectedAttributeCursor>(selectedHead_);
    return *cursor_;
}

AttributeDefinition* AttributeTemplate::FirstSelected()
{
    return ResetCursor().GetDefinition();
}

AttributeDefinition* AttributeTemplate::NextSelected()
{
    return cursor_ ? cursor_->Advance() : nullptr;
}

void AttributeTemplate::ClearSelected()
{
    // A cursor must not stand on a list that no longer exists.
    cursor_.Replace(nullptr);
    // The next link is read and cut in one step. The nodes stay in their buckets and can be
    // selected again.
    for (auto* node = selectedHead_; node;)
        node = std::exchange(node->nextSelected_, nullptr);
    selectedHead_ = selectedTail_ = nullptr;
}

bool AttributeTemplate::AppendSelected(int32_t id)
{
    auto* node = Find(id);
    // A node has a single selected link, so adding it twice would break the list: with A, B, C
    // selected, appending A again would clear its link and lose B and C.
    if (!node || IsSelected(id))
        return false;
    AppendToSelected(node);
    return true;
}

AttributeTemplateIterator::AttributeTemplateIterator(const AttributeTemplate& catalogue)
    : buckets_(catalogue.GetBuckets()), current_(buckets_[0].Get())
{}

AttributeTemplateNode* AttributeTemplateIterator::Next()
{
    if (!current_)
        return nullptr;
    current_ = current_->GetNextInBucket();
    // The bucket index is checked before it advances, so the walk ends after the last bucket
    // without reading past the array.
    if (!current_ && bucket_ + 1 < buckets_.size())
        current_ = buckets_[++bucket_].Get();
    return current_;
}
