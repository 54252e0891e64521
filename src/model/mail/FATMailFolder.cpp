/*
 * Keeps a mail folder's values in slot storage for the general ids and its own run, and leaves
 * other ids to the base class. Both constructors create the storage before any text is stored, and
 * the lookups then choose between slots and base by the same Covers test.
 */
#include "model/mail/FATMailFolder.h"

#include "model/kinds/FileKind.h"

FATMailFolder::FATMailFolder(AttributeTemplate* catalogue, const KindSettings& settings, std::string_view name,
                             std::string_view location)
    : FATFile(catalogue, settings, 0, 0)
{
    slots_.Create();
    if (!name.empty())
        StoreText(FILE_NAME, name);
    StoreText(FILE_TYPE, "FLD");
    if (!location.empty())
        StoreText(FILE_LOCATION, location);
}

FATMailFolder::FATMailFolder(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATFile(catalogue, settings, 0, 0)
{
    slots_.Create();
}

FATMailFolder::FATMailFolder(const FATMailFolder& source) : FATFile(source)
{
    slots_.CopyFrom(source.slots_, &CopyValues);
}

FATMailFolder::~FATMailFolder() = default;

OwnedPtr<FATFile> FATMailFolder::Clone() const
{
    return OwnedPtr<FATFile>(new FATMailFolder(*this));
}

std::string_view FATMailFolder::GetClassName() const
{
    return "FATMailFolder";
}

int32_t FATMailFolder::GetKind() const
{
    return FileKind::MailFolder;
}

bool FATMailFolder::CanHold(int32_t id) const
{
    return slots_.Covers(id) || FATFile::CanHold(id);
}

bool FATMailFolder::Has(int32_t id) const
{
    // True once the storage exists, even for a slot that was never filled, such as FILE_LOCATION
    // after an empty location.
    return slots_.Covers(id) ? slots_.Has(id) : FATFile::Has(id);
}

uint32_t FATMailFolder::GetStorageSize() const
{
    return 72 + slots_.SizeOfValues(&SizeOfValues) + SizeOfBaseValues();
}

ValueSlot& FATMailFolder::GetSlot(int32_t id)
{
    return slots_.Covers(id) ? slots_.Slot(id) : FATFile::GetSlot(id);
}
