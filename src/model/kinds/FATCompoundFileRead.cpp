// Reading a compound document's property sets into the summary, document-summary and custom
// storages. Each value is taken only in the type the file stores it with: a value of another type
// is passed over, never read as the type its id usually has.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/automation/ComReportSettings.h"
#include "model/access/CompoundStorageAccess.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/kinds/FATCompoundFile.h"
#include "model/kinds/FileSignature.h"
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
    {2, TITLE, Rule::Text},           {3, SUBJECT, Rule::Text},
    {4, AUTHOR, Rule::Text},          {5, KEYWORDS, Rule::Text},
    {6, COMMENTS, Rule::Text},        {7, TEMPLATE, Rule::Text},
    {8, LAST_SAVED_BY, Rule::Text},   {9, REVISION_NUMBER, Rule::Revision},
    {10, EDITING_TIMES, Rule::EditTime}, {11, PRINT_DATE, Rule::DateAndTime},
    {12, DOC_CREATE_DATE, Rule::DateAndTime}, {13, LAST_SAVED_DATE, Rule::DateAndTime},
    {14, PAGES, Rule::Int},           {15, WORDS, Rule::Int},
    {16, CHARACTERS, Rule::Int},      {17, -1, Rule::Never},
    {18, APPLICATION_NAME, Rule::Text}, {19, SECURITY, Rule::Security},
};

constexpr Row DocumentSummaryRows[] = {
    {2, CATEGORY, Rule::Text},   {3, PRESENTATION_TARGET, Rule::Text}, {4, BYTES, Rule::Long},
    {5, LINES, Rule::Int},       {6, PARAGRAPHS, Rule::Int},           {7, SLIDES, Rule::Int},
    {8, NOTES, Rule::Int},       {9, HIDDEN_SLIDES, Rule::Int},        {10, MM_CLIPS, Rule::Int},
    {11, SCALE_CROP, Rule::YesNo}, {12, -1, Rule::Never},              {13, -1, Rule::Never},
    {14, MANAGER, Rule::Text},   {15, COMPANY, Rule::Text},            {16, LINKS_TO_UPDATE, Rule::YesNoWhenSet},
};

std::optional<std::string> TextOf(const st::PROPVARIANT& value)
{
    if (const std::string* text = value.GetLPSTR())
        return *text;
    if (const std::u16string* wide = value.GetLPWSTR())
        return WideChar2MultiByte(*wide);
    return std::nullopt;
}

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

std::string TypeText(const st::PROPVARIANT& value)
{
    switch (value.vt()) {
    case st::VT_BSTR: return "VT_BSTR";
    case st::VT_BLOB: return "VT_BLOB [" + std::to_string(value.GetBlobSize().value_or(0)) + "]";
    case st::VT_STREAM: return "VT_STREAM";
    case st::VT_STORAGE: return "VT_STORAGE";
    case st::VT_STREAMED_OBJECT: return "VT_STREAMED_OBJECT";
    case st::VT_STORED_OBJECT: return "VT_STORED_OBJECT";
    case st::VT_BLOB_OBJECT: return "VT_BLOB_OBJECT";
    case st::VT_CF: return "VT_CF";
    case st::VT_CLSID: return "VT_CLSID";
    case st::VT_VECTOR: return "VT_VECTOR";
    default: break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(value.vt()));
    return hex;
}

void Store(FATFile& file, int32_t id, const void* raw) { file.SetAttribute(id, raw, false); }

