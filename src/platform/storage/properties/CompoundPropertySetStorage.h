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
    // The stream parsed, or none when the file has no such stream: the last one read is kept while
    // the file stays as it was, so the user-defined set opened after the document summary, which
    // shares its stream, and the property storages opened here parse it once. Throws on damage.
    std::shared_ptr<const PropertySetStream> Stream(const std::u16string& name);

    struct Parsed {
        std::u16string name;
        std::uint64_t generation = 0;
        std::shared_ptr<const PropertySetStream> stream;
    };

    std::shared_ptr<CompoundFile> file_;
    std::optional<Parsed> last_;
};

// The stream below the root that holds the set, or none for a set this layer does not place.
std::optional<std::u16string> StreamNameOf(const FMTID& fmtid);
// The stream parsed, or none when the file has no such stream. Throws on damage.
std::optional<PropertySetStream> ReadPropertySetStream(CompoundFile& file, const std::u16string& name);
// The same, shared by the property storages that read it; of a file opened only for reading, for
// its values alone (see ReadPropertySetValues).
std::shared_ptr<const PropertySetStream> ReadSharedPropertySetStream(CompoundFile& file, const std::u16string& name);

} // namespace platform::storage
