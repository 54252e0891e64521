#include "platform/storage/properties/CodePage.h"
#include "platform/storage/properties/CompoundPropertySetStorage.h"
#include "platform/storage/properties/CompoundPropertyStorage.h"
#include "platform/storage/properties/PropertySetValuesRead.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

constexpr std::uint32_t AccessBits = 0x3;
constexpr std::u16string_view SummaryStream = u"\u0005SummaryInformation";
constexpr std::u16string_view DocumentSummaryStream = u"\u0005DocumentSummaryInformation";

bool WantsWrite(std::uint32_t mode)
{
    return (mode & AccessBits) != STGM_READ;
}

} // namespace

std::optional<std::u16string> StreamNameOf(const FMTID& fmtid)
{
    if (fmtid == FMTID_SummaryInformation) {
        return std::u16string(SummaryStream);
    }
    if (fmtid == FMTID_DocSummaryInformation || fmtid == FMTID_UserDefinedProperties) {
        return std::u16string(DocumentSummaryStream);
    }
    return std::nullopt;
}

std::optional<PropertySetStream> ReadPropertySetStream(CompoundFile& file, const std::u16string& name)
{
    auto bytes = file.ReadStream(name);
    if (!bytes) {
        return std::nullopt;
    }
    return PropertySetStream::Parse(std::make_shared<const StreamBytes>(std::move(*bytes)));
}

// A file opened only for reading is never written back: what no reading looks at may stay unread.
std::shared_ptr<const PropertySetStream> ReadSharedPropertySetStream(CompoundFile& file, const std::u16string& name)
{
    auto stream = file.Writable() ? ReadPropertySetStream(file, name) : ReadPropertySetValues(file, name);
    return stream ? std::make_shared<const PropertySetStream>(std::move(*stream)) : nullptr;
}

std::shared_ptr<const PropertySetStream> CompoundPropertySetStorage::Stream(const std::u16string& name)
{
    if (!last_ || last_->name != name || last_->generation != file_->Generation()) {
        last_.reset();
        const std::uint64_t generation = file_->Generation();
        auto stream = ReadSharedPropertySetStream(*file_, name);
        last_ = Parsed{name, generation, std::move(stream)};
    }
    return last_->stream;
}

StatusCode CompoundPropertySetStorage::Open(const FMTID& fmtid, std::uint32_t mode,
                                            std::unique_ptr<IPropertyStorage>& storage)
{
    storage.reset();
    if (WantsWrite(mode) && !file_->Writable()) {
        return STG_E_ACCESSDENIED;
    }
    return Guarded([&] {
        const auto name = StreamNameOf(fmtid);
        auto stream = name ? Stream(*name) : nullptr;
        if (!stream || !stream->Find(fmtid)) {
            return STG_E_FILENOTFOUND;
        }
        storage = std::make_unique<CompoundPropertyStorage>(file_, fmtid, WantsWrite(mode), std::move(stream));
        return S_OK;
    });
}

namespace {

// The summary and the document summary each take the code page the other states, else UTF-16
// (1200), as the system's own new sets are made. A user-defined set keeps its strings in UTF-8
// (65001), as the office suites' own files do: readers such as exiftool take no names from a
// Unicode set.
std::uint16_t NewSetCodePage(CompoundFile& file, const FMTID& fmtid)
{
    if (fmtid == FMTID_UserDefinedProperties) {
        return CP_UTF8;
    }
    const FMTID& other = fmtid == FMTID_SummaryInformation ? FMTID_DocSummaryInformation : FMTID_SummaryInformation;
    auto stream = ReadPropertySetStream(file, *StreamNameOf(other));
    const PropertySection* section = stream ? stream->Find(other) : nullptr;
    return section ? section->StatedCodePage().value_or(CP_WINUNICODE) : CP_WINUNICODE;
}

} // namespace

// A set that cannot be read is refused rather than replaced: what it held may still be
// recovered by other tools, and a new set over it would lose it for good.
StatusCode CompoundPropertySetStorage::Create(const FMTID& fmtid, const CLSID* /*clsid*/, std::uint32_t flags,
                                              std::uint32_t mode, std::unique_ptr<IPropertyStorage>& storage)
{
    storage.reset();
    if (!file_->Writable()) {
        return STG_E_ACCESSDENIED;
    }
    if (flags & PROPSETFLAG_NONSIMPLE) {
        return STG_E_INVALIDFLAG;
    }
    const auto name = StreamNameOf(fmtid);
    if (!name) {
        return STG_E_UNIMPLEMENTEDFUNCTION;
    }
    return Guarded([&] {
        PropertySetStream stream = ReadPropertySetStream(*file_, *name).value_or(PropertySetStream::Empty());
        if (stream.Find(fmtid) && !(mode & STGM_CREATE)) {
            return STG_E_FILEALREADYEXISTS;
        }
        // The user-defined set comes after a document summary, which it may have to bring along.
        if (fmtid == FMTID_UserDefinedProperties && !stream.Find(FMTID_DocSummaryInformation)) {
            stream.Put(PropertySection::Empty(FMTID_DocSummaryInformation,
                                              NewSetCodePage(*file_, FMTID_DocSummaryInformation)));
        }
        stream.Put(PropertySection::Empty(fmtid, NewSetCodePage(*file_, fmtid)));
        file_->WriteStream(*name, stream.Serialize());
        if (StatusCode result = file_->Commit(); Failed(result)) {
            return result;
        }
        storage = std::make_unique<CompoundPropertyStorage>(file_, fmtid, true);
        return S_OK;
    });
}

} // namespace platform::storage
