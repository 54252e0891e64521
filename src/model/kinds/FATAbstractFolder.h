// The common folder part of the folders that exist only in a result (ids 0-5). Never built on
// its own: it is the base of FATVirtualFolder.
#pragma once

#include <optional>

#include "model/kinds/FATFile.h"

class FATAbstractFolder : public FATFile {
public:
    FATAbstractFolder(AttributeTemplate* catalogue, const KindSettings& settings, std::optional<std::string_view> name);
    FATAbstractFolder(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATAbstractFolder() override;

    OwnedPtr<FATFile> Clone() const override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

protected:
    FATAbstractFolder(const FATAbstractFolder& source);
    static bool IsFolderId(int32_t id) { return id >= FILE_NAME && id <= FILE_COUNT; }
    uint32_t SizeOfFolderValues() const { return SizeOfValues(folderSlots_); }

private:
    std::array<ValueSlot, 6> folderSlots_;
};
