#include "model/kinds/FATSimpleFile.h"

#include "model/digests/FileCRC32.h"
#include "model/digests/FileDigests.h"
#include "model/digests/FileMD5.h"
#include "model/digests/VolumeInfo.h"
#include "model/kinds/FileKind.h"
#include "model/kinds/MadeAhead.h"
#include "model/values/SharedValues.h"
#include "model/values/TextPropertyValue.h"
#include "platform/fs/FileAttributesIo.h"
#include "platform/fs/FindRecord.h"
#include "platform/fs/SequentialRead.h"
#include "platform/time/FileTime.h"
#include "platform/time/LocalTime.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"

#include <cstdio>

namespace {

namespace fs = platform::fs;
namespace ptime = platform::time;

std::uint32_t Low(std::uint64_t size)
{
    return static_cast<std::uint32_t>(size);
}
std::uint32_t High(std::uint64_t size)
{
    return static_cast<std::uint32_t>(size >> 32);
}

// The flags in the order they are stored, each with the attribute bit that sets it.
constexpr std::pair<int32_t, std::uint32_t> FlagBits[] = {
    {IS_DIRECTORY, fs::AttributeDirectory},   {IS_ARCHIVE, fs::AttributeArchive}, {IS_READONLY, fs::AttributeReadOnly},
    {IS_COMPRESSED, fs::AttributeCompressed}, {IS_HIDDEN, fs::AttributeHidden},   {IS_SYSTEM, fs::AttributeSystem},
};

// The types a count kept as a 0 may have, and their zeros, which such a count reads as: never
// changed, so every object may share them.
constexpr std::uint32_t WholeNumberTypes[] = {PropertyType::Int, PropertyType::Long, PropertyType::ULong,
                                              PropertyType::Int64};

const ValueSlot& ZeroOf(unsigned place)
{
    static const std::array<ValueSlot, std::size(WholeNumberTypes)> zeros = [] {
        std::array<ValueSlot, std::size(WholeNumberTypes)> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = PropertyValue::Create(WholeNumberTypes[i]);
        return made;
    }();
    return zeros[place];
}

// A listed plain file cannot be a volume root, and a listed folder's own look mostly tells
// already; asking would cost every entry of a walk one more look at the disk. Links are asked, as
// the test follows them.
bool IsListedVolumeRoot(const fs::FindRecord* record, std::string_view path)
{
    if (record != nullptr && (record->attributes & (fs::AttributeDirectory | fs::AttributeSymbolicLink)) == 0)
        return false;
    if (record != nullptr && record->mountRoot == false)
        return false;
    return IsVolumeRoot(path);
}

} // namespace

FATSimpleFile::FATSimpleFile(AttributeTemplate* catalogue, const KindSettings& settings, const fs::FindRecord* record,
                             std::string_view path, const SharedText* folderLocation)
    : FATFile(catalogue, settings, Low(record ? record->size : 0), High(record ? record->size : 0), KeepImposeAsNo())
{
    const int64_t size = record ? static_cast<int64_t>(record->size) : 0;
    StoreValue(FILE_SIZE, &size);
    const std::string_view nameSource = record ? std::string_view(record->name) : path;
    if (IsListedVolumeRoot(record, path)) {
        ReadVolumeRoot(path, settings);
        return;
    }
    std::optional<fs::FindRecord> own;
    if (!record) {
        own = fs::FindEntry(path);
        if (!own)
            throw Exception("Error in Finding First File", ExceptionSeverity::Fatal, "SimpleFileAttributes", 130);
        record = &*own;
    }
    // The name and the tree path are the location's tail: one block of characters serves them,
    // and the folder's location is not copied into it.
    if (folderLocation)
        StoreTextAfter(FILE_LOCATION, path, *folderLocation);
    else
        StoreText(FILE_LOCATION, path);
    StoreTextLike(FILE_NAME, nameSource, FILE_LOCATION);
    ReadEntry(*record, path, settings);
}

