/*
 * Compares a written compound file with its original and describes the first difference the caller
 * did not announce. Ordinary streams must match byte for byte. Property-set streams are compared
 * by meaning instead: CompareSet parses both sides, and CompareSection goes through the properties
 * and their names. An empty result means that no such difference was found.
 */
#include "platform/storage/PropertySetsReread.h"

#include <algorithm>
#include <vector>

#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/compound/CompoundStorage.h"
#include "platform/storage/properties/CodePage.h"
#include "platform/storage/properties/CompoundPropertySetStorage.h"
#include "platform/storage/properties/PropertySection.h"
#include "platform/storage/properties/PropertySetStream.h"
#include "platform/storage/properties/PropertyValueCodec.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

// The user-defined properties are a section of the document summary stream, so these three sets
// lie in the two streams that CompareFiles leaves out of its byte comparison.
constexpr FMTID SetsChecked[] = {FMTID_SummaryInformation, FMTID_DocSummaryInformation, FMTID_UserDefinedProperties};

std::string SetName(const FMTID& fmtid)
{
    if (fmtid == FMTID_SummaryInformation) {
        return "summary information";
    }
    return fmtid == FMTID_DocSummaryInformation ? "document summary information" : "user-defined properties";
}

std::string Printable(std::u16string_view name)
{
    std::string text = Utf16ToUtf8(name);
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and turn
    // into question marks.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return text;
}

// A property's reading: its value, or none when it is absent or cannot be decoded, with the
// stored bytes of a type this layer does not decode, which must then stay as they were.
struct Reading {
    bool present = false;
    // True when Read returned without throwing, even if it gave no value.
    bool decoded = false;
    std::optional<PROPVARIANT> value;
    // Filled only when a value was read whose type IsWritableType rejects; otherwise empty on both
    // sides and without effect on the comparison.
    std::vector<std::uint8_t> stored;
};

// Stored bytes may gain the padding that rounds a value to four bytes.
bool SameReading(const Reading& old, const Reading& now)
{
    // The size test must come before std::equal, which reads as many bytes from the new reading as
    // the old one has.
    if (old.present != now.present || old.decoded != now.decoded || old.value != now.value
        || now.stored.size() < old.stored.size()
        || !std::equal(old.stored.begin(), old.stored.end(), now.stored.begin())) {
        return false;
    }
    // With 5 old bytes and 8 new ones, the first 5 have to match and the last 3 have to be zero.
    return std::all_of(now.stored.begin() + static_cast<std::ptrdiff_t>(old.stored.size()), now.stored.end(),
                       [](std::uint8_t b) { return b == 0; });
}

Reading ReadingOf(const PropertySection* section, PROPID id)
{
    Reading reading;
    // A missing section reads as one in which the property is absent, so callers may pass null for
    // either file.
    if (!section) {
        return reading;
    }
    const auto ids = section->Ids();
    reading.present = std::find(ids.begin(), ids.end(), id) != ids.end();
    try {
        reading.value = section->Read(id);
        reading.decoded = true;
    } catch (const StorageFailure&) {
    }
    if (reading.value && !IsWritableType(reading.value->vt())) {
        reading.stored = section->StoredBytes(id);
    }
    return reading;
}

bool Intended(const PropertySection* written, const FMTID& fmtid, PROPID id, std::span<const IntendedChange> intended)
{
    // Names are resolved in the written section, since a property announced by name has no id in
    // the announcement. A change announced by id is matched directly.
    const auto name = written ? written->NameOf(id) : std::nullopt;
    return std::any_of(intended.begin(), intended.end(), [&](const IntendedChange& change) {
        if (change.fmtid != fmtid) {
            return false;
        }
        if (!change.property.name) {
            return change.property.propid == id;
        }
        return name && written->FindName(*change.property.name) == id;
    });
}

