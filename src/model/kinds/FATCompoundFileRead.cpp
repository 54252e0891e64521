// Reading a compound document's property sets into the summary, document-summary and custom
// storages. Each value is taken only in the type the file stores it with: a value of another type
// is passed over, never read as the type its id usually has.
#include <cstdio>
#include <map>
#include <optional>
#include <vector>
#include <cstdlib>
#include <string>

#include "shared/automation/ComReportSettings.h"
#include "model/access/CompoundStorageAccess.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/kinds/CompoundCustomValue.h"
#include "model/kinds/FATCompoundFile.h"
#include "model/kinds/FileSignature.h"
#include "model/kinds/MadeAhead.h"
#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/time/FileTime.h"
#include "shared/boxes/MemoBox.h"
#include "shared/base/WideText.h"

namespace st = platform::storage;

namespace {

enum class Rule { Text, Revision, EditTime, DateAndTime, Int, Long, YesNo, YesNoWhenSet, Security, Never };

struct Row {
    st::PROPID pid;
    int32_t id;
    Rule rule;
};

constexpr Row SummaryRows[] = {
    {2, TITLE, Rule::Text},
    {3, SUBJECT, Rule::Text},
    {4, AUTHOR, Rule::Text},
    {5, KEYWORDS, Rule::Text},
    {6, COMMENTS, Rule::Text},
    {7, TEMPLATE, Rule::Text},
    {8, LAST_SAVED_BY, Rule::Text},
    {9, REVISION_NUMBER, Rule::Revision},
    {10, EDITING_TIMES, Rule::EditTime},
    {11, PRINT_DATE, Rule::DateAndTime},
    {12, DOC_CREATE_DATE, Rule::DateAndTime},
    {13, LAST_SAVED_DATE, Rule::DateAndTime},
    {14, PAGES, Rule::Int},
    {15, WORDS, Rule::Int},
    {16, CHARACTERS, Rule::Int},
    {17, -1, Rule::Never},
    {18, APPLICATION_NAME, Rule::Text},
    {19, SECURITY, Rule::Security},
};

constexpr Row DocumentSummaryRows[] = {
    {2, CATEGORY, Rule::Text},
    {3, PRESENTATION_TARGET, Rule::Text},
    {4, BYTES, Rule::Long},
    {5, LINES, Rule::Int},
    {6, PARAGRAPHS, Rule::Int},
    {7, SLIDES, Rule::Int},
    {8, NOTES, Rule::Int},
    {9, HIDDEN_SLIDES, Rule::Int},
    {10, MM_CLIPS, Rule::Int},
    {11, SCALE_CROP, Rule::YesNo},
    {12, -1, Rule::Never},
    {13, -1, Rule::Never},
    {14, MANAGER, Rule::Text},
    {15, COMPANY, Rule::Text},
    {16, LINKS_TO_UPDATE, Rule::YesNoWhenSet},
};

platform::time::FileTime TimeOf(st::FILETIME time)
{
    return {(std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime};
}

// A duration kept as a FILETIME counts its days by the day of the month; months and years are
// not counted.
int32_t EditMinutes(st::FILETIME time)
{
    const auto fields = platform::time::FileTimeToSystemTime(TimeOf(time));
    if (!fields)
        return 0;
    return fields->minute + 60 * (fields->hour + 24 * (fields->day - 1));
}

void Store(FATFile& file, int32_t id, const void* raw)
{
    file.SetAttribute(id, raw, false);
}

// Stores one value read for a row of the summary or document-summary table.
void StoreRow(FATFile& file, const Row& row, const st::PROPVARIANT& value)
{
    switch (row.rule) {
    case Rule::Text:
        if (auto text = CompoundText(value))
            Store(file, row.id, text->c_str());
        break;
    case Rule::Revision:
        if (auto text = CompoundText(value); text && std::atoi(text->c_str()) != 0)
            Store(file, row.id, text->c_str());
        break;
    case Rule::EditTime:
        if (auto time = value.GetFiletime()) {
            const int32_t minutes = EditMinutes(*time);
            if (minutes != 0)
                Store(file, row.id, &minutes);
        }
        break;
    case Rule::DateAndTime:
        if (auto time = value.GetFiletime(); time && TimeOf(*time).ticks != 0) {
            const platform::time::FileTime instant = TimeOf(*time);
            Store(file, row.id, &instant);
            Store(file, row.id + 1, &instant);
        }
        break;
    case Rule::Int:
    case Rule::Long: {
        const int32_t number = value.GetI4().value_or(0);
        Store(file, row.id, &number);
        break;
    }
    case Rule::YesNo:
    case Rule::YesNoWhenSet: {
        const uint8_t flag = value.GetBool().value_or(0) != 0 ? 1 : 0;
        if (row.rule == Rule::YesNo || flag)
            Store(file, row.id, &flag);
        break;
    }
    case Rule::Security:
        // The security word is a number; its decimal digits are the text.
        if (auto number = value.GetI4()) {
            const std::string text = std::to_string(*number);
            Store(file, row.id, text.c_str());
        }
        break;
    case Rule::Never: break;
    }
}

// Reads all rows with one ReadMultiple; none after a negative code (which is reported).
template <std::size_t N>
std::optional<std::array<st::PROPVARIANT, N>> ReadRows(st::IPropertySetStorage& sets, const st::FMTID& fmtid,
                                                       const Row (&rows)[N], std::string_view path, bool& readFailed)
{
    readFailed = false;
    st::StatusCode code = st::S_OK;
    std::unique_ptr<st::IPropertyStorage> set;
    code = sets.Open(fmtid, st::STGM_READ | st::STGM_SHARE_EXCLUSIVE, set);
    if (st::Failed(code)) {
        ReportPropertySetFailure(path, code);
        return std::nullopt;
    }
    std::array<st::PROPSPEC, N> specs;
    for (std::size_t i = 0; i < N; ++i)
        specs[i] = st::PROPSPEC::ById(rows[i].pid);
    std::array<st::PROPVARIANT, N> values;
    code = set->ReadMultiple(specs, values);
    if (code != st::S_OK)
        ReportPropertySetFailure(path, code);
    if (st::Failed(code)) {
        readFailed = true;
        return std::nullopt;
    }
    return values;
}

} // namespace

void FATCompoundFile::ReadSummary(st::IPropertySetStorage& sets, std::string_view path)
{
    bool readFailed = false;
    auto values = ReadRows(sets, st::FMTID_SummaryInformation, SummaryRows, path, readFailed);
    if (!values)
        return;
    summary_ = NewStorage(SummaryLast - SummaryFirst + 1);
    for (std::size_t i = 0; i < std::size(SummaryRows); ++i)
        if (SummaryRows[i].id < 0 || Has(SummaryRows[i].id))
            StoreRow(*this, SummaryRows[i], (*values)[i]);
}

void FATCompoundFile::ReadDocumentSummary(st::IPropertySetStorage& sets, std::string_view path)
{
    bool readFailed = false;
    auto values = ReadRows(sets, st::FMTID_DocSummaryInformation, DocumentSummaryRows, path, readFailed);
    if (!values) {
        if (const ComReportSettings report = CurrentComReportSettings(); readFailed && report.VerboseCom) {
            const std::string text = "The file \r\n\r\n\"" + std::string(path)
                + "\"\r\n\r\nis a Compound Document. But the system does not allow the extraction "
                  "of its Summary Properties. Hence, those will be displayed as blank.";
            MemoBox("File Attribute Extraction Warning", text, report.OwnerWindow);
        }
        return;
    }
    documentSummary_ = NewStorage(DocumentSummaryLast - DocumentSummaryFirst + 1);
    for (std::size_t i = 0; i < std::size(DocumentSummaryRows); ++i)
        if (DocumentSummaryRows[i].id < 0 || Has(DocumentSummaryRows[i].id))
            StoreRow(*this, DocumentSummaryRows[i], (*values)[i]);
}

namespace {

// The catalogue's type of a VARTYPE, as a new custom attribute would get it.
uint32_t CatalogueTypeOf(uint16_t varType)
{
    const auto probe = CreateCustomAttributeDefinition("probe", varType, CustomTypeMode::FromVarType, 0);
    return probe ? probe->GetValueType() : PropertyType::None;
}

} // namespace

// A user-defined name that an attribute of another type has ("Document number" kept as a number,
// "Duration" as a text) would lose its value: it is shown under the name with its type, as
// "Duration (Text)". Such an attribute is not written back, since the file knows it by the plain
// name, where the other type's values go.
int32_t FATCompoundFile::CollisionAttribute(AttributeTemplate& catalogue, const AttributeDefinition& existing,
                                            const std::string& name, uint16_t varType)
{
    const uint32_t type = CatalogueTypeOf(varType);
    if (type == PropertyType::None || type == existing.GetValueType())
        return -1;
    const std::string shown = name + " (" + std::string(VarTypeName(varType)) + ")";
    if (const AttributeTemplateNode* node = catalogue.FindByDisplayName(shown))
        return node->GetDefinition().GetValueType() == type ? node->GetDefinition().GetId() : -1;
    auto created = CreateCustomAttributeDefinition(shown, varType, CustomTypeMode::FromVarType, catalogue.GetCount());
    const int32_t id = catalogue.GetCount();
    catalogue.Add(created->CloneShownOnly());
    return id;
}

// A user-defined property as the file holds it, read in one go; it is stored, with the custom
// attributes of the catalogue it needs, in the walk's order.
struct FATCompoundFile::UserDefinedProperty {
    st::PROPID propid;
    std::string name;
    uint16_t varType;
    std::optional<CompoundCustomValue> value; // none where it could not be read or holds nothing
};

std::optional<std::vector<FATCompoundFile::UserDefinedProperty>>
FATCompoundFile::ReadUserDefined(st::IPropertySetStorage& sets, std::string_view path)
{
    std::unique_ptr<st::IPropertyStorage> set;
    std::unique_ptr<st::IEnumSTATPROPSTG> entries;
    st::StatusCode code = sets.Open(st::FMTID_UserDefinedProperties, st::STGM_READ | st::STGM_SHARE_EXCLUSIVE, set);
    if (st::Succeeded(code))
        code = set->Enum(entries);
    if (st::Failed(code)) {
        ReportPropertySetFailure(path, code);
        return std::nullopt;
    }
    std::vector<UserDefinedProperty> properties;
    std::array<st::STATPROPSTG, 1> entry;
    std::uint32_t fetched = 0;
    while (entries->Next(entry, fetched) == st::S_OK) {
        if (!entry[0].lpwstrName)
            continue;
        const st::PROPSPEC spec = st::PROPSPEC::ById(entry[0].propid);
        st::PROPVARIANT value;
        const bool read = set->ReadMultiple(std::span(&spec, 1), std::span(&value, 1)) == st::S_OK;
        properties.push_back({entry[0].propid, WideChar2MultiByte(*entry[0].lpwstrName), entry[0].vt,
                              read ? CompoundCustomValueOf(value) : std::nullopt});
    }
    return properties;
}

void FATCompoundFile::StoreUserDefined(const std::vector<UserDefinedProperty>& properties)
{
    AttributeTemplate& catalogue = *GetTemplate();
    // First pass: every new name becomes a custom attribute of the catalogue; a name that an
    // attribute of another type has keeps its value under a name of its own.
    std::map<st::PROPID, int32_t> collisions;
    for (const UserDefinedProperty& property : properties) {
        const AttributeTemplateNode* node = catalogue.FindByDisplayName(property.name);
        if (!node)
            catalogue.Add(CreateCustomAttributeDefinition(property.name, property.varType, CustomTypeMode::FromVarType,
                                                          catalogue.GetCount()));
        else if (const int32_t id =
                     CollisionAttribute(catalogue, node->GetDefinition(), property.name, property.varType);
                 id >= 0)
            collisions[property.propid] = id;
    }
    customCount_ = catalogue.GetCount() - catalogue.GetCustomBase();
    custom_ = NewStorage(static_cast<std::size_t>(std::max(customCount_, 0)));
    // Second pass: the values, each under its definition when the types agree.
    for (const UserDefinedProperty& property : properties) {
        const AttributeTemplateNode* node = catalogue.FindByDisplayName(property.name);
        if (!node || !property.value)
            continue;
        const AttributeDefinition& definition = node->GetDefinition();
        const CompoundCustomValue& custom = *property.value;
        int32_t id = definition.GetId();
        if (custom.type != definition.GetValueType()) {
            const auto collision = collisions.find(property.propid);
            id = collision == collisions.end() ? -1 : collision->second;
        }
        if (id >= 0 && Has(id))
            SetAttribute(id, custom.Raw(), false);
    }
}

FATCompoundFile::FATCompoundFile(AttributeTemplate* catalogue, const KindSettings& settings,
                                 const platform::fs::FindRecord* record, std::string_view path,
                                 const SharedText* folderLocation)
    : FATSimpleFile(catalogue, settings, record, path, folderLocation)
{
    // A file that plainly is no compound file never reaches the storage layer, which would refuse
    // it as quietly but at a far higher cost; one too short for a header is not even opened.
    if (record && PassedOverAsNoDocument(*record, CurrentComReportSettings().VerboseCom))
        return;
    if (CompoundFileSignature(path) == SignatureMatch::Differs)
        return;
    std::unique_ptr<st::IStorage> storage = OpenCompoundStorage(path, st::STGM_READ);
    if (!storage)
        return;
    compound_ = true;
    std::unique_ptr<st::IPropertySetStorage> sets;
    const st::StatusCode code = storage->QueryInterface(st::IID_IPropertySetStorage, sets);
    if (st::Failed(code)) {
        ReportPropertySetStorageFailure(code);
        return;
    }
    ReadSummary(*sets, path);
    ReadDocumentSummary(*sets, path);
    auto properties = ReadUserDefined(*sets, path);
    if (!properties)
        return;
    // Ahead of the walk the catalogue is left to the walk's own thread.
    if (MadeAhead* ahead = MadeAhead::Current())
        ahead->Defer([this, held = std::move(*properties)] { StoreUserDefined(held); });
    else
        StoreUserDefined(*properties);
}
