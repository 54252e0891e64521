// The attribute object of a media file (kind 7): the plain file attributes and the file-level
// header attributes its metadata editor reports. The 97 known names have catalogue ids 65-161;
// every other name becomes a custom attribute of the shared catalogue.
#pragma once

#include "model/kinds/FATSimpleFile.h"
#include "model/values/PoolAllocator.h"
#include "model/values/SlotRun.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {
struct Attribute;
class MetadataEditor;
} // namespace platform::media

class FATWMFFile : public FATSimpleFile {
public:
    FATWMFFile(AttributeTemplate* catalogue, const KindSettings& settings, std::string_view documentPath,
               const platform::fs::FindRecord* record, std::string_view path,
               const SharedText* folderLocation = nullptr);
    // Empty media and custom storage (the imports fill them).
    FATWMFFile(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATWMFFile() override;

    OwnedPtr<FATFile> Clone() const override;
    // Writes the chosen header attributes the user changed, then the plain-file values.
    bool Impose(const ImposeChoices& choices) override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

    uint16_t GetAttributeCount() const { return attributeCount_; }
    int32_t GetCustomCount() const { return customCount_; }

    // Stores one attribute the editor reported: in its catalogue id when the catalogue knows the
    // name, else in a new custom attribute added to the catalogue.
    void ProcessMediaAttribute(const platform::media::Attribute& attribute);

    // The indices of the name in the file: nothing when it is not there, else every index it has.
    static std::optional<std::vector<uint16_t>> FindMediaAttribute(std::string_view path, std::string_view name);

protected:
    FATWMFFile(const FATWMFFile& source);
    const ValueSlot& FindSlot(int32_t id) const override;

private:
    static constexpr std::size_t MediaSlotCount = 97;
    static constexpr int32_t CustomSlotCount = 50;

    bool ReadMediaAttributes();
    void StoreKnown(AttributeDefinition& definition, const platform::media::Attribute& attribute);
    void StoreCustom(std::string_view name, const platform::media::Attribute& attribute);
    void EnsureCustomStorage();
    void RememberRead(int32_t id);
    bool IsCustomId(int32_t id) const;
    std::optional<std::string> ChangedText(int32_t id) const;
    bool ImposeMediaAttribute(AttributeDefinition& definition, const std::string& text);
    bool ModifyMediaAttribute(const std::vector<uint16_t>& indices, std::string_view text);
    bool AddMediaAttribute(std::string_view name, std::string_view text);
    bool Flushed(platform::media::MetadataEditor& editor, std::string_view name);

    // A file fills a fifth of the media ids: their slots lie in the table, those of a file with
    // more in blocks made for them.
    using MediaStorage = CompactSlots<MediaSlotCount, 24>;
    // The object answers for every media id from the start; the table is made when a media slot
    // is first reached, so a file without media values carries only the pointer.
    MediaStorage& Media();
    bool hasMedia_ = false;
    std::unique_ptr<MediaStorage> media_;
    SlotRun custom_;
    bool hasCustom_ = false;
    std::string readingPath_;
    uint16_t attributeCount_ = 0;
    int32_t customCount_ = 0;
    // The text of each value as read from the file: a held value that still shows it is unchanged
    // and is never written back, so no display form ever reaches the file.
    // Kept apart: a file without media values carries only the pointer.
    class ReadTexts {
    public:
        ReadTexts() = default;
        ReadTexts(const ReadTexts& other) = default;
        ReadTexts& operator=(const ReadTexts&) = delete;
        // The text read for the id; null when none was.
        const SharedText* Find(int32_t id) const;
        // Keeps `text` as the id's; where it is the text of the Text value `held`, their
        // characters are shared.
        void Set(int32_t id, std::string_view text, const PropertyValue* held);

    private:
        struct Entry {
            int32_t id;
            SharedText text;
        };
        std::vector<Entry, PoolAllocator<Entry>> texts_; // by id
    };
    ReadTexts readTexts_;
};
