/*
 * Adds six slots for the folder ids to the file attributes and answers for those ids itself,
 * passing every other id on to FATFile. The slots are members of the object, so Has is true for a
 * folder id even while its slot is empty.
 */
#include "model/kinds/FATAbstractFolder.h"

#include "model/kinds/FileKind.h"

FATAbstractFolder::FATAbstractFolder(AttributeTemplate* catalogue, const KindSettings& settings,
                                     std::optional<std::string_view> name)
    : FATFile(catalogue, settings, 0, 0)
{
    if (name)
        StoreText(FILE_NAME, *name);
}

FATAbstractFolder::FATAbstractFolder(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATAbstractFolder(catalogue, settings, std::nullopt)
{}

FATAbstractFolder::FATAbstractFolder(const FATAbstractFolder& source) : FATFile(source)
{
    // The base copy covers only the base's own values; without this step a clone would lose its
    // folder values.
    CopyValues(source.folderSlots_, folderSlots_);
}

FATAbstractFolder::~FATAbstractFolder() = default;

OwnedPtr<FATFile> FATAbstractFolder::Clone() const
{
    return OwnedPtr<FATFile>(new FATAbstractFolder(*this));
}

// Folders of a result have nothing on disk to write back.
std::string_view FATAbstractFolder::GetClassName() const
{
    return "FATAbstractFolder";
}

int32_t FATAbstractFolder::GetKind() const
{
    return FileKind::AbstractFolder;
}

bool FATAbstractFolder::CanHold(int32_t id) const
{
    return IsFolderId(id) || FATFile::CanHold(id);
}

bool FATAbstractFolder::Has(int32_t id) const
{
    return IsFolderId(id) || FATFile::Has(id);
}

uint32_t FATAbstractFolder::GetStorageSize() const
{
    return 64 + SizeOfFolderValues() + SizeOfBaseValues();
}

ValueSlot& FATAbstractFolder::GetSlot(int32_t id)
{
    // The id serves directly as the index, which works because the folder ids run from 0 to 5.
    return IsFolderId(id) ? folderSlots_[static_cast<std::size_t>(id)] : FATFile::GetSlot(id);
}
