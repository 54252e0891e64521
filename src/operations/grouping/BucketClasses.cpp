/*
 * Places values in named folders by making a key from the value and one from the folder and
 * comparing the two. ValueBucket holds the common path: MakeKey calls Prepare for a present value,
 * Compare settles the missing-value cases and leaves the rest to CompareValue, and
 * MakeVirtualFolder builds a new folder. The size, letter and range classes override the steps
 * where label text does not decide the order. SizeBucket carries state between calls, as its
 * MakeLabel leaves behind the bounds that MakeVirtualFolder reads.
 */
#include "operations/grouping/BucketClasses.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/attributes/FileAttributesParams.h"
#include "model/kinds/FileKind.h"
#include "model/values/NameCompare.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Written as a folder name by MakeLabel and recognised by that name in CompareValue, so both must
// use this one text.
constexpr std::string_view NoAlphaLabel = "!No 'Alpha'";

const AttributeDefinition* Definition(AttributeTemplate* catalogue, int32_t id)
{
    return catalogue != nullptr ? catalogue->FindDefinition(id) : nullptr;
}

std::optional<int64_t> Int64Value(const TreeNode& node, int32_t id)
{
    const FATFile* attributes = node.GetAttributes();
    const PropertyValue* value = attributes != nullptr ? attributes->GetValue(id) : nullptr;
    // The type is checked before the raw pointer is read as int64_t. A folder with no attributes,
    // no such value or another type gives no bound.
    if (value == nullptr || value->GetType() != PropertyType::Int64)
        return std::nullopt;
    return *static_cast<const int64_t*>(value->GetRawValue());
}

} // namespace

ValueBucket::ValueBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending)
    : catalogue_(catalogue), propertyId_(propertyId), descending_(descending)
{
    const AttributeDefinition* definition = Definition(catalogue, propertyId);
    type_ = definition != nullptr ? definition->GetValueType() : PropertyType::None;
    // Without a definition the display name is empty and the label becomes "!No ''".
    missing_ = "!No '" + (definition != nullptr ? definition->GetDisplayName() : std::string()) + "'";
}

std::string ValueBucket::GetLevelName() const
{
    const AttributeDefinition* definition = Definition(catalogue_, propertyId_);
    std::string name = definition != nullptr ? definition->GetDisplayName() : std::string();
    // A month level on an attribute displayed as Created reads "Created[M](+)" when ascending.
    return name + GetTag() + (descending_ ? "(-)" : "(+)");
}

const PropertyValue* ValueBucket::GetValue(const FATFile& attributes) const
{
    return attributes.GetValue(propertyId_);
}

bool ValueBucket::HasValue(const FATFile& attributes) const
{
    return attributes.Has(propertyId_);
}

BucketKey ValueBucket::MakeKey(const PropertyValue* value)
{
    BucketKey key;
    // The key holds just a pointer that LabelOf may follow later, so the value must outlive the
    // key.
    key.Value = value;
    if (value != nullptr)
        Prepare(key, *value);
    return key;
}

void ValueBucket::Prepare(BucketKey& key, const PropertyValue& value)
{
    key.Label = MakeLabel(value);
}

FolderKey ValueBucket::MakeFolderKey(const TreeNode& folder) const
{
    FolderKey key;
    key.Name = folder.GetName();
    key.HoldsMissing = EqualsIgnoringCase(key.Name, missing_);
    return key;
}

std::string_view ValueBucket::LabelOf(const BucketKey& key, std::string& made)
{
    // The view returned points into the key or into made, so both must outlive it. A key without a
    // label needs a non-null Value.
    if (key.Label)
        return *key.Label;
    made = MakeLabel(*key.Value);
    return made;
}

int ValueBucket::Compare(const FolderKey& folder, const BucketKey& key)
{
    // A missing value gives 0 against the folder named missing_, while a present value never gives
    // 0 there, even if its own label has the same text.
    int order = 0;
    std::string made;
    if (key.Value == nullptr)
        order = CompareIgnoringCase(missing_, folder.Name);
    else if (folder.HoldsMissing)
        // Keeps every present value out of the missing-value folder, in the order of the labels.
        order = CompareIgnoringCase(LabelOf(key, made), missing_) < 0 ? -1 : 1;
    else
        order = CompareValue(folder, key);
    // The order is flipped here alone, so CompareValue overrides must return the ascending order.
    return descending_ ? -order : order;
}

int ValueBucket::CompareValue(const FolderKey& folder, const BucketKey& key)
{
    std::string made;
    return CompareIgnoringCase(LabelOf(key, made), folder.Name);
}

std::string ValueBucket::MakeLabel(const PropertyValue& value)
{
    return value.GetText(true);
}

OwnedPtr<TreeNode> ValueBucket::MakeVirtualFolder(const PropertyValue* value, const KindSettings& settings)
{
    // The label has to come first: SizeBucket::MakeLabel sets the fields that LowBound and
    // HighBound point to below. Those pointers lead into the level itself, and its next label
    // overwrites the fields.
    const std::string label = value != nullptr ? MakeLabel(*value) : missing_;
    FileAttributesParams params;
    params.Settings = &settings;
    params.Template = catalogue_;
    params.Kind = FileKind::VirtualFolder;
    params.VirtualFolderName = label;
    params.BucketKind = type_;
    params.BucketLow = value != nullptr ? LowBound() : nullptr;
    params.BucketHigh = value != nullptr ? HighBound() : nullptr;
    return CreateTreeNode(NodeKind::Folder, CreateFileAttributes(params));
}

SizeBucket::SizeBucket(AttributeTemplate* catalogue, bool descending, int64_t interval, int unitIndex)
    : ValueBucket(catalogue, FILE_SIZE, descending), interval_(interval), unitIndex_(unitIndex)
{}

