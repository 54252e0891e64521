// The folder that grouping and search put into a result ("VFLD"), optionally carrying the low and
// high bound of the value bucket it stands for (ids 176-183).
#pragma once

#include "model/kinds/FATAbstractFolder.h"

class FATVirtualFolder : public FATAbstractFolder {
public:
    // Bounds are raw values of the bucket kind's type; bucket kind 1 means no bucket.
    FATVirtualFolder(AttributeTemplate* catalogue, const KindSettings& settings, std::optional<std::string_view> name,
                     uint32_t bucketKind, const void* low, const void* high);
    // The imports' folder: empty bucket slots, no name or type stored.
    FATVirtualFolder(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATVirtualFolder() override;

    OwnedPtr<FATFile> Clone() const override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    void ReleaseExtraSlots() override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

private:
    using BucketSlots = std::array<ValueSlot, 8>;

    FATVirtualFolder(const FATVirtualFolder& source);
    static bool IsBucketId(int32_t id) { return id >= DATE_BUCKET_LOW && id <= STRING_BUCKET_HIGH; }
    void StoreBounds(uint32_t bucketKind, const void* low, const void* high);

    OwnedPtr<BucketSlots> bucketSlots_;
};
