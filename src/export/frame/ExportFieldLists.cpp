/*
 * Builds the text that names the columns of the data rows, and writes it to disk. Both forms start
 * with INSPECTION_ID and INDEX_TAG, looked up by id, because WriteExportRow starts its rows with
 * them. The exported attributes follow through ForEachExportedAttribute, which resets the
 * catalogue's cursor.
 */
#include "export/frame/ExportFieldLists.h"

#include "export/frame/ExportColumns.h"
#include "export/frame/ExportTextFiles.h"
#include "model/attributes/PropertyIds.h"
#include "shared/base/ExportQuoting.h"

#include <algorithm>

namespace {

std::string Quoted(std::string_view text)
{
    return "\"" + ParameterFieldText(text) + "\"";
}

// A custom attribute names its column by its display name, whose dots the library's readers take
// for separators.
std::string CommaItem(const AttributeDefinition& definition)
{
    // The parentheses hold the padded width, as in KEY(0050), unless the attribute is custom: then
    // a display name "Doc.Owner" gives KEY(Doc_Owner) and the width is left out.
    std::string inner = FourDigitWidth(definition.GetMaxValueWidth());
    if (IsCustomAttribute(definition)) {
        inner = definition.GetDisplayName();
        std::replace(inner.begin(), inner.end(), '.', '_');
    }
    return Quoted(definition.GetKey() + "(" + inner + ")");
}

std::string FixedCommaItem(const AttributeTemplate& catalogue, int32_t id)
{
    const AttributeDefinition* definition = catalogue.FindDefinition(id);
    return definition ? CommaItem(*definition) : std::string();
}

std::string TabLine(std::string_view key, std::string_view name, int32_t typeCode, uint32_t width)
{
    return Quoted(key) + "\t" + Quoted(name) + "\t\"" + std::to_string(typeCode) + "\"\t\"" + FourDigitWidth(width)
        + "\"\n";
}

std::string FixedTabLine(const AttributeTemplate& catalogue, int32_t id)
{
    const AttributeDefinition* definition = catalogue.FindDefinition(id);
    // The fixed columns get type code 9 whatever their value type. An id the catalogue doesn't
    // have adds no line.
    return definition ? TabLine(definition->GetKey(), definition->GetDisplayName(), 9, definition->GetMaxValueWidth())
                      : std::string();
}

} // namespace

std::string CommaFieldListText(AttributeTemplate& catalogue)
{
    std::string text = FixedCommaItem(catalogue, INSPECTION_ID) + "," + FixedCommaItem(catalogue, INDEX_TAG) + ",";
    bool first = true;
    // Passing false takes every selected attribute, as AccessRowForm does for the rows; a
    // different filter here would shift the columns against their names.
    ForEachExportedAttribute(catalogue, false, [&](const AttributeDefinition& definition) {
        if (!first)
            text += ",";
        first = false;
        text += CommaItem(definition);
    });
    return text + "\n";
}

std::string TabFieldListText(AttributeTemplate& catalogue, bool showFiles)
{
    std::string text = FixedTabLine(catalogue, INSPECTION_ID) + FixedTabLine(catalogue, INDEX_TAG);
    // The filter has to stay the same as the one in DynamicViewRowForm, which also limits the
    // cells to folder-level attributes when showFiles is off.
    ForEachExportedAttribute(catalogue, !showFiles, [&](const AttributeDefinition& definition) {
        const std::string key =
            showFiles && IsCustomAttribute(definition) ? "CUST_PROP_" + definition.GetKey() : definition.GetKey();
        text += TabLine(key, definition.GetDisplayName(), FieldTypeCode(definition.GetValueType()),
                        definition.GetMaxValueWidth());
    });
    return text + "\n";
}

void WriteFieldListFile(const FolderSettings& folders, const std::string& text)
{
    WriteExportTextFile(ExportTextFilePath(folders, ExportFieldListFileName), text);
}
