// Writing a Workbook as a package: the modelled parts made anew, the others as they were read.
#include <filesystem>
#include <set>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/package/Relationships.h"
#include "platform/office/excel/workbook/Workbook.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/office/package/XmlText.h"

namespace platform::excel {

namespace {

constexpr std::string_view SheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view StylesContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr std::string_view SharedStringsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view CoreContentType = "application/vnd.openxmlformats-package.core-properties+xml";
constexpr std::string_view AppContentType = "application/vnd.openxmlformats-officedocument.extended-properties+xml";

// The Override of a part, added when the content types name it neither by part nor by extension.
void EnsureContentType(xmlDoc* types, const std::string& part, std::string_view type)
{
    xmlNode* root = xmlDocGetRootElement(types);
    for (xmlNode* node = FirstChild(root, "Override"); node; node = NextSibling(node, "Override"))
        if (Attribute(node, "PartName") == "/" + part)
            return;
    xmlNode* node = AppendChild(root, "Override");
    SetAttribute(node, "PartName", "/" + part);
    SetAttribute(node, "ContentType", type);
}

// The part named by a relationship of that type; the relationship is added when missing.
void EnsureRelationship(std::vector<Relationship>& relationships, std::string_view type, std::string& part,
                        const std::string& defaultPart, const std::string& source)
{
    if (const Relationship* r = FindRelationship(relationships, type); r && !r->external) {
        part = ResolvePartName(source, r->target);
        return;
    }
    part = defaultPart;
    const std::string folder = source.substr(0, source.rfind('/') + 1);
    const std::string target = !folder.empty() && part.starts_with(folder) ? part.substr(folder.size()) : "/" + part;
    relationships.push_back({UnusedRelationshipId(relationships, "rId"), std::string(type), target, false});
}

} // namespace

class WorkbookWriter {
public:
    static std::vector<std::pair<std::string, std::string>> Serialize(Workbook& book, const std::string& folder)
    {
        EnsureRelationship(book.packageRelationships_, relationship::CoreProperties, book.corePart_,
                           "docProps/core.xml", "");
        EnsureRelationship(book.packageRelationships_, relationship::ExtendedProperties, book.appPart_,
                           "docProps/app.xml", "");
        EnsureRelationship(book.workbookRelationships_, relationship::Styles, book.stylesPart_, "xl/styles.xml",
                           book.workbookPart_);
        EnsureRelationship(book.workbookRelationships_, relationship::SharedStrings, book.sharedStringsPart_,
                           "xl/sharedStrings.xml", book.workbookPart_);
        xmlDoc* types = book.contentTypes_.get();
        EnsureContentType(types, book.corePart_, CoreContentType);
        EnsureContentType(types, book.appPart_, AppContentType);
        EnsureContentType(types, book.stylesPart_, StylesContentType);
        EnsureContentType(types, book.sharedStringsPart_, SharedStringsContentType);

        // "Hyperlink base" holding any text, even a blank, makes every link absolute.
        const bool linksAbsolute = !book.Property("Hyperlink base").empty();
        SharedStringWriter strings;
        std::vector<std::pair<std::string, std::string>> sheetParts;
        for (auto& sheet : book.sheets_) {
            EnsureContentType(types, sheet->partName, SheetContentType);
            SetAttribute(sheet->workbookEntry, "name", XmlSafe(sheet->name));
            WrittenSheet written = WriteWorksheet(*sheet, strings, folder, linksAbsolute);
            sheetParts.emplace_back(sheet->partName, std::move(written.xml));
            if (!written.relationships.empty())
                sheetParts.emplace_back(RelationshipsPartOf(sheet->partName),
                                        SerializeRelationships(written.relationships));
        }

        std::vector<std::pair<std::string, std::string>> parts;
        parts.emplace_back("[Content_Types].xml", SerializeDocument(types));
        parts.emplace_back("_rels/.rels", SerializeRelationships(book.packageRelationships_));
        parts.emplace_back(book.corePart_, SerializeDocument(book.coreProperties_.get()));
        parts.emplace_back(book.appPart_, SerializeDocument(book.appProperties_.get()));
        parts.emplace_back(book.workbookPart_, SerializeDocument(book.workbookDocument_.get()));
        parts.emplace_back(RelationshipsPartOf(book.workbookPart_),
                           SerializeRelationships(book.workbookRelationships_));
        parts.emplace_back(book.stylesPart_, SerializeDocument(book.styles_->Document()));
        parts.emplace_back(book.sharedStringsPart_, strings.Serialize());
        for (auto& part : sheetParts)
            parts.push_back(std::move(part));
        std::set<std::string> written;
        for (const auto& part : parts)
            written.insert(part.first);
        for (const auto& [name, bytes] : book.otherParts_)
            if (!written.count(name))
                parts.emplace_back(name, bytes);
        return parts;
    }
};

std::vector<std::pair<std::string, std::string>> Workbook::Serialize(const std::string& folder)
{
    return WorkbookWriter::Serialize(*this, folder);
}

void Workbook::SaveAs(const std::string& path)
{
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    WritePackageFile(path, Serialize(absolute.parent_path().string()));
}

} // namespace platform::excel
