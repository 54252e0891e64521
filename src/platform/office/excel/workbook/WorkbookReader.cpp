// Reading a package into a Workbook: the relationships lead from the package to the workbook
// part and from there to its sheets, styles and shared strings.
#include <filesystem>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/NewWorkbookParts.h"
#include "platform/office/package/Relationships.h"
#include "platform/office/excel/workbook/Workbook.h"
#include "platform/office/excel/workbook/WorksheetXml.h"

namespace platform::excel {

using office::package::Relationship;
using office::package::PackageLimits;
using office::package::PackageParts;
using office::package::RelationshipsPartOf;
using office::package::ResolvePartName;
using office::package::ParseRelationships;
using office::package::FindRelationship;
using office::package::ParseXml;
using office::package::FirstChild;
using office::package::NextSibling;
using office::package::Attribute;
using office::package::NamespacedAttribute;
using office::package::ReadPackageFile;
using office::package::ReadPackageBytes;
namespace relationship = office::package::relationship;

// Serves one Read: parts are moved out of `parts_` as they are parsed, and what remains at the end
// becomes the workbook's passed-through parts. Each step relies on the ones before it, as the
// relationships name the parts to take next.
class WorkbookReader {
public:
    WorkbookReader(PackageParts parts, std::string folder) : parts_(std::move(parts)), folder_(std::move(folder))
    {
        // Only XML and relationship parts add to the total; images and other binary parts are
        // passed through unparsed and would distort the progress.
        for (const auto& [name, bytes] : parts_)
            if (name.ends_with(".xml") || name.ends_with(".rels"))
                total_ += bytes.size();
    }

    std::unique_ptr<Workbook> Read()
    {
        // The constructor is private and open to this class as a friend, which std::make_unique is
        // not.
        std::unique_ptr<Workbook> book(new Workbook());
        book->contentTypes_ = ParseXml(Take("[Content_Types].xml", true), "[Content_Types].xml");
        book->packageRelationships_ = ParseRelationships(Take("_rels/.rels", true), "_rels/.rels");
        const Relationship* main = FindRelationship(book->packageRelationships_, relationship::OfficeDocument);
        if (!main)
            throw ExcelError("The package holds no workbook.");
        // Targets in the package's own relationships are resolved from its root, hence the empty
        // source.
        book->workbookPart_ = ResolvePartName("", main->target);
        ReadProperties(*book);
        book->workbookDocument_ = ParseXml(Take(book->workbookPart_, true), book->workbookPart_);
        const std::string relationshipsPart = RelationshipsPartOf(book->workbookPart_);
        // The part may be missing; no sheet can then be resolved, and ReadSheets throws.
        if (Has(relationshipsPart))
            book->workbookRelationships_ = ParseRelationships(Take(relationshipsPart, true), relationshipsPart);
        // Styles and shared strings come before the sheets because ReadWorksheet is handed the
        // strings collected here.
        ReadStyles(*book);
        ReadSheets(*book);
        // Has to follow the last Take: whatever is still in the map is written back as it was
        // read.
        book->otherParts_ = std::move(parts_);
        ReadShare{done_, total_}.Report(0);
        return book;
    }

private:
    bool Has(const std::string& name) const { return parts_.count(name) != 0; }

    // The part's bytes, taken out of the parts passed through unchanged.
    std::string Take(const std::string& name, bool required)
    {
        // A part can be taken once only. A second required Take of the same name throws, as
        // happens when two sheet entries lead to one part; an optional one gives empty bytes.
        const auto found = parts_.find(name);
        if (found == parts_.end()) {
            if (required)
                throw ExcelError("The workbook lacks its part " + name + ".");
            return {};
        }
        std::string bytes = std::move(found->second);
        parts_.erase(found);
        // The share starts at the bytes taken before this part, so it is set before `done_` grows.
        // With parts of 100 and 300 bytes, the second share is {100, 400} and `done_` then becomes
        // 400.
        share_ = {done_, total_};
        share_.Report(0);
        done_ += bytes.size();
        return bytes;
    }

    // Empty when there is no such relationship or its target lies outside the package; callers
    // treat an empty name as a missing part.
    std::string PartOf(const std::vector<Relationship>& relationships, std::string_view type, std::string_view source)
    {
        const Relationship* r = FindRelationship(relationships, type);
        return r && !r->external ? ResolvePartName(source, r->target) : std::string();
    }

    void ReadProperties(Workbook& book)
    {
        book.corePart_ = PartOf(book.packageRelationships_, relationship::CoreProperties, "");
        book.appPart_ = PartOf(book.packageRelationships_, relationship::ExtendedProperties, "");
        // Without a core part an empty document stands in, so that Property and SetProperty have a
        // tree to work on. The same holds for the extended properties below. A part name left
        // empty is filled in by the writer.
        book.coreProperties_ = !book.corePart_.empty() && Has(book.corePart_)
            ? ParseXml(Take(book.corePart_, true), book.corePart_)
            : ParseXml(EmptyCorePropertiesPart(), "core properties");
        book.appProperties_ = !book.appPart_.empty() && Has(book.appPart_)
            ? ParseXml(Take(book.appPart_, true), book.appPart_)
            : ParseXml(EmptyAppPropertiesPart(), "extended properties");
    }

