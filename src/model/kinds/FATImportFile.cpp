/*
 * Stores values in a vector indexed directly by attribute id and leaves ids outside it to FATFile.
 * Has and GetSlot share one bounds test against the vector, while CanHold asks the catalogue as it
 * is now.
 */
#include "model/kinds/FATImportFile.h"

#include "model/kinds/FileKind.h"

#include <algorithm>

namespace {

size_t SlotCountFor(const AttributeTemplate* catalogue)
{
    // CanHold accepts the count itself as an id, so a count of 100 needs 101 slots, 0 to 100.
    return catalogue ? static_cast<size_t>(catalogue->GetCount()) + 1 : 1;
}

} // namespace

FATImportFile::FATImportFile(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATFile(catalogue, settings, 0, 0), slots_(SlotCountFor(catalogue))
{}

// Sized for the catalogue as it is now, so a clone made after it grew has room for the new ids.
FATImportFile::FATImportFile(const FATImportFile& source) : FATFile(source), slots_(SlotCountFor(source.GetTemplate()))
{
    // The shorter vector sets the limit: from 101 slots into 121, indexes 0 to 100 are copied and
    // the last 20 stay as constructed.
    const size_t shared = std::min(slots_.size(), source.slots_.size());
    CopyValues(std::span<const ValueSlot>(source.slots_.data(), shared), std::span<ValueSlot>(slots_.data(), shared));
}

FATImportFile::~FATImportFile() = default;

OwnedPtr<FATFile> FATImportFile::Clone() const
{
    return OwnedPtr<FATFile>(new FATImportFile(*this));
}

std::string_view FATImportFile::GetClassName() const
{
    return "FATImportFile";
}

int32_t FATImportFile::GetKind() const
{
    return FileKind::ImportFile;
}

bool FATImportFile::CanHold(int32_t id) const
{
    const AttributeTemplate* catalogue = GetTemplate();
    return (id >= 0 && catalogue && id <= catalogue->GetCount()) || IsBaseId(id);
}

bool FATImportFile::Has(int32_t id) const
{
    return InGeneralStorage(id) || FATFile::Has(id);
}

uint32_t FATImportFile::GetStorageSize() const
{
    return 40 + 4 * static_cast<uint32_t>(slots_.size()) + SizeOfValues(slots_) + SizeOfBaseValues();
}

ValueSlot& FATImportFile::GetSlot(int32_t id)
{
    return InGeneralStorage(id) ? slots_[static_cast<size_t>(id)] : FATFile::GetSlot(id);
}
