// One section of a property-set stream: its properties by id, the code page of its 8-bit
// strings (PID 1) and the dictionary of property names (PID 0). Values it does not change keep
// their stored bytes, so types it does not decode survive a rewrite unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Guid.h"
#include "platform/storage/properties/PropSpec.h"
#include "platform/storage/properties/PropVariant.h"
#include "platform/storage/StorageStatus.h"
#include "platform/storage/properties/StreamBytes.h"

namespace platform::storage {

class PropertySection {
public:
    // The section that starts at stream[start] and runs at most to the stream's end. Its values
    // are the stream's bytes, kept with it, not copies. Throws STG_E_DOCFILECORRUPT when its table
    // or dictionary does not fit.
    static PropertySection Parse(const FMTID& fmtid, std::shared_ptr<const StreamBytes> stream, std::size_t start);
    // A new section with only its code page.
    static PropertySection Empty(const FMTID& fmtid, std::uint16_t codePage);

    const FMTID& Fmtid() const { return fmtid_; }
    std::uint16_t CodePage() const { return codePage_; }
    // The code page the section names (PID 1); none when it names none and is read as Latin-1.
    std::optional<std::uint16_t> StatedCodePage() const;

    // False when a value does not fit where the section's table places it: such a section is
    // read as far as it goes but never written.
    bool Intact() const { return !damaged_; }

    // The value as stored; none when the section has no such property.
    std::optional<PROPVARIANT> Read(PROPID id) const;
    // The ids of the section's properties in stored order.
    std::vector<PROPID> Ids() const;
    // The value's bytes as stored (type, padding and data); empty when there is no such property.
    std::vector<std::uint8_t> StoredBytes(PROPID id) const;
    std::optional<PROPID> FindName(std::u16string_view name) const;
    std::optional<std::u16string> NameOf(PROPID id) const;
    // The first id from `first` on that neither a property nor a name uses.
    PROPID FreeId(PROPID first) const;

    StatusCode Write(PROPID id, const PROPVARIANT& value);
    StatusCode AddName(PROPID id, std::u16string_view name);

    std::vector<std::uint8_t> Serialize() const;

private:
    // A value as stored: where it lies in the stream read, or the bytes written here.
    struct Property {
        PROPID id;
        std::vector<std::uint8_t> written;
        std::size_t at = 0;
        std::size_t size = 0;
        bool read = false;
    };
    struct Name {
        PROPID id;
        std::u16string text;
        std::vector<std::uint8_t> stored; // the name as stored, terminator included
    };

    void ReadCodePage();
    void ReadDictionary();
    void ReadDictionaryEntries(std::span<const std::uint8_t> bytes, bool padded);
    bool AllValuesDecode() const;
    bool HasCodePageProperty() const;
    bool HasNonAsciiEightBitText() const;
    // Whether the text may be stored in 8 bits here; adds the code page the text needs when the
    // section has none.
    bool MayHoldEightBit(std::string_view utf8);
    const Property* Find(PROPID id) const;
    std::span<const std::uint8_t> Stored(const Property& property) const;
    std::vector<std::uint8_t> EncodeDictionary() const;
    std::optional<std::vector<std::uint8_t>> EncodeName(std::u16string_view name) const;

    FMTID fmtid_;
    std::uint16_t codePage_ = 0;
    std::vector<Property> properties_;
    std::vector<Name> names_;
    bool changed_ = false;
    bool damaged_ = false;                      // a value does not fit where the table places it
    bool dictionaryUnread_ = false;             // the names could not be read, so none may be added
    std::shared_ptr<const StreamBytes> stream_; // what the section was read from
    std::span<const std::uint8_t> original_;    // the section's bytes in stream_
};

} // namespace platform::storage
