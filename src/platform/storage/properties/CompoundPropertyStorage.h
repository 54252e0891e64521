// One property set of a CompoundFile, read and written through its stream.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/storage/StructuredStorage.h"
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/properties/PropertySetStream.h"

namespace platform::storage {

class CompoundPropertyStorage final : public IPropertyStorage {
public:
    // `read` is the set's stream as the file holds it now, where the caller has it already.
    CompoundPropertyStorage(std::shared_ptr<CompoundFile> file, FMTID fmtid, bool writable,
                            std::shared_ptr<const PropertySetStream> read = nullptr);
    StatusCode ReadMultiple(std::span<const PROPSPEC> specs, std::span<PROPVARIANT> values) override;
    StatusCode WriteMultiple(std::span<const PROPSPEC> specs, std::span<const PROPVARIANT> values,
                             PROPID propidNameFirst) override;
    StatusCode Enum(std::unique_ptr<IEnumSTATPROPSTG>& enumerator) override;

private:
    // The set as the file holds it now; throws STG_E_REVERTED when it is gone.
    const PropertySection& Current();
    StatusCode WriteOne(PropertySection& section, const PROPSPEC& spec, const PROPVARIANT& value,
                        PROPID propidNameFirst);

    std::shared_ptr<CompoundFile> file_;
    FMTID fmtid_;
    bool writable_;
    std::shared_ptr<const PropertySetStream> stream_;
    std::uint64_t generation_ = 0;
};

} // namespace platform::storage