std::vector<PROPID> AllIds(const PropertySection* a, const PropertySection* b)
{
    // The union of both id lists is needed: ids found only in the first are removed properties,
    // ids found only in the second are added ones.
    std::vector<PROPID> ids = a ? a->Ids() : std::vector<PROPID>{};
    if (b) {
        for (PROPID id : b->Ids()) {
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

std::optional<std::string> CompareSection(const FMTID& fmtid, PropertySection* before, PropertySection* after,
                                          std::span<const IntendedChange> intended)
{
    for (PROPID id : AllIds(before, after)) {
        // The dictionary is not compared as a value; its names are checked one by one at the end
        // of the loop. An intended property skips that name check too.
        if (id == PID_DICTIONARY || Intended(after, fmtid, id, intended)) {
            continue;
        }
        const Reading old = ReadingOf(before, id);
        const Reading now = ReadingOf(after, id);
        // A section that had no code page may be given the one it was read with; a new section
        // states its own.
        if (id == PID_CODEPAGE && !old.present && now.value && now.value->GetI2()
            && (!before || static_cast<std::uint16_t>(*now.value->GetI2()) == CP_WINDOWS_LATIN1)) {
            continue;
        }
        // A property present on one side only differs here as well, so unannounced additions and
        // removals are both reported.
        if (!SameReading(old, now)) {
            return "property " + std::to_string(id) + " of the " + SetName(fmtid) + " reads otherwise";
        }
        // A name that vanished or changed is reported, while a name gained by a property that had
        // none is accepted.
        const auto oldName = before ? before->NameOf(id) : std::nullopt;
        if (oldName && (!after || after->NameOf(id) != oldName)) {
            return "the name \"" + Printable(*oldName) + "\" of the " + SetName(fmtid) + " is lost";
        }
    }
    return std::nullopt;
}

// A property-set stream of the original that does not parse cannot have been written into, so it
// must have stayed as it was.
std::optional<std::string> CompareSet(CompoundFile& before, CompoundFile& after, const FMTID& fmtid,
                                      std::span<const IntendedChange> intended)
{
    const std::u16string name = *StreamNameOf(fmtid);
    std::optional<PropertySetStream> old;
    try {
        // Only the original's parse is guarded here. If the written set fails to parse, the
        // exception goes on to UnintendedChange, which reports that the file does not read back.
        old = ReadPropertySetStream(before, name);
    } catch (const StorageFailure&) {
        if (before.ReadStream(name) != after.ReadStream(name)) {
            return "the damaged " + SetName(fmtid) + " changed";
        }
        return std::nullopt;
    }
    std::optional<PropertySetStream> now = ReadPropertySetStream(after, name);
    PropertySection* oldSection = old ? old->Find(fmtid) : nullptr;
    PropertySection* newSection = now ? now->Find(fmtid) : nullptr;
    if (oldSection && !newSection) {
        return "the " + SetName(fmtid) + " are lost";
    }
    // With no old section, each property of a new one must be intended, apart from its code page.
    return CompareSection(fmtid, oldSection, newSection, intended);
}

std::optional<std::string> CompareFiles(CompoundFile& before, CompoundFile& after,
                                        std::span<const IntendedChange> intended)
{
    const auto names = before.StreamNames();
    for (const std::u16string& name : names) {
        if (StreamNameOf(FMTID_SummaryInformation) == name || StreamNameOf(FMTID_DocSummaryInformation) == name) {
            continue;
        }
        if (before.ReadStream(name) != after.ReadStream(name)) {
            return "the stream \"" + Printable(name) + "\" changed";
        }
    }
    if (after.StreamNames().size() > names.size() + 2) {
        return "streams were added";
    }
    for (const FMTID& fmtid : SetsChecked) {
        if (auto change = CompareSet(before, after, fmtid, intended)) {
            return change;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> UnintendedChange(std::string_view originalPath, std::string_view writtenPath,
                                            std::span<const IntendedChange> intended)
{
    // Optional so that the original can be opened inside its own try block, with its own message,
    // and still be used in the next.
    std::optional<CompoundFile> before;
    try {
        before.emplace(OpenFileSource(std::string(originalPath), false, FileLock::None), false);
    } catch (const StorageFailure&) {
        return "the original file cannot be read again";
    }
    // The comparison runs inside this block because it goes on reading streams and can still throw
    // StorageFailure.
    try {
        CompoundFile after(OpenFileSource(std::string(writtenPath), false, FileLock::None), false);
        return CompareFiles(*before, after, intended);
    } catch (const StorageFailure&) {
        return "the written file does not read back";
    }
}

} // namespace platform::storage