namespace {

int64_t SizeOf(const PropertyValue& value)
{
    // A value of another type counts as size 0.
    return value.GetType() == PropertyType::Int64 ? *static_cast<const int64_t*>(value.GetRawValue()) : 0;
}

} // namespace

std::string SizeBucket::MakeLabel(const PropertyValue& value)
{
    const int64_t size = SizeOf(value);
    char text[64];
    if (interval_ <= 0) {
        // Zero padding makes text order follow numeric order for sizes of up to ten digits: 512
        // becomes "0000000512" and sorts before "0000002048".
        std::snprintf(text, sizeof text, "%010" PRId64, size);
        return text;
    }
    // Rounds down to a multiple of the interval. Size 2500 with interval 1024 and unit 1 gives low
    // 2048 and high 3072; 3072 >> 10 is 3, so the label is "Up to 00000003 KB".
    low_ = size / interval_ * interval_;
    high_ = low_ + interval_;
    static constexpr const char* Units[] = {" B", "KB", "MB", "GB", "TB"};
    std::snprintf(text, sizeof text, "Up to %08d %s", static_cast<int32_t>(high_ >> (10 * unitIndex_)),
                  Units[unitIndex_]);
    return text;
}

// By interval the bounds decide, and the label is only needed against the missing-value folder.
void SizeBucket::Prepare(BucketKey& key, const PropertyValue& value)
{
    if (interval_ <= 0)
        ValueBucket::Prepare(key, value);
    key.Number = SizeOf(value);
}

FolderKey SizeBucket::MakeFolderKey(const TreeNode& folder) const
{
    FolderKey key = ValueBucket::MakeFolderKey(folder);
    // The bounds come from the folder's attributes, since low_ and high_ belong to whichever label
    // was made last.
    key.Low = Int64Value(folder, LONG64_BUCKET_LOW);
    key.High = Int64Value(folder, LONG64_BUCKET_HIGH);
    return key;
}

int SizeBucket::CompareValue(const FolderKey& folder, const BucketKey& key)
{
    if (interval_ <= 0)
        return ValueBucket::CompareValue(folder, key);
    if (!folder.Low || !folder.High)
        return 1; // a folder without bounds holds the missing sizes, which sort first
    // Low belongs to the bucket and High to the next one: with 2048 and 3072, a size of 2048 gives
    // 0 and 3072 gives 1.
    if (key.Number < *folder.Low)
        return -1;
    return key.Number >= *folder.High ? 1 : 0;
}

char AlphabetBucket::Key(const PropertyValue& value)
{
    const std::string text = value.GetText(false);
    // Skips spaces but not tabs, and accepts ASCII letters alone: "  report" gives 'R', while
    // "7zip" or an accented first letter gives 0.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    const char key = text[first];
    if (key >= 'a' && key <= 'z')
        return static_cast<char>(key - 'a' + 'A');
    return key >= 'A' && key <= 'Z' ? key : 0;
}

std::string AlphabetBucket::MakeLabel(const PropertyValue& value)
{
    const char key = Key(value);
    return key != 0 ? std::string(1, key) : std::string(NoAlphaLabel);
}

void AlphabetBucket::Prepare(BucketKey& key, const PropertyValue& value)
{
    // Leaves the label out; LabelOf makes it if the key meets the missing-value folder.
    key.Letter = Key(value);
}

int AlphabetBucket::CompareValue(const FolderKey& folder, const BucketKey& key)
{
    // Values without a letter belong in this folder, and it sorts ahead of the letter folders.
    if (EqualsIgnoringCase(folder.Name, NoAlphaLabel))
        return key.Letter != 0 ? 1 : 0;
    if (key.Letter == 0)
        return -1;
    // Both sides are upper-case letters, so their difference is the order: 'C' against folder "A"
    // gives 2. An empty name counts as 0 and sorts before any letter.
    return key.Letter - (folder.Name.empty() ? 0 : folder.Name[0]);
}

StringRangeBucket::StringRangeBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending,
                                     const std::array<char, 10>& starts)
    : AlphabetBucket(catalogue, propertyId, descending)
{
    // Copies up to the first zero, so used_ counts the ranges. MakeLabel searches from the end,
    // which needs the starts in ascending order.
    for (char start : starts) {
        if (start == 0)
            break;
        starts_[static_cast<std::size_t>(used_++)] = start;
    }
}

std::string StringRangeBucket::MakeLabel(const PropertyValue& value)
{
    const char key = Key(value);
    // Finds the last start not above the key. With starts A, H and P, 'M' stops at H.
    int range = used_ - 1;
    while (range >= 0 && starts_[static_cast<std::size_t>(range)] > key)
        --range;
    if (key == 0 || range < 0)
        return std::string(NoAlphaLabel);
    // A range ends one letter before the next start, and the last one at Z: with A, H and P the
    // labels are "A To G", "H To O" and "P To Z".
    const char end = range + 1 < used_ ? static_cast<char>(starts_[static_cast<std::size_t>(range + 1)] - 1) : 'Z';
    return std::string(1, starts_[static_cast<std::size_t>(range)]) + " To " + end;
}

int StringRangeBucket::CompareValue(const FolderKey& folder, const BucketKey& key)
{
    if (EqualsIgnoringCase(folder.Name, NoAlphaLabel))
        return key.Letter != 0 ? 1 : 0;
    const std::string_view name = folder.Name;
    // In "H To O" the characters at 0 and 5 are the first and last letters, both inside the range.
    // The length test keeps name[5] within the text.
    if (key.Letter == 0 || name.size() < 6 || key.Letter < name[0])
        return -1;
    return key.Letter > name[5] ? 1 : 0;
}
