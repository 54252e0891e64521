// The property sets of a CompoundFile, each in the stream its format id names.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/storage/StructuredStorage.h"
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/properties/PropertySetStream.h"

namespace platform::storage {

class CompoundPropertySetStorage final : public IPropertySetStorage {
public:
    explicit CompoundPropertySetStorage(std::shared_ptr<CompoundFile> file) : file_(std::move(file)) {}
    StatusCode Open(const FMTID& fmtid, std::uint32_t mode, std::unique_ptr<IPropertyStorage>& storage) override;
    StatusCode Create(const FMTID& fmtid, const CLSID* clsid, std::uint32_t flags, std::uint32_t mode,
                      std::unique_ptr<IPropertyStorage>& storage) override;

private:
    std::shared_ptr<CompoundFile> file_;
};

// The stream below the root that holds the set, or none for a set this layer does not place.
std::optional<std::u16string> StreamNameOf(const FMTID& fmtid);
// The stream parsed, or none when the file has no such stream. Throws on damage.
std::optional<PropertySetStream> ReadPropertySetStream(CompoundFile& file, const std::u16string& name);

} // namespace platform::storage