FATSimpleFile::FATSimpleFile(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATFile(catalogue, settings, 0, 0, KeepImposeAsNo())
{}

FATSimpleFile::FATSimpleFile(const FATSimpleFile& source) : FATFile(source)
{
    fileSlots_.CopyFrom(source.fileSlots_);
}

FATSimpleFile::~FATSimpleFile() = default;

void FATSimpleFile::ReadVolumeRoot(std::string_view path, const KindSettings& settings)
{
    // The label goes to the walk's sink, in the walk's order.
    if (MadeAhead* ahead = MadeAhead::Current()) {
        ahead->Refuse();
        return;
    }
    const VolumeInfo volume{path};
    const std::string label = volume.GetLabel();
    if (settings.VolumeLabel)
        settings.VolumeLabel(label.empty() ? std::nullopt : std::optional<std::string_view>(label));
    StoreText(FILE_NAME, path);
    StoreTextLike(FILE_LOCATION, path, FILE_NAME);
    StoreTextLike(FILE_DOS_NAME, path, FILE_NAME);
    StoreText(FILE_TYPE, "DRIVE");
}

void FATSimpleFile::ReadEntry(const fs::FindRecord& record, std::string_view path, const KindSettings& settings)
{
    if (record.attributes & fs::AttributeDirectory) {
        StoreText(FILE_TYPE, "FLD");
    } else {
        if (const std::optional<std::string_view> extension = GetFileExtension(record.name))
            StoreType(*extension);
        ReadDigests(path, settings);
    }
    const uint8_t yes = 1;
    for (const auto& [id, bit] : FlagBits)
        if (record.attributes & bit)
            StoreValue(id, &yes);
    // This host keeps no short names: the DOS name is the name.
    if (const std::string_view name = record.name.empty() ? path : std::string_view(record.name);
        !KeepDosNameAsName(name))
        StoreTextLike(FILE_DOS_NAME, name, FILE_NAME);
    // One instant gives both the date and the time value.
    if (record.creationTime) {
        StoreDate(FILE_CREATE_DATE, *record.creationTime);
        StoreValue(FILE_CREATE_TIME, &*record.creationTime);
    }
    StoreDate(FILE_MODIFY_DATE, record.lastWriteTime);
    StoreValue(FILE_MODIFY_TIME, &record.lastWriteTime);
    StoreDate(FILE_ACCESS_DATE, record.lastAccessTime);
}

void FATSimpleFile::StoreDate(int32_t id, ptime::FileTime instant)
{
    if (!LendFileValue(id, SharedDate(instant)))
        StoreValue(id, &instant);
}

void FATSimpleFile::StoreType(std::string_view type)
{
    if (!LendFileValue(FILE_TYPE, SharedShortText(type)))
        StoreTextLike(FILE_TYPE, type, FILE_NAME);
}

bool FATSimpleFile::LendFileValue(int32_t id, const PropertyValue* shared)
{
    AttributeDefinition* definition = FindDefinition(id);
    if (shared == nullptr || definition == nullptr || definition->GetValueType() != shared->GetType())
        return false;
    // Widened as storing a value of its own would have done.
    definition->WidenMaxValueWidth(static_cast<uint32_t>(shared->GetTextLength()));
    fileSlots_.Reach(static_cast<std::size_t>(id)) = ValueSlot::Lent(*shared);
    return true;
}

bool FATSimpleFile::KeepDosNameAsName(std::string_view text)
{
    AttributeDefinition* definition = FindDefinition(FILE_DOS_NAME);
    const ValueSlot* name = fileSlots_.Find(static_cast<std::size_t>(FILE_NAME));
    const TextPropertyValue* held = name != nullptr ? AsTextValue(name->Get()) : nullptr;
    if (definition == nullptr || definition->GetValueType() != PropertyType::Text || held == nullptr
        || held->Value().IsNull() || fileSlots_.Find(static_cast<std::size_t>(FILE_DOS_NAME)) != nullptr
        || !held->Value().Equals(text.substr(0, text.find('\0'))))
        return false;
    definition->WidenMaxValueWidth(static_cast<uint32_t>(held->GetTextLength()));
    kindBits_ = static_cast<std::uint8_t>(kindBits_ | DosNameAsNameBit);
    return true;
}

void FATSimpleFile::SplitDosName()
{
    kindBits_ = static_cast<std::uint8_t>(kindBits_ & ~DosNameAsNameBit);
    const ValueSlot* name = fileSlots_.Find(static_cast<std::size_t>(FILE_NAME));
    fileSlots_.Reach(static_cast<std::size_t>(FILE_DOS_NAME)) =
        PropertyValue::Copy(name != nullptr ? name->Get() : nullptr);
}

void FATSimpleFile::ReadDigests(std::string_view path, const KindSettings& settings)
{
    // Most walks ask for no digest: their files need no copy of the path.
    if (!settings.ComputeMd5 && !settings.ComputeCrc)
        return;
    const std::string file(path);
    if (settings.ComputeMd5 && settings.ComputeCrc) {
        const FileDigestTexts digests = ReadMD5AndCRC32(file);
        if (digests.md5)
            StoreText(MD5_HASH_VALUE, *digests.md5);
        if (digests.crc)
            StoreText(CRC_32, *digests.crc);
        return;
    }
    if (settings.ComputeMd5) {
        std::array<std::uint8_t, 16> digest{};
        if (FileMD5(file, digest).IsDigestProduced())
            StoreText(MD5_HASH_VALUE, FormatMD5Digest(digest));
    }
    if (settings.ComputeCrc) {
        if (!fs::OpenSequentialRead(file)) {
            std::printf("Failed to open the file.\n\t%s ... Skipping\n", file.c_str());
            return;
        }
        const FileCRC32 crc(file);
        if (!crc.GetText().empty())
            StoreText(CRC_32, crc.GetText());
    }
}

OwnedPtr<FATFile> FATSimpleFile::Clone() const
{
    return OwnedPtr<FATFile>(new FATSimpleFile(*this));
}

std::string_view FATSimpleFile::GetClassName() const
{
    return "FATSimpleFile";
}

int32_t FATSimpleFile::GetKind() const
{
    return FileKind::SimpleFile;
}

bool FATSimpleFile::CanHold(int32_t id) const
{
    return IsFileId(id) || IsBaseId(id);
}

bool FATSimpleFile::Has(int32_t id) const
{
    return IsFileId(id) || IsBaseId(id);
}

uint32_t FATSimpleFile::GetStorageSize() const
{
    return 120 + SizeOfFileValues() + SizeOfBaseValues();
}

ValueSlot& FATSimpleFile::GetSlot(int32_t id)
{
    if (!IsFileId(id))
        return FATFile::GetSlot(id);
    if ((id == FILE_NAME || id == FILE_DOS_NAME) && DosNameAsName())
        SplitDosName();
    if (!IsCount(id) || ZeroTypeOf(id) == 0) {
        ValueSlot& slot = fileSlots_.Reach(static_cast<std::size_t>(id));
        // A lent value becomes a value of the object's own before anyone may change it.
        if (slot.IsLent())
            slot = PropertyValue::Copy(slot.Get());
        return slot;
    }
    // A count kept as a 0 gets a value of its own before anyone may change it.
    OwnedPtr<PropertyValue> zero = PropertyValue::Copy(ZeroOf(ZeroTypeOf(id) - 1).Get());
    ValueSlot& slot = fileSlots_.Reach(static_cast<std::size_t>(id));
    slot = std::move(zero);
    SetZeroType(id, 0);
    return slot;
}

bool FATSimpleFile::KeepZero(int32_t id, uint32_t type)
{
    if (!IsCount(id) || fileSlots_.Find(static_cast<std::size_t>(id)) != nullptr)
        return false;
    for (unsigned place = 0; place < std::size(WholeNumberTypes); ++place)
        if (WholeNumberTypes[place] == type) {
            SetZeroType(id, place + 1);
            return true;
        }
    return false;
}

const ValueSlot& FATSimpleFile::FindSlot(int32_t id) const
{
    if (id == DO_IMPOSE && ImposeKeptAsNo())
        return KeptNo();
    // Through GetSlot a lent value would be copied.
    if (IsBaseId(id))
        return BaseSlot(id);
    if (!IsFileId(id))
        return FATFile::FindSlot(id);
    if (id == FILE_DOS_NAME && DosNameAsName())
        id = FILE_NAME;
    if (const ValueSlot* slot = fileSlots_.Find(static_cast<std::size_t>(id)))
        return *slot;
    return IsCount(id) && ZeroTypeOf(id) != 0 ? ZeroOf(ZeroTypeOf(id) - 1) : EmptySlot();
}
