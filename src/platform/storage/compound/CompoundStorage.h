// The structured-storage objects over a CompoundFile.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/properties/PropertySetStream.h"
#include "platform/storage/StructuredStorage.h"

namespace platform::storage {

class CompoundStorage final : public IStorage {
 public:
  explicit CompoundStorage(std::shared_ptr<CompoundFile> file) : file_(std::move(file)) {}
  StatusCode QueryInterface(const IID& iid,
                            std::unique_ptr<IPropertySetStorage>& propertySets) override;

 private:
  std::shared_ptr<CompoundFile> file_;
};

class CompoundPropertySetStorage final : public IPropertySetStorage {
 public:
  explicit CompoundPropertySetStorage(std::shared_ptr<CompoundFile> file)
      : file_(std::move(file)) {}
  StatusCode Open(const FMTID& fmtid, std::uint32_t mode,
                  std::unique_ptr<IPropertyStorage>& storage) override;
  StatusCode Create(const FMTID& fmtid, const CLSID* clsid, std::uint32_t flags,
                    std::uint32_t mode, std::unique_ptr<IPropertyStorage>& storage) override;

 private:
  std::shared_ptr<CompoundFile> file_;
};

class CompoundPropertyStorage final : public IPropertyStorage {
 public:
  CompoundPropertyStorage(std::shared_ptr<CompoundFile> file, FMTID fmtid, bool writable);
  StatusCode ReadMultiple(std::span<const PROPSPEC> specs,
                          std::span<PROPVARIANT> values) override;
  StatusCode WriteMultiple(std::span<const PROPSPEC> specs, std::span<const PROPVARIANT> values,
                           PROPID propidNameFirst) override;
  StatusCode Enum(std::unique_ptr<IEnumSTATPROPSTG>& enumerator) override;

 private:
  // The set as the file holds it now; throws STG_E_REVERTED when it is gone.
  PropertySection& Current();
  StatusCode WriteOne(PropertySection& section, const PROPSPEC& spec, const PROPVARIANT& value,
                      PROPID propidNameFirst);

  std::shared_ptr<CompoundFile> file_;
  FMTID fmtid_;
  bool writable_;
  std::optional<PropertySetStream> stream_;
  std::uint64_t generation_ = 0;
};

class PropertyEnumerator final : public IEnumSTATPROPSTG {
 public:
  explicit PropertyEnumerator(std::vector<STATPROPSTG> entries) : entries_(std::move(entries)) {}
  StatusCode Next(std::span<STATPROPSTG> out, std::uint32_t& fetched) override;
  StatusCode Reset() override;

 private:
  std::vector<STATPROPSTG> entries_;
  std::size_t next_ = 0;
};

// The stream below the root that holds the set, or none for a set this layer does not place.
std::optional<std::u16string> StreamNameOf(const FMTID& fmtid);
// The stream parsed, or none when the file has no such stream. Throws on damage.
std::optional<PropertySetStream> ReadPropertySetStream(CompoundFile& file,
                                                       const std::u16string& name);

} // namespace platform::storage
