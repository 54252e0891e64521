// The cell writers of the export data files. Every quoted cell follows the quoting rule of
// shared/ExportQuoting.h: a double quote inside it is doubled. No cell holds a line feed but the
// mail body of the mail-body writer; that writer keeps the CR of other texts.
#include "model/exportfields/ExportCells.h"

#include "model/exportfields/ExportMaster.h"
#include "model/kinds/FATFile.h"
#include "model/values/TextPropertyValue.h"
#include "shared/base/ExportQuoting.h"
#include "platform/text/AnyOf.h"

#include <algorithm>

namespace {

constexpr std::string_view MailBodyStart = "<!@#$%*MAILBODYSTART*%$#@!>";
constexpr std::string_view MailBodyEnd = "<!@#$%*MAILBODYEND*%$#@!>";

// The characters a mail body keeps in a one-line cell; every other one becomes a blank.
constexpr std::string_view MailBodyKept =
    "\\!@#$%^&*()_+-;':,.?><[]{} ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";

// CR and LF become blanks.
void BlankLineEnds(std::string& text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
}

// Whether every cleaner leaves the text as it is: no cleaner touches a cell that is no mail body
// and holds no TAB, no line end and no double quote, which most cells are.
bool NeedsNoCleaning(int32_t id, std::string_view text)
{
    if (id == MAIL_BODY)
        return false;
    return !platform::text::HoldsAnyOf(text, "\t\r\n\"");
}

void RemoveAll(std::string& text, std::string_view marker)
{
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.erase(at, marker.size());
}

// A row is many small writes to one stream that no other thread uses. A separator or quote goes
// straight into the stream's buffer; a longer piece through one call.
void Write(std::FILE* file, std::string_view text)
{
    if (text.size() == 1)
        putc_unlocked(text.front(), file);
    else if (!text.empty())
        fwrite_unlocked(text.data(), 1, text.size(), file);
}

} // namespace

bool CleanQuotedCell(int32_t, std::string& text)
{
    BlankLineEnds(text);
    if (text.find('"') != std::string::npos)
        text = DoubleQuotesInField(text);
    return false;
}

bool CleanOneLineCell(int32_t id, std::string& text)
{
    if (id == MAIL_BODY) {
        // Line ends are outside the kept set: the body becomes one line.
        for (char& c : text)
            if (c == '\0' || MailBodyKept.find(c) == std::string_view::npos)
                c = ' ';
        return false;
    }
    return CleanQuotedCell(id, text);
}

bool CleanMailBodyCell(int32_t id, std::string& text)
{
    if (id != MAIL_BODY) {
        // A CR stays: the readers split lines at LF alone.
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (text.find('"') != std::string::npos)
            text = DoubleQuotesInField(text);
        return false;
    }
    // A body that names a marker would end or restart its own cell.
    for (bool found = true; found;) {
        const std::size_t before = text.size();
        RemoveAll(text, MailBodyStart);
        RemoveAll(text, MailBodyEnd);
        found = text.size() != before;
    }
    text = DoubleQuotesInField(text);
    return true;
}

bool CleanLabeledCell(int32_t, std::string& text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    return false;
}

void FATFile::WriteFieldText(int32_t id, std::FILE* file, CellCleaner cleaner, std::string_view separator,
                             std::string_view missingText, std::string_view missingOther, std::string_view openQuote,
                             std::string_view closeQuote, std::string_view innerPrefix, std::string_view innerSuffix)
{
    const PropertyValue* value = GetValue(id);
    if (IsAtRecordStart())
        SetAtRecordStart(false);
    else
        Write(file, separator);
    // A text value is written from its own characters unless a cleaner would change them; only
    // the other types and the cells to clean make a text of their own.
    std::string_view cell;
    std::string made;
    bool inner = false;
    if (!value) {
        const AttributeDefinition* definition = FindDefinition(id);
        cell = definition && definition->GetValueType() == PropertyType::Text ? missingText : missingOther;
    } else if (const TextPropertyValue* text = AsTextValue(value);
               text && !text->Value().IsNull() && (!cleaner || NeedsNoCleaning(id, text->Value().View()))) {
        cell = text->Value().View();
    } else {
        made = value->GetText(false);
        if (value->GetType() == PropertyType::Text && cleaner)
            inner = cleaner(id, made);
        cell = made;
    }
    Write(file, openQuote);
    if (inner)
        Write(file, innerPrefix);
    Write(file, cell);
    if (inner)
        Write(file, innerSuffix);
    Write(file, closeQuote);
}

void FATFile::WriteQuotedField(int32_t id, std::FILE* file)
{
    WriteFieldText(id, file, &CleanQuotedCell, "\t", " ", "-1", "\"", "\"", {}, {});
}

void FATFile::WriteQuotedFieldOneLine(int32_t id, std::FILE* file)
{
    WriteFieldText(id, file, &CleanOneLineCell, "\t", " ", "-1", "\"", "\"", {}, {});
}

void FATFile::WriteMailBodyField(int32_t id, std::FILE* file)
{
    WriteFieldText(id, file, &CleanMailBodyCell, "\t", " ", " ", "\"", "\"", MailBodyStart, MailBodyEnd);
}

void FATFile::WriteLabeledField(int32_t id, std::FILE* file)
{
    const AttributeDefinition* definition = FindDefinition(id);
    const std::string label = (definition ? definition->GetDisplayName() : std::string()) + "\t: ";
    WriteFieldText(id, file, &CleanLabeledCell, "", " ", " ", label, "\n", {}, {});
}

void FATFile::WriteExportRecord(std::FILE* file, ExportMaster* chosenFields)
{
    if (!file)
        return;
    WriteQuotedField(INSPECTION_ID, file);
    WriteQuotedField(INDEX_TAG, file);
    if (chosenFields) {
        ExportMaster& master = *chosenFields;
        for (ExportField* field = master.GetFirstField(); field; field = master.GetNextField())
            if (field->IsChosen() && field->Id != DO_IMPOSE && field->Id != INDEX_TAG && field->Id != INSPECTION_ID)
                WriteQuotedFieldOneLine(field->Id, file);
    }
    Write(file, "\n");
}

uint32_t FATFile::GetValueTextLength(int32_t id) const
{
    const PropertyValue* value = GetValue(id);
    return value ? static_cast<uint32_t>(value->GetTextLength()) : 0;
}

int32_t FATFile::GetTreeDepth() const
{
    const PropertyValue* tag = GetValue(INDEX_TAG);
    if (!tag)
        return 1;
    const std::string text = tag->GetText(false).substr(0, 99);
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), '.'));
}

void ExportCellRecordWriter::WriteExportRecord(FATFile& attributes, std::FILE* file)
{
    attributes.WriteExportRecord(file, master_);
}
