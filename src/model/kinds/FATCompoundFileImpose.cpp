// Writing the chosen values of a compound document back into its property sets. A write that
// fails is logged with the file, and the impose then reports failure.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "model/attributes/AttributeTemplate.h"
#include "model/access/CompoundStorageAccess.h"
#include "model/kinds/FATCompoundFile.h"
#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/time/FileTime.h"
#include "shared/base/WideText.h"

namespace st = platform::storage;

namespace {

constexpr std::pair<int32_t, st::PROPID> SummaryTexts[] = {
    {TITLE, 2}, {SUBJECT, 3}, {AUTHOR, 4}, {KEYWORDS, 5}, {COMMENTS, 6}, {APPLICATION_NAME, 18},
};
constexpr std::pair<int32_t, st::PROPID> DocumentSummaryTexts[] = {
    {CATEGORY, 2}, {PRESENTATION_TARGET, 3}, {MANAGER, 14}, {COMPANY, 15},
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

bool HoldsProperty(st::IPropertyStorage& set, st::PROPID pid)
{
    const st::PROPSPEC spec = st::PROPSPEC::ById(pid);
    st::PROPVARIANT value;
    return set.ReadMultiple(std::span(&spec, 1), std::span(&value, 1)) == st::S_OK && value.vt() != st::VT_EMPTY;
}

// The set opened for writing, or created when it cannot be opened; none when neither works.
std::unique_ptr<st::IPropertyStorage> OpenForWriting(st::IPropertySetStorage& sets, const st::FMTID& fmtid)
{
    std::unique_ptr<st::IPropertyStorage> set;
    if (st::Failed(sets.Open(fmtid, st::STGM_READWRITE | st::STGM_SHARE_EXCLUSIVE, set)))
        sets.Create(fmtid, nullptr, 0, st::STGM_CREATE | st::STGM_SHARE_EXCLUSIVE | st::STGM_READWRITE, set);
    return set;
}

bool ChosenWithValue(const FATFile& file, int32_t id)
{
    return file.IsChosenForImpose(id) && file.GetValue(id);
}

st::StatusCode WriteOne(st::IPropertyStorage& set, const st::PROPSPEC& spec, const st::PROPVARIANT& value)
{
    return set.WriteMultiple(std::span(&spec, 1), std::span(&value, 1), st::PID_FIRST_USABLE);
}

// The stored form of a custom value, by its definition's type.
st::PROPVARIANT CustomVariant(const AttributeDefinition& definition, const PropertyValue* value)
{
    if (!value)
        return st::PROPVARIANT();
    const void* raw = value->GetRawValue();
    switch (definition.GetValueType()) {
    case PropertyType::Number: {
        const auto& number = *static_cast<const TaggedNumber*>(raw);
        if (number.kind == TaggedNumber::Signed64)
            return st::PROPVARIANT::I8(number.value.int64);
        if (number.kind == TaggedNumber::Real)
            return st::PROPVARIANT::R8(number.value.real);
        return st::PROPVARIANT::I4(number.value.int32);
    }
    case PropertyType::Text: return st::PROPVARIANT::LPSTR(static_cast<const char*>(raw));
    case PropertyType::YesNo:
        return st::PROPVARIANT::Bool(*static_cast<const uint8_t*>(raw) ? st::VARIANT_TRUE : st::VARIANT_FALSE);
    case PropertyType::Date: {
        const auto ticks = static_cast<const platform::time::FileTime*>(raw)->ticks;
        return st::PROPVARIANT::Filetime({static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)});
    }
    default: return st::PROPVARIANT();
    }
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

bool FATCompoundFile::WriteSummarySets(st::IPropertySetStorage& sets, const FedAttributes& fed)
{
    bool written = true;
    const std::pair<const st::FMTID*, std::span<const std::pair<int32_t, st::PROPID>>> groups[] = {
        {&st::FMTID_SummaryInformation, SummaryTexts},
        {&st::FMTID_DocSummaryInformation, DocumentSummaryTexts},
    };
    for (const auto& [fmtid, rows] : groups) {
        std::unique_ptr<st::IPropertyStorage> set = OpenForWriting(sets, *fmtid);
        if (!set)
            continue;
        for (const auto& [id, pid] : rows) {
            if (!ChosenWithValue(*this, id) || (FeedingName(fed, id) && !HoldsProperty(*set, pid)))
                continue;
            const std::string text(GetTextValue(id));
            if (st::Failed(WriteOne(*set, st::PROPSPEC::ById(pid), st::PROPVARIANT::LPSTR(text)))) {
                LogImposeError("Write Failed");
                written = false;
            }
        }
    }
    return written;
}

bool FATCompoundFile::WriteUserDefined(st::IPropertySetStorage& sets, const FedAttributes& fed)
{
    std::unique_ptr<st::IPropertyStorage> set = OpenForWriting(sets, st::FMTID_UserDefinedProperties);
    if (!set)
        return true;
    bool written = true;
    for (const auto& [id, name] : fed) {
        if (!ChosenWithValue(*this, id))
            continue;
        const std::string text(GetTextValue(id));
        if (st::Failed(WriteOne(*set, st::PROPSPEC::ByName(name), st::PROPVARIANT::LPSTR(text)))) {
            LogImposeError("Write Failed");
            written = false;
        }
    }
    for (int32_t id = CustomBase(); id < CustomBase() + customCount_; ++id) {
        const AttributeDefinition* definition = FindDefinition(id);
        if (!definition || !definition->IsChosenForImpose())
            continue;
        const st::PROPSPEC spec = st::PROPSPEC::ByName(MultiByte2WideChar(definition->GetKey()));
        if (st::Failed(WriteOne(*set, spec, CustomVariant(*definition, GetValue(id))))) {
            LogImposeError("Write Failed");
            written = false;
        }
    }
    return written;
}

bool FATCompoundFile::Impose(bool dateTimeChosen)
{
    bool written = true;
    if (std::unique_ptr<st::IStorage> storage = OpenCompoundStorage(GetTextValue(FILE_LOCATION), st::STGM_READWRITE)) {
        std::unique_ptr<st::IPropertySetStorage> sets;
        const st::StatusCode code = storage->QueryInterface(st::IID_IPropertySetStorage, sets);
        if (st::Failed(code)) {
            ReportPropertySetStorageFailure(code);
        } else {
            const FedAttributes fed = FixedAttributesFedByUserDefined(*sets);
            written = WriteSummarySets(*sets, fed);
            written = WriteUserDefined(*sets, fed) && written;
        }
    } else {
        written = false; // the open already logged why
    }
    return FATSimpleFile::Impose(dateTimeChosen) && written;
}
