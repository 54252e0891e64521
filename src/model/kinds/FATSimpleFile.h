// The attribute object of a file or folder found by a folder inspection, and of the inspected
// folder itself (kind 4): name, type, location, size, the three times, the attribute flags and,
// when the settings ask for them, the MD5 and CRC-32 digests of a file's content.
#pragma once

#include "model/attributes/CompactSlots.h"
#include "model/kinds/FATFile.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace platform::fs {
struct FindRecord;
}
namespace platform::time {
struct FileTime;
}

class FATSimpleFile : public FATFile {
public:
    // Reads the entry once. Without a record the entry is looked up by its path (FILE_NAME is then
    // the whole path); a volume root gets its label and no dates or flags. Throws Exception "Error in
    // Finding First File" when there is no record and the path names nothing. A path that begins
    // with `folderLocation` (the location of the entry's folder, or its own) keeps those characters shared.
    FATSimpleFile(AttributeTemplate* catalogue, const KindSettings& settings, const platform::fs::FindRecord* record,
                  std::string_view path, const SharedText* folderLocation = nullptr);
    // Twenty empty slots; nothing is read (the imports fill them).
    FATSimpleFile(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATSimpleFile() override;

    OwnedPtr<FATFile> Clone() const override;
    // Writes the hidden flag and the chosen dates and times back onto the file.
    bool Impose(const ImposeChoices& choices) override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

protected:
    FATSimpleFile(const FATSimpleFile& source);
    const ValueSlot& FindSlot(int32_t id) const override;
    static bool IsFileId(int32_t id) { return id >= FILE_NAME && id <= CRC_32; }
    bool KeepZero(int32_t id, uint32_t type) override;
    uint32_t SizeOfFileValues() const { return fileSlots_.SizeOfValues(&SizeOfValues); }

private:
    void ReadVolumeRoot(std::string_view path, const KindSettings& settings);
    // The constructors' stores of a date and of a type, lent a value many objects share where
    // the definition's type is the shared value's (see SharedValues.h).
    void StoreDate(int32_t id, platform::time::FileTime instant);
    void StoreType(std::string_view type);
    bool LendFileValue(int32_t id, const PropertyValue* shared);
    // Most entries have no short name of their own: their DOS name reads as the FILE_NAME value
    // (a bit of the kind's byte) until either is first handed out for a change, when the DOS
    // name gets a value of its own. False when the name is not the text, nothing stored then.
    bool KeepDosNameAsName(std::string_view text);
    static constexpr std::uint8_t DosNameAsNameBit = 1u << 6;
    bool DosNameAsName() const { return (kindBits_ & DosNameAsNameBit) != 0; }
    void SplitDosName();
    void ReadEntry(const platform::fs::FindRecord& record, std::string_view path, const KindSettings& settings);
    void ReadDigests(std::string_view path, const KindSettings& settings);

    // A walked file fills nine of its twenty ids (its DOS name reads as its name): they lie in
    // the object; a folder's flag and totals, a file's other flags or digests go to a block made
    // for them.
    CompactSlots<20, 9> fileSlots_;

    // The file and folder counts that read as a 0 of a whole-number type without a slot, in the
    // kind's byte: per count three bits, 0 for none or 1 + the type's place among the whole-number
    // types. Every file has counts of 0; a value and a slot each would cost it 48 bytes.
    static int ZeroShift(int32_t id) { return id == FILE_COUNT ? 3 : 0; }
    static bool IsCount(int32_t id) { return id == FILE_COUNT || id == FOLDER_COUNT; }
    unsigned ZeroTypeOf(int32_t id) const { return (kindBits_ >> ZeroShift(id)) & 7u; }
    void SetZeroType(int32_t id, unsigned type)
    {
        kindBits_ = static_cast<std::uint8_t>((kindBits_ & ~(7u << ZeroShift(id))) | type << ZeroShift(id));
    }
};
