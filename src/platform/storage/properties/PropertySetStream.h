// A property-set stream: the header (byte order, version, system id, class id) and its sections,
// found by format id. The document-summary stream holds two: the document summary and the
// user-defined set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/storage/Guid.h"
#include "platform/storage/properties/PropertySection.h"

namespace platform::storage {

class PropertySetStream {
public:
    // Throws STG_E_DOCFILECORRUPT for a stream that is not a property set or whose sections do
    // not fit in it. The sections keep the bytes.
    static PropertySetStream Parse(std::shared_ptr<const StreamBytes> bytes);
    static PropertySetStream Empty();

    PropertySection* Find(const FMTID& fmtid);
    const PropertySection* Find(const FMTID& fmtid) const;
    // Adds the section, or replaces the one of the same format id. A document summary goes
    // first, so that a user-defined set put after it is the second section, as readers want.
    PropertySection& Put(PropertySection section);

    std::vector<std::uint8_t> Serialize() const;

private:
    std::array<std::uint8_t, 24> header_{}; // byte order .. class id, kept as stored
    std::vector<PropertySection> sections_;
};

} // namespace platform::storage
