// Writing a Workbook as a package: the modelled parts made anew, the others as they were read.
#include <filesystem>
#include <memory>
#include <set>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/package/Relationships.h"
#include "platform/office/excel/workbook/Workbook.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/office/package/XmlText.h"

namespace platform::excel {

using office::package::Relationship;
using office::package::PackagePart;
using office::package::WholePart;
using office::package::RelationshipsPartOf;
using office::package::ResolvePartName;
using office::package::SerializeRelationships;
using office::package::FindRelationship;
using office::package::UnusedRelationshipId;
using office::package::SerializeDocument;
using office::package::FirstChild;
using office::package::NextSibling;
using office::package::Attribute;
using office::package::SetAttribute;
using office::package::AppendChild;
using office::package::XmlSafe;
using office::package::WritePackageFile;
namespace relationship = office::package::relationship;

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
    // Only Override entries are looked at, and an existing one keeps its content type. PartName
    // begins with a slash while part names here do not, so "xl/styles.xml" is sought as
    // "/xl/styles.xml".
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
    // An existing relationship decides the part's name, so a workbook keeps its own layout. An
    // external one names no part of the package, so a new one is added beside it.
    if (const Relationship* r = FindRelationship(relationships, type); r && !r->external) {
        part = ResolvePartName(source, r->target);
        return;
    }
    part = defaultPart;
    // A part below the source's folder gets a relative target: from "xl/workbook.xml",
    // "xl/styles.xml" becomes "styles.xml". For the package itself the source is empty, rfind
    // gives npos, npos + 1 wraps to 0 and the folder is empty, so the target is
    // "/docProps/core.xml".
    const std::string folder = source.substr(0, source.rfind('/') + 1);
    const std::string target = !folder.empty() && part.starts_with(folder) ? part.substr(folder.size()) : "/" + part;
    relationships.push_back({UnusedRelationshipId(relationships, "rId"), std::string(type), target, false});
}

} // namespace

// What the pulled parts of one save read from until the archive is closed.
struct SaveState {
    explicit SaveState(TextPool& texts) : strings(texts) {}
    SharedStringWriter strings;
    std::vector<PreparedSheet> sheets;
};

// Turns a workbook into the list of its package parts, in the order they are to be written. It
// also changes the workbook: relationships, content types and sheet names are brought up to date
// in its documents, and a later save finds them there. The sheet parts are made on demand from
// references into the workbook, which must therefore stay alive and unchanged until they have been
// pulled.
class WorkbookWriter {
public:
    static std::vector<PackagePart> Parts(Workbook& book, const std::string& folder)
    {
        // Relationships come first, as they settle the part names that the content types below are
        // registered under. Both have to be complete before they are serialized further down.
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
        // The shared strings come before the sheets in the package: every sheet's texts are
        // taken into them first, and the sheets' XML is made only as the archive reads it.
        const auto state = std::make_shared<SaveState>(*book.texts_);
        state->sheets.reserve(book.sheets_.size());
        for (auto& sheet : book.sheets_) {
            EnsureContentType(types, sheet->partName, SheetContentType);
            // Carries a rename into the workbook document, so it must happen before that document
            // is serialized.
            SetAttribute(sheet->workbookEntry, "name", XmlSafe(sheet->name));
            // One entry per sheet in the workbook's order, so that the same index finds both
            // further down.
            state->sheets.push_back(PrepareWorksheet(*sheet, state->strings, folder, linksAbsolute));
        }

        std::vector<PackagePart> parts;
        // For parts whose bytes are ready now; they have no maker, which is how Serialize tells
        // them apart.
        const auto whole = [&parts](std::string name, std::string bytes) {
            parts.push_back({std::move(name), std::move(bytes), {}});
        };
        // Serialized only here, after the last EnsureContentType, since a part added later would
        // be missing from it.
        whole("[Content_Types].xml", SerializeDocument(types));
        whole("_rels/.rels", SerializeRelationships(book.packageRelationships_));
        whole(book.corePart_, SerializeDocument(book.coreProperties_.get()));
        whole(book.appPart_, SerializeDocument(book.appProperties_.get()));
        whole(book.workbookPart_, SerializeDocument(book.workbookDocument_.get()));
        whole(RelationshipsPartOf(book.workbookPart_), SerializeRelationships(book.workbookRelationships_));
        whole(book.stylesPart_, SerializeDocument(book.styles_->Document()));
        // Each maker keeps the save's state alive for as long as the archive may read the part.
        parts.push_back({book.sharedStringsPart_, {}, [state] { return state->strings.Writer(); }});
        // The makers hold references, so `state->sheets` must not grow from here on: a
        // reallocation would leave them dangling. The sheets themselves are held by pointer and
        // keep their addresses.
        for (size_t i = 0; i < book.sheets_.size(); ++i) {
            Worksheet& sheet = *book.sheets_[i];
            const PreparedSheet& prepared = state->sheets[i];
            parts.push_back(
                {sheet.partName, {}, [state, &sheet, &prepared] { return WorksheetWriter(sheet, prepared); }});
            // A sheet that has lost its last relationship gets no such part. The old one does not
            // come back with the other parts, because the reader took it out.
            if (prepared.hasRelationships)
                parts.push_back({RelationshipsPartOf(sheet.partName), {}, [state, &sheet, &prepared] {
                                     return WorksheetRelationshipsWriter(sheet, prepared);
                                 }});
        }
        // A part made here wins over one of the same name passed through. If a package holds
        // "docProps/core.xml" but no relationship to it, the reader leaves it among the other
        // parts while the writer makes its own under that default name; writing both would put the
        // name into the archive twice.
        std::set<std::string> written;
        for (const auto& part : parts)
            written.insert(part.name);
        // The bytes are copied, not moved, so the workbook can be saved again.
        for (const auto& [name, bytes] : book.otherParts_)
            if (!written.count(name))
                whole(name, bytes);
        return parts;
    }
};

std::vector<std::pair<std::string, std::string>> Workbook::Serialize(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> whole;
    // Parts with a maker are read to their end here, so the whole package is held in memory,
    // unlike in SaveAs, which hands the makers on to the archive.
    for (PackagePart& part : WorkbookWriter::Parts(*this, folder))
        whole.emplace_back(std::move(part.name), part.pull ? WholePart(part.pull) : std::move(part.bytes));
    return whole;
}

void Workbook::SaveAs(const std::string& path)
{
    // Made absolute to get a folder even for a bare file name, whose parent path would be empty;
    // links are written relative to it.
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    WritePackageFile(path, WorkbookWriter::Parts(*this, absolute.parent_path().string()));
}

} // namespace platform::excel
