// The root storage of a CompoundFile, which hands out its property sets.
#pragma once

#include <memory>

#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/StructuredStorage.h"

namespace platform::storage {

class CompoundStorage final : public IStorage {
public:
    explicit CompoundStorage(std::shared_ptr<CompoundFile> file) : file_(std::move(file)) {}
    StatusCode QueryInterface(const IID& iid, std::unique_ptr<IPropertySetStorage>& propertySets) override;
    StatusCode Commit() override { return file_->EndTransaction(); }

private:
    std::shared_ptr<CompoundFile> file_;
};

} // namespace platform::storage
