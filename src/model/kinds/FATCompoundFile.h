// The attribute object of a compound document (kind 5): the plain file attributes and the
// document's property sets: the summary (ids 20-39), the document summary (ids 40-52) and the
// user-defined properties, which become custom attributes of the catalogue.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/kinds/FATSimpleFile.h"
#include "model/values/SlotRun.h"

#include "platform/storage/PropertySetsReread.h"
#include "platform/storage/StructuredStorage.h"

class FATCompoundFile : public FATSimpleFile {
public:
    // Reads the plain attributes, then the property sets when the file opens as a compound file.
    FATCompoundFile(AttributeTemplate* catalogue, const KindSettings& settings, const platform::fs::FindRecord* record,
                    std::string_view path, const SharedText* folderLocation = nullptr);
    // The imports' empty form: compound, with empty storages for every id the catalogue knows.
    FATCompoundFile(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATCompoundFile() override;

    OwnedPtr<FATFile> Clone() const override;
    // Writes the chosen summary, document-summary and custom values, then the plain attributes.
    bool Impose(const ImposeChoices& choices) override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;
    bool Allocate(int32_t id) override;

protected:
    FATCompoundFile(const FATCompoundFile& source);

private:
    // Absent where the file gave no such set: most files are no compound documents.
    using Storage = SlotRun;
    static constexpr int32_t SummaryFirst = TITLE;
    static constexpr int32_t SummaryLast = SECURITY;
    static constexpr int32_t DocumentSummaryFirst = CATEGORY;
    static constexpr int32_t DocumentSummaryLast = LINKS_TO_UPDATE;

    void ReadSummary(platform::storage::IPropertySetStorage& sets, std::string_view path);
    void ReadDocumentSummary(platform::storage::IPropertySetStorage& sets, std::string_view path);
    struct UserDefinedProperty;
    // None where the file has no user-defined set (which is reported).
    std::optional<std::vector<UserDefinedProperty>> ReadUserDefined(platform::storage::IPropertySetStorage& sets,
                                                                    std::string_view path);
    void StoreUserDefined(const std::vector<UserDefinedProperty>& properties);
    static int32_t CollisionAttribute(AttributeTemplate& catalogue, const AttributeDefinition& existing,
                                      const std::string& name, uint16_t varType);
    // Fixed ids whose values the reading took from a user-defined property, with that property's name.
    using FedAttributes = std::vector<std::pair<int32_t, std::u16string>>;
    FedAttributes FixedAttributesFedByUserDefined(platform::storage::IPropertySetStorage& sets);
    using Intended = std::vector<platform::storage::IntendedChange>;
    using PendingWrites = std::vector<std::pair<platform::storage::PROPSPEC, platform::storage::PROPVARIANT>>;
    bool WritePropertySets(const std::string& path);
    bool WriteInto(platform::storage::IPropertySetStorage& sets, const platform::storage::FMTID& fmtid,
                   std::unique_ptr<platform::storage::IPropertyStorage> set, const PendingWrites& writes,
                   Intended& intended);
    bool WriteSummarySets(platform::storage::IPropertySetStorage& sets, const FedAttributes& fed, Intended& intended);
    bool WriteUserDefined(platform::storage::IPropertySetStorage& sets, const FedAttributes& fed, Intended& intended);
    int32_t CustomBase() const;
    static Storage NewStorage(std::size_t slots);
    static Storage CopyOf(const Storage& source);

    Storage summary_;
    Storage documentSummary_;
    Storage custom_;
    int32_t customCount_ = 0;
    bool compound_ = false;
};
