/*
 * Adds an optional block of bucket slots to an abstract folder, holding the low and high bounds of
 * the range the folder stands for. The block's presence drives the rest: Has, GetSlot and
 * GetStorageSize consult it for bucket ids, and ids outside that range go to the base class.
 */
#include "model/kinds/FATVirtualFolder.h"

#include "model/kinds/FileKind.h"
#include "model/values/PropertyType.h"

FATVirtualFolder::FATVirtualFolder(AttributeTemplate* catalogue, const KindSettings& settings,
                                   std::optional<std::string_view> name, uint32_t bucketKind, const void* low,
                                   const void* high)
    : FATAbstractFolder(catalogue, settings, name)
{
    if (Has(FILE_TYPE))
        StoreValue(FILE_TYPE, "VFLD");
    // Both bounds are needed: with either one null no block is made, and Has then answers false
    // for every bucket id. The block must exist before StoreBounds, since GetSlot has no bucket
    // slot to give without it.
    if (bucketKind != 1 && low && high) {
        bucketSlots_ = MakeOwned<BucketSlots>();
        StoreBounds(bucketKind, low, high);
    }
}

FATVirtualFolder::FATVirtualFolder(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATAbstractFolder(catalogue, settings), bucketSlots_(MakeOwned<BucketSlots>())
{}

FATVirtualFolder::FATVirtualFolder(const FATVirtualFolder& source) : FATAbstractFolder(source)
{
    // The copy gets a block of its own, so releasing the slots of one object leaves the other's in
    // place.
    if (source.bucketSlots_) {
        bucketSlots_ = MakeOwned<BucketSlots>();
        CopyValues(*source.bucketSlots_, *bucketSlots_);
    }
}

FATVirtualFolder::~FATVirtualFolder() = default;

void FATVirtualFolder::StoreBounds(uint32_t bucketKind, const void* low, const void* high)
{
    int32_t lowId = 0;
    switch (bucketKind) {
    case PropertyType::Date: lowId = DATE_BUCKET_LOW; break;
    case PropertyType::Time: lowId = TIME_BUCKET_LOW; break;
    case PropertyType::Int64: lowId = LONG64_BUCKET_LOW; break;
    case PropertyType::Text: lowId = STRING_BUCKET_LOW; break;
    default: return; // the storage exists, but no bound is kept
    }
    StoreValue(lowId, low);
    // Relies on each high id directly following its low id in the enumeration.
    StoreValue(lowId + 1, high);
}

OwnedPtr<FATFile> FATVirtualFolder::Clone() const
{
    return OwnedPtr<FATFile>(new FATVirtualFolder(*this));
}

std::string_view FATVirtualFolder::GetClassName() const
{
    return "FATVirtualFolder";
}

int32_t FATVirtualFolder::GetKind() const
{
    return FileKind::VirtualFolder;
}

bool FATVirtualFolder::CanHold(int32_t id) const
{
    // Unlike Has, this stays true for bucket ids after ReleaseExtraSlots.
    return IsBucketId(id) || FATAbstractFolder::CanHold(id);
}

bool FATVirtualFolder::Has(int32_t id) const
{
    return IsBucketId(id) ? static_cast<bool>(bucketSlots_) : FATAbstractFolder::Has(id);
}

void FATVirtualFolder::ReleaseExtraSlots()
{
    bucketSlots_.Reset();
}

uint32_t FATVirtualFolder::GetStorageSize() const
{
    const uint32_t buckets = bucketSlots_ ? SizeOfValues(*bucketSlots_) : 0;
    return 100 + buckets + SizeOfFolderValues() + SizeOfBaseValues();
}

ValueSlot& FATVirtualFolder::GetSlot(int32_t id)
{
    if (!IsBucketId(id))
        return FATAbstractFolder::GetSlot(id);
    // Slots are placed by distance from DATE_BUCKET_LOW, so that id is at index 0 and its high
    // bound at 1.
    return bucketSlots_ ? (*bucketSlots_)[static_cast<std::size_t>(id - DATE_BUCKET_LOW)] : EmptySlot();
}
