/*
 * Serves each attribute id of a media file from one of three places: media ids from a compact
 * table made when a slot is first reached for writing, custom ids from a slot run offset by the
 * catalogue's custom base, and the rest from the plain-file class. Reading stores values through
 * these slots and keeps each value's text in a list sorted by id. Impose later compares the held
 * text with that list to find what the user changed, so the list has to follow the values into a
 * clone.
 */
#include "model/kinds/FATWMFFile.h"

#include "model/kinds/FileKind.h"
#include "model/values/TextPropertyValue.h"

#include <algorithm>

namespace {

bool IsMediaId(int32_t id)
{
    // Both ends belong to the range: ids 65 to 161 are 97 ids, as many as the table has slots, so
    // id - FirstMediaId runs from 0 to 96.
    return id >= FirstMediaId && id <= LastMediaId;
}

} // namespace

FATWMFFile::FATWMFFile(AttributeTemplate* catalogue, const KindSettings& settings, std::string_view documentPath,
                       const platform::fs::FindRecord* record, std::string_view path, const SharedText* folderLocation)
    : FATSimpleFile(catalogue, settings, record, path, folderLocation)
{
    // The path and the flag must be set before the read: ReadMediaAttributes opens readingPath_,
    // and StoreKnown drops a value whose id Has denies, which it does for media ids while
    // hasMedia_ is false.
    readingPath_ = std::string(documentPath);
    hasMedia_ = true;
    ReadMediaAttributes();            // a file the editor cannot read keeps its plain attributes
    std::string().swap(readingPath_); // the path's memory goes with it
}

FATWMFFile::FATWMFFile(AttributeTemplate* catalogue, const KindSettings& settings) : FATSimpleFile(catalogue, settings)
{
    hasMedia_ = true;
    // One slot for each custom definition the catalogue already holds: a count of 210 over a base
    // of 200 gives 10. The clamp keeps a count below the base from becoming a huge size.
    customCount_ = catalogue ? std::max(0, catalogue->GetCount() - catalogue->GetCustomBase()) : 0;
    custom_ = SlotRun(static_cast<std::size_t>(customCount_));
    hasCustom_ = true;
}

const SharedText* FATWMFFile::ReadTexts::Find(int32_t id) const
{
    const auto found = std::lower_bound(texts_.begin(), texts_.end(), id,
                                        [](const Entry& entry, int32_t key) { return entry.id < key; });
    // The search stops at the first id not below the key, so the id is compared again: among 70
    // and 90, a search for 80 lands on 90 and gives null.
    return found != texts_.end() && found->id == id ? &found->text : nullptr;
}

void FATWMFFile::ReadTexts::Set(int32_t id, std::string_view text, const PropertyValue* held)
{
    const TextPropertyValue* heldText = AsTextValue(held);
    SharedText kept = heldText && !heldText->Value().IsNull() && heldText->Value().Equals(text) ? heldText->Value()
                                                                                                : SharedText(text);
    // Inserting at the lower bound keeps the order both searches rely on. An id already present
    // gets its text replaced, as after a successful impose, so the next comparison is with what
    // was written.
    const auto at = std::lower_bound(texts_.begin(), texts_.end(), id,
                                     [](const Entry& entry, int32_t key) { return entry.id < key; });
    if (at != texts_.end() && at->id == id)
        at->text = std::move(kept);
    else
        texts_.insert(at, Entry{id, std::move(kept)});
}

FATWMFFile::FATWMFFile(const FATWMFFile& source)
    : FATSimpleFile(source), hasMedia_(source.hasMedia_), attributeCount_(source.attributeCount_),
      customCount_(source.customCount_), readTexts_(source.readTexts_)
{
    if (source.media_)
        Media().CopyFrom(*source.media_);
    // With a custom count of 0 the copy starts without custom storage, and EnsureCustomStorage
    // makes it when a custom value arrives.
    if (source.hasCustom_ && customCount_ != 0) {
        custom_ = SlotRun(source.custom_.size());
        CopyValues(source.custom_.Slots(), custom_.Slots());
        hasCustom_ = true;
    }
}

FATWMFFile::~FATWMFFile() = default;

FATWMFFile::MediaStorage& FATWMFFile::Media()
{
    if (!media_)
        media_ = std::make_unique<MediaStorage>();
    return *media_;
}

OwnedPtr<FATFile> FATWMFFile::Clone() const
{
    return OwnedPtr<FATFile>(new FATWMFFile(*this));
}

std::string_view FATWMFFile::GetClassName() const
{
    return "FATWMFFile";
}

int32_t FATWMFFile::GetKind() const
{
    return FileKind::WMFFile;
}

bool FATWMFFile::CanHold(int32_t id) const
{
    return (IsMediaId(id) && hasMedia_) || IsFileId(id) || IsBaseId(id);
}

bool FATWMFFile::IsCustomId(int32_t id) const
{
    const AttributeTemplate* catalogue = GetTemplate();
    if (!hasCustom_ || !catalogue)
        return false;
    const int32_t base = catalogue->GetCustomBase();
    // GetSlot indexes custom_ on the strength of this answer alone, so the offset is checked
    // against the run's real size as well as the count. With base 200 and 50 slots, ids 200 to 249
    // pass.
    return id >= base && id < base + customCount_ && static_cast<std::size_t>(id - base) < custom_.size();
}

bool FATWMFFile::Has(int32_t id) const
{
    if (IsMediaId(id))
        return hasMedia_;
    return IsCustomId(id) || FATSimpleFile::Has(id);
}

uint32_t FATWMFFile::GetStorageSize() const
{
    // Custom values are not counted.
    return 528 + (media_ ? media_->SizeOfValues(&SizeOfValues) : 0) + SizeOfFileValues() + SizeOfBaseValues();
}

ValueSlot& FATWMFFile::GetSlot(int32_t id)
{
    if (IsMediaId(id))
        return hasMedia_ ? Media().Reach(static_cast<std::size_t>(id - FirstMediaId)) : EmptySlot();
    if (IsCustomId(id))
        return custom_[static_cast<std::size_t>(id - GetTemplate()->GetCustomBase())];
    return FATSimpleFile::GetSlot(id);
}

// A read of a media id before any media slot was made finds no value: making the slots there
// would write to an object that other threads may be reading.
const ValueSlot& FATWMFFile::FindSlot(int32_t id) const
{
    if (IsMediaId(id)) {
        const ValueSlot* slot =
            hasMedia_ && media_ ? media_->Find(static_cast<std::size_t>(id - FirstMediaId)) : nullptr;
        return slot != nullptr ? *slot : EmptySlot();
    }
    return FATSimpleFile::FindSlot(id);
}
