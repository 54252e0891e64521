/*
 * Writes one data row to an open file as an ExportRowForm directs: the form sets the cell writer,
 * the attribute filter, the handling of an Exception and the closing kind number. The selected
 * cells come from the same ForEachExportedAttribute walk as the field list, so both need the same
 * filter and an unchanged selection for cells and column names to line up.
 */
#include "export/frame/ExportRows.h"

#include "export/frame/ExportColumns.h"
#include "model/attributes/PropertyIds.h"
#include "shared/log/Exception.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

void Write(std::FILE* file, std::string_view text)
{
    // The unlocked call takes no stream lock, so no other thread may use this file at the same
    // time.
    fwrite_unlocked(text.data(), 1, text.size(), file);
}

void WriteKindNumber(std::FILE* file, int32_t kind)
{
    std::array<char, 16> digits{};
    // An int32_t needs at most 11 characters with its sign, so the buffer always suffices.
    // to_chars adds no terminating null, so the length comes from the end pointer.
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), kind).ptr;
    Write(file, "\t\"");
    Write(file, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    Write(file, "\"");
}

void WriteSelectedCells(FATFile& attributes, AttributeTemplate& catalogue, const ExportRowForm& form, std::FILE* file)
{
    ForEachExportedAttribute(catalogue, form.FolderLevelOnly, [&](const AttributeDefinition& definition) {
        (attributes.*form.SelectedCell)(definition.GetId(), file);
    });
}

} // namespace

ExportRowForm AccessRowForm()
{
    return {&FATFile::WriteQuotedFieldOneLine, false, true, false};
}

// With show files off an Exception leaves the writer: the export then ends rather than writing
// rows whose columns no longer match the field list.
ExportRowForm DynamicViewRowForm(bool showFiles)
{
    return {&FATFile::WriteMailBodyField, !showFiles, showFiles, false};
}

ExportRowForm XmlRowForm(bool showFiles)
{
    ExportRowForm form = DynamicViewRowForm(showFiles);
    form.WithKindNumber = true;
    return form;
}

void WriteExportRow(FATFile& attributes, AttributeTemplate& catalogue, const ExportRowForm& form, std::FILE* file)
{
    attributes.WriteQuotedField(INSPECTION_ID, file);
    attributes.WriteQuotedField(INDEX_TAG, file);
    // After a caught Exception the cells already written stay and the remaining selected ones are
    // skipped. Without the flag it leaves the function before the closing cells and the line end
    // are written.
    if (form.ContinueAfterException) {
        try {
            WriteSelectedCells(attributes, catalogue, form, file);
        } catch (const Exception&) {
            // Logged where it was thrown; the row goes on with its fixed columns.
        }
    } else {
        WriteSelectedCells(attributes, catalogue, form, file);
    }
    attributes.WriteQuotedField(FILE_TYPE, file);
    attributes.WriteQuotedField(FILE_LOCATION, file);
    attributes.WriteQuotedField(TREE_PATH, file);
    if (form.WithKindNumber)
        WriteKindNumber(file, attributes.GetKind());
    Write(file, "\n");
}
