/*
 * Joins the typed row tables of all records into one list of uniform entries, built on first use
 * and kept for the rest of the run. Each entry pairs an untyped row pointer with functions that
 * know the row's record and where that record sits in the Anchor. Lookup by tag or facade name,
 * writing, resetting and the facade's access all go through this list and so need no record types.
 */
#include "settings/setup/SetupSchema.h"

#include "settings/Anchor.h"
#include "settings/setup/SetupRowActions.h"
#include "settings/setup/SetupRows.h"

#include <algorithm>
#include <vector>

namespace {

// Turns a row of one record type into plain function pointers. The untyped pointer must come from
// a table of the same Record, which Add ensures by storing both together.
template <auto Member, typename Record>
struct Erased {
    static const SetupRow<Record>& RowOf(const void* row) { return *static_cast<const SetupRow<Record>*>(row); }
    static void Read(const void* row, Parser& parser, std::string_view value)
    {
        // The record is taken from the parser's own target, whereas the other functions are handed
        // their Anchor.
        setuprow::Read(RowOf(row), parser, parser.Target().*Member, value);
    }
    static void Write(const void* row, const Anchor& anchor, std::string& text)
    {
        setuprow::Write(RowOf(row), anchor, anchor.*Member, text);
    }
    static void Reset(const void* row, Anchor& anchor, ResetGroup group)
    {
        setuprow::Reset(RowOf(row), anchor.*Member, group);
    }
    static std::optional<int32_t> Number(const void* row, const Anchor& anchor)
    {
        return setuprow::Number(RowOf(row), anchor.*Member);
    }
    static void SetNumber(const void* row, Anchor& anchor, int32_t value)
    {
        setuprow::SetNumber(RowOf(row), anchor.*Member, value);
    }
};

// A row of its form's own writer over a field that always holds a value.
template <typename Record>
bool AlwaysWritten(const SetupRow<Record>& row)
{
    // An optional text may be unset and a custom writer may append nothing, so neither can promise
    // a line.
    return row.Position != 0 && !row.Write && row.Form != SetupForm::Custom
        && !std::holds_alternative<std::monostate>(row.Field)
        && !std::holds_alternative<std::optional<std::string> Record::*>(row.Field);
}

template <auto Member, typename Record>
void Add(std::vector<SetupEntry>& entries, std::span<const SetupRow<Record>> rows)
{
    using E = Erased<Member, Record>;
    // The entries keep the addresses of the rows, so the tables must live as long as the schema.
    for (const SetupRow<Record>& row : rows)
        entries.push_back({row.Tag, row.Position, AlwaysWritten(row), row.FacadeName, &row, &E::Read, &E::Write,
                           &E::Reset, &E::Number, &E::SetNumber});
}

std::vector<SetupEntry> BuildSchema()
{
    std::vector<SetupEntry> entries;
    Add<&Anchor::Folders>(entries, FolderSetupRows);
    Add<&Anchor::Inspection>(entries, InspectionSetupRows);
    Add<&Anchor::PreFilter>(entries, PreFilterSetupRows);
    Add<&Anchor::ExcelExport>(entries, ExcelExportSetupRows);
    Add<&Anchor::AccessExport>(entries, AccessExportSetupRows);
    Add<&Anchor::XmlExport>(entries, XmlExportSetupRows);
    Add<&Anchor::WordExport>(entries, WordExportSetupRows);
    Add<&Anchor::Impose>(entries, ImposeSetupRows);
    Add<&Anchor::Mail>(entries, MailSetupRows);
    Add<&Anchor::Print>(entries, PrintSetupRows);
    auto unwritten = [](const SetupEntry& entry) { return entry.Position == 0; };
    // Puts written rows first by rising position and those at 0 last: 50, 0, 3 becomes 3, 50, 0.
    // Being stable, the sort keeps rows of equal position in the order they were added.
    std::stable_sort(entries.begin(), entries.end(), [&](const SetupEntry& x, const SetupEntry& y) {
        if (unwritten(x) != unwritten(y))
            return unwritten(y);
        return x.Position < y.Position;
    });
    return entries;
}

// Walks the list from the start, so of two rows with the same key the first one wins.
const SetupEntry* FindBy(std::string_view SetupEntry::*key, std::string_view name)
{
    for (const SetupEntry& entry : SetupSchema())
        if (entry.*key == name)
            return &entry;
    return nullptr;
}

} // namespace

void AppendSetupLine(std::string& text, std::string_view tag, std::string_view value)
{
    text.append(tag).append(1, '=').append(value).append(";\n");
}

std::span<const SetupEntry> SetupSchema()
{
    // The vector is not changed once built, so entry pointers handed out by FindBy stay valid.
    static const std::vector<SetupEntry> schema = BuildSchema();
    return schema;
}

const SetupEntry* FindSetupEntry(std::string_view tag)
{
    return FindBy(&SetupEntry::Tag, tag);
}

std::string WriteSetupText(const Anchor& anchor)
{
    std::string text;
    for (const SetupEntry& entry : SetupSchema())
        entry.Write(entry.Row, anchor, text);
    // This NUL counts in the string's size, besides the one std::string keeps itself.
    text.push_back('\0');
    return text;
}

void ResetSettings(Anchor& anchor, ResetGroup group)
{
    for (const SetupEntry& entry : SetupSchema())
        entry.Reset(entry.Row, anchor, group);
}

std::optional<int32_t> FacadeSetting(const Anchor& anchor, std::string_view name)
{
    // Rows without a facade name hold an empty one, so an empty request would otherwise match the
    // first of them.
    const SetupEntry* entry = name.empty() ? nullptr : FindBy(&SetupEntry::FacadeName, name);
    return entry ? entry->Number(entry->Row, anchor) : std::nullopt;
}

// A flag takes any non-zero value as true, so setting 5 reads back as 1. The result tells only
// whether a row has the name.
bool SetFacadeSetting(Anchor& anchor, std::string_view name, int32_t value)
{
    const SetupEntry* entry = name.empty() ? nullptr : FindBy(&SetupEntry::FacadeName, name);
    if (!entry)
        return false;
    entry->SetNumber(entry->Row, anchor, value);
    return true;
}
