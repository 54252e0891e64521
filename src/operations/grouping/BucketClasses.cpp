#include "operations/grouping/BucketClasses.h"

#include "model/kinds/FileAttributesFactory.h"
#include "model/attributes/FileAttributesParams.h"
#include "model/kinds/FileKind.h"
#include "model/tree/NameCompare.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::string_view NoAlphaLabel = "!No 'Alpha'";

const AttributeDefinition* Definition(AttributeTemplate* catalogue, int32_t id)
{
    return catalogue != nullptr ? catalogue->FindDefinition(id) : nullptr;
}

std::optional<int64_t> Int64Value(const TreeNode& node, int32_t id)
{
    const FATFile* attributes = node.GetAttributes();
    const PropertyValue* value = attributes != nullptr ? attributes->GetValue(id) : nullptr;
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
}

std::string ValueBucket::GetLevelName() const
{
    const AttributeDefinition* definition = Definition(catalogue_, propertyId_);
    std::string name = definition != nullptr ? definition->GetDisplayName() : std::string();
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

std::string ValueBucket::MissingLabel() const
{
    const AttributeDefinition* definition = Definition(catalogue_, propertyId_);
    return "!No '" + (definition != nullptr ? definition->GetDisplayName() : std::string()) + "'";
}

int ValueBucket::Compare(const TreeNode& folder, const PropertyValue* value)
{
    int order = 0;
    const std::string missing = MissingLabel();
    if (value == nullptr)
        order = CompareIgnoringCase(missing, folder.GetName());
    else if (EqualsIgnoringCase(folder.GetName(), missing))
        // Keeps every present value out of the missing-value folder, in the order of the labels.
        order = CompareIgnoringCase(MakeLabel(*value), missing) < 0 ? -1 : 1;
    else
        order = CompareValue(folder, *value);
    return descending_ ? -order : order;
}

int ValueBucket::CompareValue(const TreeNode& folder, const PropertyValue& value)
{
    return CompareIgnoringCase(MakeLabel(value), folder.GetName());
}

std::string ValueBucket::MakeLabel(const PropertyValue& value)
{
    return value.GetText(true);
}

OwnedPtr<TreeNode> ValueBucket::MakeVirtualFolder(const PropertyValue* value)
{
    const std::string label = value != nullptr ? MakeLabel(*value) : MissingLabel();
    FileAttributesParams params;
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

std::string SizeBucket::MakeLabel(const PropertyValue& value)
{
    const int64_t size = value.GetType() == PropertyType::Int64 ? *static_cast<const int64_t*>(value.GetRawValue()) : 0;
    char text[64];
    if (interval_ <= 0) {
        std::snprintf(text, sizeof text, "%010" PRId64, size);
        return text;
    }
    low_ = size / interval_ * interval_;
    high_ = low_ + interval_;
    static constexpr const char* Units[] = {" B", "KB", "MB", "GB", "TB"};
    std::snprintf(text, sizeof text, "Up to %08d %s", static_cast<int32_t>(high_ >> (10 * unitIndex_)),
                  Units[unitIndex_]);
    return text;
}

int SizeBucket::CompareValue(const TreeNode& folder, const PropertyValue& value)
{
    if (interval_ <= 0)
        return ValueBucket::CompareValue(folder, value);
    const int64_t size = value.GetType() == PropertyType::Int64 ? *static_cast<const int64_t*>(value.GetRawValue()) : 0;
    const std::optional<int64_t> low = Int64Value(folder, LONG64_BUCKET_LOW);
    const std::optional<int64_t> high = Int64Value(folder, LONG64_BUCKET_HIGH);
    if (!low || !high)
        return 1; // a folder without bounds holds the missing sizes, which sort first
    if (size < *low)
        return -1;
    return size >= *high ? 1 : 0;
}

char AlphabetBucket::Key(const PropertyValue& value)
{
    const std::string text = value.GetText(false);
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

int AlphabetBucket::CompareValue(const TreeNode& folder, const PropertyValue& value)
{
    const char key = Key(value);
    if (EqualsIgnoringCase(folder.GetName(), NoAlphaLabel))
        return key != 0 ? 1 : 0;
    if (key == 0)
        return -1;
    const std::string_view name = folder.GetName();
    return key - (name.empty() ? 0 : name[0]);
}

StringRangeBucket::StringRangeBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending,
                                     const std::array<char, 10>& starts)
    : AlphabetBucket(catalogue, propertyId, descending)
{
    for (char start : starts) {
        if (start == 0)
            break;
        starts_[static_cast<std::size_t>(used_++)] = start;
    }
}

std::string StringRangeBucket::MakeLabel(const PropertyValue& value)
{
    const char key = Key(value);
    int range = used_ - 1;
    while (range >= 0 && starts_[static_cast<std::size_t>(range)] > key)
        --range;
    if (key == 0 || range < 0)
        return std::string(NoAlphaLabel);
    const char end = range + 1 < used_ ? static_cast<char>(starts_[static_cast<std::size_t>(range + 1)] - 1) : 'Z';
    return std::string(1, starts_[static_cast<std::size_t>(range)]) + " To " + end;
}

int StringRangeBucket::CompareValue(const TreeNode& folder, const PropertyValue& value)
{
    const char key = Key(value);
    if (EqualsIgnoringCase(folder.GetName(), NoAlphaLabel))
        return key != 0 ? 1 : 0;
    const std::string_view name = folder.GetName();
    if (key == 0 || name.size() < 6 || key < name[0])
        return -1;
    return key > name[5] ? 1 : 0;
}
