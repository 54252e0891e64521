// The general attribute object (kind 10): one value slot for every id of its catalogue, custom ids
// included, so that it can take whatever an imported record carries. It reads nothing by itself
// and writes nothing back. The slot count is fixed when it is made: ids the catalogue gains later
// can be held in principle but have no slot in this object.
#pragma once

#include <vector>

#include "model/kinds/FATFile.h"

class FATImportFile : public FATFile {
public:
    FATImportFile(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATImportFile() override;

    OwnedPtr<FATFile> Clone() const override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

    int32_t GetSlotCount() const { return static_cast<int32_t>(slots_.size()); }

protected:
    FATImportFile(const FATImportFile& source);

private:
    bool InGeneralStorage(int32_t id) const { return id >= 0 && id < GetSlotCount(); }

    std::vector<ValueSlot> slots_;
};
