// The bucket kinds behind GroupLevel: plain values, sizes (exact or by interval), first letters,
// letter ranges, calendar levels and hours.
#pragma once

#include "operations/grouping/Bucket.h"

#include <array>
#include <cstdint>
#include <string>

class ValueBucket : public GroupLevel {
public:
    ValueBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending);

    std::string GetLevelName() const override;
    const PropertyValue* GetValue(const FATFile& attributes) const override;
    bool HasValue(const FATFile& attributes) const override;
    BucketKey MakeKey(const PropertyValue* value) override;
    FolderKey MakeFolderKey(const TreeNode& folder) const override;
    int Compare(const FolderKey& folder, const BucketKey& key) override;
    using GroupLevel::Compare;
    OwnedPtr<TreeNode> MakeVirtualFolder(const PropertyValue* value, const KindSettings& settings) override;

    // The label of a present value.
    virtual std::string MakeLabel(const PropertyValue& value);
    const std::string& MissingLabel() const { return missing_; }

protected:
    virtual std::string GetTag() const { return {}; }
    // Fills in what the level orders a present value by: its label, unless the kind says otherwise.
    virtual void Prepare(BucketKey& key, const PropertyValue& value);
    // The order of a present value against a folder other than the level's missing-value folder.
    virtual int CompareValue(const FolderKey& folder, const BucketKey& key);
    // The key's label, made into `made` where the key was prepared without one.
    std::string_view LabelOf(const BucketKey& key, std::string& made);
    virtual const void* LowBound() const { return nullptr; }
    virtual const void* HighBound() const { return nullptr; }

    AttributeTemplate* catalogue_;
    int32_t propertyId_;
    bool descending_;
    uint32_t type_;

private:
    std::string missing_;
};

class SizeBucket : public ValueBucket {
public:
    SizeBucket(AttributeTemplate* catalogue, bool descending, int64_t interval, int unitIndex);
    std::string MakeLabel(const PropertyValue& value) override;
    FolderKey MakeFolderKey(const TreeNode& folder) const override;

protected:
    void Prepare(BucketKey& key, const PropertyValue& value) override;
    int CompareValue(const FolderKey& folder, const BucketKey& key) override;
    const void* LowBound() const override { return interval_ > 0 ? &low_ : nullptr; }
    const void* HighBound() const override { return interval_ > 0 ? &high_ : nullptr; }

private:
    int64_t interval_;
    int unitIndex_;
    int64_t low_ = 0;
    int64_t high_ = 0;
};

class AlphabetBucket : public ValueBucket {
public:
    using ValueBucket::ValueBucket;
    std::string MakeLabel(const PropertyValue& value) override;

protected:
    void Prepare(BucketKey& key, const PropertyValue& value) override;
    int CompareValue(const FolderKey& folder, const BucketKey& key) override;
    // The upper-cased first letter after leading blanks; 0 for anything else.
    static char Key(const PropertyValue& value);
};

class StringRangeBucket : public AlphabetBucket {
public:
    StringRangeBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending,
                      const std::array<char, 10>& starts);
    std::string MakeLabel(const PropertyValue& value) override;

protected:
    int CompareValue(const FolderKey& folder, const BucketKey& key) override;

private:
    std::array<char, 10> starts_{};
    int used_ = 0;
};

class DateBucket : public ValueBucket {
public:
    DateBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending, int level);
    std::string MakeLabel(const PropertyValue& value) override;

protected:
    std::string GetTag() const override;
    int CompareValue(const FolderKey& folder, const BucketKey& key) override;

private:
    int level_;
};

class TimeBucket : public ValueBucket {
public:
    TimeBucket(AttributeTemplate* catalogue, int32_t propertyId, bool descending, int level);
    std::string MakeLabel(const PropertyValue& value) override;

protected:
    std::string GetTag() const override { return "[H]"; }

private:
    int level_;
};

// The week number of an instant: whole weeks since the local Sunday on or before 1 January of its
// local year, plus one; 53 shows as 1.
int WeekNumber(platform::time::FileTime utc);
