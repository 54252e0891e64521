/*
 * Keeps the document properties and the sheet names of an open workbook. A property name is looked
 * up in one fixed table, which tells which of the two property documents holds it and under which
 * namespace and element; reading and writing then work directly on that XML tree, with no copy
 * kept beside it. A name outside the table throws. A sheet's new name is checked against the
 * naming rules and the other sheets before it is stored, so a failed rename leaves the sheet as it
 * was.
 */
#include "platform/office/excel/workbook/Workbook.h"

#include <algorithm>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/package/XmlText.h"
#include "platform/text/AsciiCase.h"

namespace platform::excel {

using office::package::IsElement;
using office::package::Content;
using office::package::XmlSafe;

namespace {

constexpr const char* CoreNamespace = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr const char* DcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr const char* TermsNamespace = "http://purl.org/dc/terms/";
constexpr const char* AppNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";

struct PropertyPlace {
    std::string_view name;
    bool core; // docProps/core.xml, else docProps/app.xml
    const char* ns;
    // Used only when the namespace has to be declared; null declares it as the default one,
    // without a prefix.
    const char* prefix;
    const char* element;
};

constexpr PropertyPlace Places[] = {
    {"Title", true, DcNamespace, "dc", "title"},
    {"Subject", true, DcNamespace, "dc", "subject"},
    {"Author", true, DcNamespace, "dc", "creator"},
    {"Keywords", true, CoreNamespace, "cp", "keywords"},
    {"Comments", true, DcNamespace, "dc", "description"},
    {"Last author", true, CoreNamespace, "cp", "lastModifiedBy"},
    {"Revision number", true, CoreNamespace, "cp", "revision"},
    {"Creation date", true, TermsNamespace, "dcterms", "created"},
    {"Last save time", true, TermsNamespace, "dcterms", "modified"},
    {"Category", true, CoreNamespace, "cp", "category"},
    {"Content status", true, CoreNamespace, "cp", "contentStatus"},
    {"Template", false, AppNamespace, nullptr, "Template"},
    {"Application name", false, AppNamespace, nullptr, "Application"},
    {"Manager", false, AppNamespace, nullptr, "Manager"},
    {"Company", false, AppNamespace, nullptr, "Company"},
    {"Hyperlink base", false, AppNamespace, nullptr, "HyperlinkBase"},
};

// Null when the table has no such name. "title" finds "Title", as ASCII case is ignored.
const PropertyPlace* FindPlace(std::string_view name)
{
    for (const auto& place : Places)
        if (platform::text::EqualsIgnoreAsciiCase(place.name, name))
            return &place;
    return nullptr;
}

// Looks at direct children of the root only. The namespace is compared by its URI, since a file
// may bind another prefix to it. A null root gives null.
xmlNode* FindElement(xmlNode* root, const PropertyPlace& place)
{
    for (xmlNode* child = root ? root->children : nullptr; child; child = child->next)
        if (IsElement(child, place.element) && child->ns && child->ns->href
            && std::string_view(reinterpret_cast<const char*>(child->ns->href)) == place.ns)
            return child;
    return nullptr;
}

} // namespace

const std::vector<std::string_view>& Workbook::PropertyNames()
{
    // Built on the first call and kept. The views point at the table's literals, so they stay
    // valid for the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& place : Places)
            out.push_back(place.name);
        return out;
    }();
    return names;
}

std::string Workbook::Property(std::string_view name) const
{
    const PropertyPlace* place = FindPlace(name);
    if (!place)
        throw ExcelError("The workbook has no property " + std::string(name) + ".");
    xmlDoc* doc = place->core ? coreProperties_.get() : appProperties_.get();
    xmlNode* element = FindElement(xmlDocGetRootElement(doc), *place);
    // A property whose element is missing reads the same as one whose element is empty.
    return element ? Content(element) : std::string();
}

void Workbook::SetProperty(std::string_view name, std::string_view value)
{
    const PropertyPlace* place = FindPlace(name);
    if (!place)
        throw ExcelError("The workbook has no property " + std::string(name) + ".");
    xmlDoc* doc = place->core ? coreProperties_.get() : appProperties_.get();
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* element = FindElement(root, *place);
    if (!element) {
        const auto* href = reinterpret_cast<const xmlChar*>(place->ns);
        // A declaration already in the document is reused, whatever its prefix; a new one goes on
        // the root only when there is none.
        xmlNs* ns = xmlSearchNsByHref(doc, root, href);
        if (!ns)
            ns = xmlNewNs(root, href, reinterpret_cast<const xmlChar*>(place->prefix));
        element = xmlNewChild(root, ns, reinterpret_cast<const xmlChar*>(place->element), nullptr);
    }
    // Two steps, because libxml2's xmlNodeSetContent expects text already escaped while
    // xmlNodeAddContent takes it raw: "A & B" passes through the second unharmed. The first call
    // only clears the old value.
    xmlNodeSetContent(element, nullptr);
    xmlNodeAddContent(element, reinterpret_cast<const xmlChar*>(XmlSafe(value).c_str()));
}

void Workbook::RenameSheet(Worksheet& sheet, std::string_view name)
{
    // Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): "é" is C3 A9, of which
    // only C3 counts, so it makes one character.
    const auto characters =
        std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (name.empty() || characters > 31 || name.find_first_of("[]:*?/\\") != std::string_view::npos
        || name.front() == '\'' || name.back() == '\'')
        throw ExcelError("A sheet name has 1 to 31 characters, none of them []:*?/\\, and no apostrophe at an end.");
    // The sheet itself is skipped, so "data" can become "Data".
    for (const auto& other : sheets_)
        if (other.get() != &sheet && platform::text::EqualsIgnoreAsciiCase(other->name, name))
            throw ExcelError("The workbook already has a sheet named " + std::string(name) + ".");
    // The workbook's XML still has the old name here; it takes this one over when the parts are
    // made for a save.
    sheet.name = XmlSafe(name);
}

} // namespace platform::excel
