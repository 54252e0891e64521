// Writing the chosen values of a compound document back into its property sets. A write that
// fails is logged with the file, and the impose then reports failure.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "model/attributes/AttributeTemplate.h"
#include "model/access/CompoundStorageAccess.h"
#include "model/kinds/CompoundCustomValue.h"
#include "model/kinds/FATCompoundFile.h"
#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/fs/ReplacementFile.h"
#include "platform/storage/PropertySetsReread.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/NoReplaceTransfer.h"
#include "shared/base/WideText.h"
#include "shared/boxes/MessageBoxes.h"

namespace st = platform::storage;

namespace {

constexpr std::string_view WriteRefused = "Impose Failed. ";
constexpr std::string_view WriteFailed = "Write Failed: ";

// Why a value was not written, for the log.
std::string WriteFailure(st::StatusCode code)
{
    if (code == st::STG_E_DOCFILECORRUPT)
        return std::string(WriteRefused) + std::string(WriteFailed)
            + "the property set is damaged, and writing it would change its other properties.";
    return std::string(WriteRefused) + std::string(WriteFailed)
        + std::string(StorageErrorText(static_cast<std::uint32_t>(code)));
}

constexpr std::pair<int32_t, st::PROPID> SummaryTexts[] = {
    {TITLE, 2}, {SUBJECT, 3}, {AUTHOR, 4}, {KEYWORDS, 5}, {COMMENTS, 6}, {APPLICATION_NAME, 18},
};
constexpr std::pair<int32_t, st::PROPID> DocumentSummaryTexts[] = {
    {CATEGORY, 2},
    {PRESENTATION_TARGET, 3},
    {MANAGER, 14},
    {COMPANY, 15},
};

bool IsWrittenFixedText(int32_t id)
{
    const auto matches = [id](const auto& row) { return row.first == id; };
    return std::any_of(std::begin(SummaryTexts), std::end(SummaryTexts), matches)
        || std::any_of(std::begin(DocumentSummaryTexts), std::end(DocumentSummaryTexts), matches);
}

const std::u16string* FeedingName(const std::vector<std::pair<int32_t, std::u16string>>& fed, int32_t id)
{
    for (const auto& [fedId, name] : fed)
        if (fedId == id)
            return &name;
    return nullptr;
}

// The set opened for writing; none when the document has no such set.
std::unique_ptr<st::IPropertyStorage> OpenExisting(st::IPropertySetStorage& sets, const st::FMTID& fmtid)
{
    std::unique_ptr<st::IPropertyStorage> set;
    sets.Open(fmtid, st::STGM_READWRITE | st::STGM_SHARE_EXCLUSIVE, set);
    return set;
}

std::unique_ptr<st::IPropertyStorage> CreateSet(st::IPropertySetStorage& sets, const st::FMTID& fmtid)
{
    std::unique_ptr<st::IPropertyStorage> set;
    sets.Create(fmtid, nullptr, 0, st::STGM_CREATE | st::STGM_SHARE_EXCLUSIVE | st::STGM_READWRITE, set);
    return set;
}

st::PROPVARIANT Current(st::IPropertyStorage* set, const st::PROPSPEC& spec)
{
    st::PROPVARIANT value;
    if (set)
        set->ReadMultiple(std::span(&spec, 1), std::span(&value, 1));
    return value;
}

bool ChosenWithValue(const FATFile& file, int32_t id)
{
    return file.IsChosenForImpose(id) && file.GetValue(id);
}

// The whole file copied into the copy beside it; 0, or the errno of the read or write that failed
// (std::filesystem::copy_file reports a short copy onto a full disk as EIO, hiding the cause).
int CopyFileInto(const std::string& from, const std::string& to)
{
    const platform::fs::Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        return errno;
    // The replacement checks the copy's size and flush before it is used.
    const platform::fs::Descriptor out(::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (out.Get() < 0)
        return errno;
    return platform::fs::CopyContent(in.Get(), out.Get());
}

st::StatusCode WriteOne(st::IPropertyStorage& set, const st::PROPSPEC& spec, const st::PROPVARIANT& value)
{
    return set.WriteMultiple(std::span(&spec, 1), std::span(&value, 1), st::PID_FIRST_USABLE);
}

} // namespace

// The reading lets a user-defined property named like a fixed attribute ("Company") feed it, and
// some programs keep such values only there: the impose writes them back where they were read.
FATCompoundFile::FedAttributes FATCompoundFile::FixedAttributesFedByUserDefined(st::IPropertySetStorage& sets)
{
    FedAttributes fed;
    std::unique_ptr<st::IPropertyStorage> set;
    std::unique_ptr<st::IEnumSTATPROPSTG> entries;
    if (st::Failed(sets.Open(st::FMTID_UserDefinedProperties, st::STGM_READ | st::STGM_SHARE_EXCLUSIVE, set))
        || st::Failed(set->Enum(entries)))
        return fed;
    const AttributeTemplate& catalogue = *GetTemplate();
    std::array<st::STATPROPSTG, 1> entry;
    std::uint32_t fetched = 0;
    while (entries->Next(entry, fetched) == st::S_OK) {
        if (!entry[0].lpwstrName)
            continue;
        const AttributeTemplateNode* node = catalogue.FindByDisplayName(WideChar2MultiByte(*entry[0].lpwstrName));
        if (node && IsWrittenFixedText(node->GetDefinition().GetId()))
            fed.emplace_back(node->GetDefinition().GetId(), *entry[0].lpwstrName);
    }
    return fed;
}

// Writes the values into the set, which is created only when one of them is to be written;
// each value written is recorded as an intended change.
bool FATCompoundFile::WriteInto(st::IPropertySetStorage& sets, const st::FMTID& fmtid,
                                std::unique_ptr<st::IPropertyStorage> set, const PendingWrites& writes,
                                Intended& intended)
{
    if (writes.empty())
        return true;
    if (!set)
        set = CreateSet(sets, fmtid);
    if (!set) {
        LogImposeError("Write Failed");
        return false;
    }
    bool written = true;
    for (const auto& [spec, value] : writes) {
        if (const st::StatusCode code = WriteOne(*set, spec, value); st::Failed(code)) {
            LogImposeError(WriteFailure(code));
            written = false;
        } else {
            intended.push_back({fmtid, spec});
        }
    }
    return written;
}

bool FATCompoundFile::WriteSummarySets(st::IPropertySetStorage& sets, const FedAttributes& fed, Intended& intended)
{
    bool written = true;
    const std::pair<const st::FMTID*, std::span<const std::pair<int32_t, st::PROPID>>> groups[] = {
        {&st::FMTID_SummaryInformation, SummaryTexts},
        {&st::FMTID_DocSummaryInformation, DocumentSummaryTexts},
    };
    for (const auto& [fmtid, rows] : groups) {
        std::unique_ptr<st::IPropertyStorage> set = OpenExisting(sets, *fmtid);
        PendingWrites writes;
        for (const auto& [id, pid] : rows) {
            const st::PROPSPEC spec = st::PROPSPEC::ById(pid);
            const auto current = CompoundText(Current(set.get(), spec));
            if (!ChosenWithValue(*this, id) || (FeedingName(fed, id) && !current))
                continue;
            const std::string text(GetTextValue(id));
            if (current != text)
                writes.emplace_back(spec, st::PROPVARIANT::LPSTR(text));
        }
        written = WriteInto(sets, *fmtid, std::move(set), writes, intended) && written;
    }
    return written;
}

bool FATCompoundFile::WriteUserDefined(st::IPropertySetStorage& sets, const FedAttributes& fed, Intended& intended)
{
    std::unique_ptr<st::IPropertyStorage> set = OpenExisting(sets, st::FMTID_UserDefinedProperties);
    PendingWrites writes;
    for (const auto& [id, name] : fed) {
        const st::PROPSPEC spec = st::PROPSPEC::ByName(name);
        if (ChosenWithValue(*this, id) && CompoundText(Current(set.get(), spec)) != std::string(GetTextValue(id)))
            writes.emplace_back(spec, st::PROPVARIANT::LPSTR(std::string(GetTextValue(id))));
    }
    for (int32_t id = CustomBase(); id < CustomBase() + customCount_; ++id) {
        const AttributeDefinition* definition = FindDefinition(id);
        if (!definition || !definition->IsChosenForImpose())
            continue;
        const st::PROPSPEC spec = st::PROPSPEC::ByName(MultiByte2WideChar(definition->GetKey()));
        const st::PROPVARIANT current = Current(set.get(), spec);
        const PropertyValue* held = GetValue(id);
        // Without a value, only a property that was read under this attribute was cleared; one
        // the file lacks, or keeps in another type, is left alone.
        const auto read = CompoundCustomValueOf(current);
        if (!held && (!read || read->type != definition->GetValueType()))
            continue;
        if (held && CompoundValueUnchanged(*definition, *held, current))
            continue;
        writes.emplace_back(spec, CompoundStoredForm(*definition, held));
    }
    return WriteInto(sets, st::FMTID_UserDefinedProperties, std::move(set), writes, intended);
}

// Writes into a copy beside the document; the copy replaces it only when every property but the
// written ones reads back as before, so that a document the writer misreads stays as it was.
bool FATCompoundFile::WritePropertySets(const std::string& path)
{
    std::optional<platform::fs::ReplacementFile> replacement;
    try {
        replacement.emplace(path);
    } catch (const std::exception& error) {
        LogImposeError(std::string(WriteFailed) + error.what());
        return false;
    }
    if (const int error = CopyFileInto(path, replacement->TempPath()); error != 0) {
        // A full disk met while copying ends the run, as one met while writing does.
        platform::fs::NoteWriteError(error);
        LogImposeError(std::string(WriteFailed) + std::strerror(error));
        return false;
    }
    Intended intended;
    bool written = true;
    {
        // Transacted: every edited property lands in the copy at once, or none does.
        std::unique_ptr<st::IStorage> storage =
            OpenCompoundStorage(replacement->TempPath(), st::STGM_READWRITE | st::STGM_TRANSACTED);
        if (!storage)
            return false;
        std::unique_ptr<st::IPropertySetStorage> sets;
        const st::StatusCode code = storage->QueryInterface(st::IID_IPropertySetStorage, sets);
        if (st::Failed(code)) {
            ReportPropertySetStorageFailure(code);
            return true;
        }
        const FedAttributes fed = FixedAttributesFedByUserDefined(*sets);
        written = WriteSummarySets(*sets, fed, intended);
        written = WriteUserDefined(*sets, fed, intended) && written;
        if (!intended.empty() && st::Failed(storage->Commit())) {
            LogImposeError("Write Failed");
            return false;
        }
    }
    if (intended.empty())
        return written;
    if (const auto change = st::UnintendedChange(path, replacement->TempPath(), intended)) {
        LogImposeError(std::string(WriteRefused) + "the written copy was not used: " + *change + ".");
        return false;
    }
    try {
        replacement->Commit();
    } catch (const std::exception& error) {
        LogImposeError(std::string(WriteFailed) + error.what());
        return false;
    }
    return written;
}

bool FATCompoundFile::Impose(const ImposeChoices& choices)
{
    const bool written = WritePropertySets(std::string(GetTextValue(FILE_LOCATION)));
    return FATSimpleFile::Impose(choices) && written;
}