    void ReadStyles(Workbook& book)
    {
        book.stylesPart_ = PartOf(book.workbookRelationships_, relationship::Styles, book.workbookPart_);
        // A workbook without styles gets the empty styles document, so `styles_` is set in either
        // case.
        book.styles_ = std::make_unique<StyleSheet>(!book.stylesPart_.empty() && Has(book.stylesPart_)
                                                        ? ParseXml(Take(book.stylesPart_, true), book.stylesPart_)
                                                        : ParseXml(EmptyStylesPart(), "styles"));
        book.sharedStringsPart_ = PartOf(book.workbookRelationships_, relationship::SharedStrings, book.workbookPart_);
        // Shared strings are optional; without them `strings_` stays empty.
        if (!book.sharedStringsPart_.empty() && Has(book.sharedStringsPart_)) {
            const std::string bytes = Take(book.sharedStringsPart_, true);
            // The texts go into the workbook's own pool, the one each sheet is given below, so
            // their numbers mean the same in all sheets.
            strings_ = ReadSharedStrings(bytes, book.sharedStringsPart_, *book.texts_, share_);
        }
    }

    void ReadSheets(Workbook& book)
    {
        xmlNode* sheets = FirstChild(xmlDocGetRootElement(book.workbookDocument_.get()), "sheets");
        for (xmlNode* entry = FirstChild(sheets, "sheet"); entry; entry = NextSibling(entry, "sheet")) {
            // The relationship id, such as "rId1", is what ties the entry to its part; the entry
            // itself has no path.
            const std::string id = NamespacedAttribute(entry, "id");
            const Relationship* r = nullptr;
            for (const auto& candidate : book.workbookRelationships_)
                if (candidate.id == id)
                    r = &candidate;
            // Chart sheets and dialog sheets stay as they are, in their place.
            if (!r || r->external || !FindRelationship({*r}, relationship::Worksheet))
                continue;
            // The pool is set before ReadWorksheet runs, as the sheet's cells hold only numbers of
            // texts in it.
            auto sheet = std::make_unique<Worksheet>();
            sheet->texts = book.texts_;
            sheet->name = Attribute(entry, "name");
            sheet->partName = ResolvePartName(book.workbookPart_, r->target);
            // Points into `workbookDocument_`, which the workbook owns; the writer puts the
            // sheet's name back through it, so the node must not be freed while the sheet is in
            // use.
            sheet->workbookEntry = entry;
            const std::string relationshipsPart = RelationshipsPartOf(sheet->partName);
            std::vector<Relationship> relationships;
            // A sheet without links or drawings may have no relationships part; the list then
            // stays empty.
            if (Has(relationshipsPart))
                relationships = ParseRelationships(Take(relationshipsPart, true), relationshipsPart);
            // Taken after the relationships, because each Take replaces `share_`: ReadWorksheet
            // must get the share of the sheet's own bytes.
            const std::string bytes = Take(sheet->partName, true);
            ReadWorksheet(*sheet, bytes, std::move(relationships), strings_, folder_, share_);
            book.sheets_.push_back(std::move(sheet));
        }
        // Reached also by a workbook that holds only chart or dialog sheets, since those were
        // skipped above.
        if (book.sheets_.empty())
            throw ExcelError("The workbook holds no worksheet.");
    }

    PackageParts parts_;
    std::string folder_;
    ReadStrings strings_;
    // The bytes of the XML parts, and of those taken so far: how far the open is.
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    ReadShare share_; // of the part taken last
};

std::unique_ptr<Workbook> Workbook::CreateNew(int sheetCount)
{
    if (sheetCount < 1 || sheetCount > 255)
        throw ExcelError("A new workbook has 1 to 255 sheets.");
    // A new workbook goes through the same reader as a file, so both end up in the same state. It
    // has no path yet, hence the empty folder.
    return WorkbookReader(NewWorkbookParts(sheetCount), {}).Read();
}

std::unique_ptr<Workbook> Workbook::Open(const std::string& path, const PackageLimits& limits)
{
    // The folder is made absolute and free of dots: with /data as the current directory,
    // "old/../a.xlsx" gives "/data".
    const std::string folder = std::filesystem::absolute(path).lexically_normal().parent_path().string();
    return WorkbookReader(ReadPackageFile(path, limits), folder).Read();
}

std::unique_ptr<Workbook> Workbook::FromBytes(std::string_view bytes, const PackageLimits& limits)
{
    // Bytes come from no known place, so the sheets are read with an empty folder.
    return WorkbookReader(ReadPackageBytes(bytes, limits), {}).Read();
}

} // namespace platform::excel
