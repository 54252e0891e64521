// The properties of a set as they were when it was enumerated.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/storage/StructuredStorage.h"

namespace platform::storage {

class PropertyEnumerator final : public IEnumSTATPROPSTG {
public:
    explicit PropertyEnumerator(std::vector<STATPROPSTG> entries) : entries_(std::move(entries)) {}
    StatusCode Next(std::span<STATPROPSTG> out, std::uint32_t& fetched) override;
    StatusCode Reset() override;

private:
    std::vector<STATPROPSTG> entries_;
    std::size_t next_ = 0;
};

} // namespace platform::storage