// Stores one value read for a row of the summary or document-summary table.
void StoreRow(FATFile& file, const Row& row, const st::PROPVARIANT& value)
{
    switch (row.rule) {
    case Rule::Text:
        if (auto text = TextOf(value))
            Store(file, row.id, text->c_str());
        break;
    case Rule::Revision:
        if (auto text = TextOf(value); text && std::atoi(text->c_str()) != 0)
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
                                                      const Row (&rows)[N], std::string_view path,
                                                      bool& readFailed)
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
            const std::string text = "The file \r\n\r\n\"" + std::string(path) +
                                     "\"\r\n\r\nis a Compound Document. But the system does not allow the extraction "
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

// The value's type as the catalogue knows it and its raw form; none for an empty text.
struct CustomValue {
    uint32_t type = PropertyType::None;
    TaggedNumber number{};
    std::string text;
    uint8_t flag = 0;
    platform::time::FileTime time{};

    const void* Raw() const
    {
        switch (type) {
        case PropertyType::Number: return &number;
        case PropertyType::Text: return text.c_str();
        case PropertyType::YesNo: return &flag;
        case PropertyType::Date: return &time;
        default: return nullptr;
        }
    }
};

std::optional<CustomValue> CustomValueOf(const st::PROPVARIANT& value)
{
    CustomValue custom;
    if (auto v = value.GetI2()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromInt32(*v);
    } else if (auto v4 = value.GetI4()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromInt32(*v4);
    } else if (auto r8 = value.GetR8()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromDouble(*r8);
    } else if (auto i8 = value.GetI8()) {
        custom.type = PropertyType::Number;
        custom.number = TaggedNumber::FromInt64(*i8);
    } else if (auto flag = value.GetBool()) {
        custom.type = PropertyType::YesNo;
        custom.flag = *flag != 0 ? 1 : 0;
    } else if (auto time = value.GetFiletime()) {
        custom.type = PropertyType::Date;
        custom.time = TimeOf(*time);
    } else if (auto text = TextOf(value)) {
        custom.type = PropertyType::Text;
        custom.text = *text;
    } else if (value.vt() == st::VT_EMPTY || value.vt() == st::VT_NULL) {
        return std::nullopt;
    } else {
        custom.type = PropertyType::Text;
        custom.text = TypeText(value);
    }
    return custom;
}

} // namespace

void FATCompoundFile::ReadUserDefined(st::IPropertySetStorage& sets, std::string_view path)
{
    std::unique_ptr<st::IPropertyStorage> set;
    std::unique_ptr<st::IEnumSTATPROPSTG> entries;
    st::StatusCode code = sets.Open(st::FMTID_UserDefinedProperties, st::STGM_READ | st::STGM_SHARE_EXCLUSIVE, set);
    if (st::Succeeded(code))
        code = set->Enum(entries);
    if (st::Failed(code)) {
        ReportPropertySetFailure(path, code);
        return;
    }
    AttributeTemplate& catalogue = *GetTemplate();
    std::array<st::STATPROPSTG, 1> entry;
    std::uint32_t fetched = 0;
    // First pass: every new name becomes a custom attribute of the catalogue.
    while (entries->Next(entry, fetched) == st::S_OK) {
        if (!entry[0].lpwstrName)
            continue;
        const std::string name = WideChar2MultiByte(*entry[0].lpwstrName);
        if (!catalogue.FindByDisplayName(name))
            catalogue.Add(CreateCustomAttributeDefinition(name, entry[0].vt, CustomTypeMode::FromVarType,
                                                          catalogue.GetCount()));
    }
    entries->Reset();
    customCount_ = catalogue.GetCount() - catalogue.GetCustomBase();
    custom_ = NewStorage(static_cast<std::size_t>(std::max(customCount_, 0)));
    // Second pass: the values, each under its definition when the types agree.
    while (entries->Next(entry, fetched) == st::S_OK) {
        if (!entry[0].lpwstrName)
            continue;
        const AttributeTemplateNode* node = catalogue.FindByDisplayName(WideChar2MultiByte(*entry[0].lpwstrName));
        if (!node)
            continue;
        const AttributeDefinition& definition = node->GetDefinition();
        const st::PROPSPEC spec = st::PROPSPEC::ById(entry[0].propid);
        st::PROPVARIANT value;
        if (set->ReadMultiple(std::span(&spec, 1), std::span(&value, 1)) != st::S_OK)
            continue;
        const auto custom = CustomValueOf(value);
        if (custom && custom->type == definition.GetValueType() && Has(definition.GetId()))
            SetAttribute(definition.GetId(), custom->Raw(), false);
    }
}

FATCompoundFile::FATCompoundFile(AttributeTemplate* catalogue, const platform::fs::FindRecord* record,
                                 std::string_view path)
    : FATSimpleFile(catalogue, record, path)
{
    // A file that plainly is no compound file never reaches the storage layer, which would refuse
    // it as quietly but at a far higher cost.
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
    ReadUserDefined(*sets, path);
}
