/*
 * Writes information entries into an XMP packet and reads them back, by way of a libxml2 tree.
 * Both directions look the key up in one table, parse the packet and gather its description
 * elements in document order. Writing then updates each of these descriptions that holds the
 * field, or adds the field to the first one; reading takes the first that holds it. The node
 * pointers passed between the helpers belong to the parsed document, so they are valid only while
 * it lives.
 */
#include "platform/pdf/XmpMirror.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <libxml/tree.h>

#include "platform/pdf/PdfError.h"
#include "platform/xml/XmlDocument.h"

namespace platform::pdf {

namespace {

constexpr const char* RdfNs = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* XmlNs = "http://www.w3.org/XML/1998/namespace";

// How a field holds its value: a plain text, a language alternative (the x-default item is the
// value) or an ordered list (the authors).
enum class Form { Text, Alternative, List };

// One row ties an information key to the namespace, local name and form of its field. The prefix
// serves only when the namespace has to be declared; matching goes by the namespace address.
struct Mirror {
    std::string_view infoKey;
    const char* ns;
    const char* prefix;
    const char* name;
    Form form;
};

constexpr std::array<Mirror, 8> Mirrors{{
    {"Title", "http://purl.org/dc/elements/1.1/", "dc", "title", Form::Alternative},
    {"Author", "http://purl.org/dc/elements/1.1/", "dc", "creator", Form::List},
    {"Subject", "http://purl.org/dc/elements/1.1/", "dc", "description", Form::Alternative},
    {"Keywords", "http://ns.adobe.com/pdf/1.3/", "pdf", "Keywords", Form::Text},
    {"Producer", "http://ns.adobe.com/pdf/1.3/", "pdf", "Producer", Form::Text},
    {"Creator", "http://ns.adobe.com/xap/1.0/", "xmp", "CreatorTool", Form::Text},
    {"CreationDate", "http://ns.adobe.com/xap/1.0/", "xmp", "CreateDate", Form::Text},
    {"ModDate", "http://ns.adobe.com/xap/1.0/", "xmp", "ModifyDate", Form::Text},
}};

const Mirror* MirrorOf(std::string_view infoKey)
{
    const auto it = std::find_if(Mirrors.begin(), Mirrors.end(), [&](const Mirror& m) { return m.infoKey == infoKey; });
    return it == Mirrors.end() ? nullptr : &*it;
}

const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// Goes by the namespace address, not the prefix, so a packet that binds another prefix to it still
// matches. A null node, a text node or an element without a namespace gives false.
bool Is(const xmlNode* node, const char* ns, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, X(ns))
        && xmlStrEqual(node->name, X(name));
}

bool IsDate(std::string_view key)
{
    return key == "CreationDate" || key == "ModDate";
}

// "D:20240102030405+01'00'" as XMP writes a date: "2024-01-02T03:04:05+01:00"; the parts the PDF
// date leaves out are left out.
std::string XmpDate(std::string_view pdf)
{
    if (pdf.starts_with("D:"))
        pdf.remove_prefix(2);
    std::size_t digits = 0;
    while (digits < pdf.size() && digits < 14 && pdf[digits] >= '0' && pdf[digits] <= '9')
        ++digits;
    // A year is the least accepted, and the two-digit parts must be whole: 20241 has five digits
    // and throws. Ten digits throw too, since XMP has no form for an hour without minutes.
    if (digits < 4 || digits % 2 != 0 || digits == 10)
        throw PdfError("the date " + std::string(pdf) + " is no PDF date");
    static constexpr std::array<const char*, 6> separators{"", "-", "-", "T", ":", ":"};
    std::string xmp(pdf.substr(0, 4));
    // For 20240102 the loop adds -01 and then -02. The cap of 14 digits keeps part at 5 or below,
    // within the separators.
    for (std::size_t at = 4, part = 1; at < digits; at += 2, ++part)
        xmp += separators[part] + std::string(pdf.substr(at, 2));
    std::string_view zone = pdf.substr(digits);
    if (digits < 12 || zone.empty())
        return xmp;
    if (zone[0] == 'Z')
        return xmp + "Z";
    if ((zone[0] != '+' && zone[0] != '-') || zone.size() < 3)
        return xmp;
    // The minutes are taken only after an apostrophe: +05'30' becomes +05:30, while +01 alone
    // becomes +01:00.
    std::string minutes = "00";
    if (zone.size() >= 6 && zone[3] == '\'')
        minutes = std::string(zone.substr(4, 2));
    return xmp + std::string(zone.substr(0, 3)) + ":" + minutes;
}

std::string FieldText(std::string_view key, std::string_view value)
{
    return IsDate(key) ? XmpDate(value) : std::string(value);
}

void Collect(xmlNode* node, std::vector<xmlNode*>& descriptions)
{
    for (; node; node = node->next) {
        if (Is(node, RdfNs, "Description"))
            descriptions.push_back(node);
        Collect(node->children, descriptions);
    }
}

std::vector<xmlNode*> Descriptions(const platform::xml::XmlDocument& document)
{
    std::vector<xmlNode*> descriptions;
    Collect(document.DocumentElement().Raw(), descriptions);
    return descriptions;
}

xmlNode* ChildElement(xmlNode* parent, const char* ns, const char* name)
{
    for (xmlNode* child = parent->children; child; child = child->next)
        if (Is(child, ns, name))
            return child;
    return nullptr;
}

std::string TextIn(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

void SetText(xmlNode* node, const std::string& text)
{
    // xmlNodeSetContent parses entity references in its argument, so a bare ampersand in a title
    // would be misread. Escaping it first makes the tree hold the text as given.
    xmlChar* escaped = xmlEncodeSpecialChars(node->doc, X(text.c_str()));
    xmlNodeSetContent(node, escaped);
    xmlFree(escaped);
}

// Reuses a declaration in scope, whatever its prefix, and declares the namespace on the element
// only when there is none.
xmlNs* NamespaceFor(xmlNode* element, const char* ns, const char* prefix)
{
    if (xmlNs* found = xmlSearchNsByHref(element->doc, element, X(ns)))
        return found;
    return xmlNewNs(element, X(ns), X(prefix));
}

// The item of a language alternative that gives the value: the x-default one, else the first.
xmlNode* DefaultItem(xmlNode* alternative)
{
    xmlNode* first = nullptr;
    for (xmlNode* item = alternative->children; item; item = item->next) {
        if (!Is(item, RdfNs, "li"))
            continue;
        xmlChar* lang = xmlGetNsProp(item, X("lang"), X(XmlNs));
        const bool isDefault = lang && xmlStrEqual(lang, X("x-default"));
        xmlFree(lang);
        if (isDefault)
            return item;
        if (!first)
            first = item;
    }
    return first;
}

// The container of an alternative or a list field, made anew when the field holds none.
xmlNode* Container(xmlNode* field, Form form)
{
    // The kind matters only for a new container. One already there is kept as it is, so authors
    // held in a Bag stay in a Bag.
    const char* kind = form == Form::Alternative ? "Alt" : "Seq";
    for (const char* known : {"Alt", "Seq", "Bag"})
        if (xmlNode* found = ChildElement(field, RdfNs, known))
            return found;
    // Clears text held directly in the field, so that it does not stand beside the new container.
    xmlNodeSetContent(field, nullptr);
    return xmlNewChild(field, NamespaceFor(field, RdfNs, "rdf"), X(kind), nullptr);
}

void SetField(xmlNode* field, const Mirror& mirror, const std::string& text)
{
    if (mirror.form == Form::Text) {
        SetText(field, text);
        return;
    }
    xmlNode* container = Container(field, mirror.form);
    if (mirror.form == Form::Alternative) {
        xmlNode* item = DefaultItem(container);
        if (!item) {
            item = xmlNewChild(container, NamespaceFor(container, RdfNs, "rdf"), X("li"), nullptr);
            // The xml prefix is bound by the XML standard itself, so libxml2 finds this namespace
            // without a declaration in the packet.
            xmlNs* xml = xmlSearchNsByHref(item->doc, item, X(XmlNs));
            xmlSetNsProp(item, xml, X("lang"), X("x-default"));
        }
        SetText(item, text);
        return;
    }
    // The authors are one entry of the information: the list becomes that one item.
    while (container->children) {
        xmlNode* old = container->children;
        // Unlinking moves container->children on to the next sibling, which lets the loop end;
        // xmlFreeNode alone would leave the parent pointing at freed memory.
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    SetText(xmlNewChild(container, NamespaceFor(container, RdfNs, "rdf"), X("li"), nullptr), text);
}

// Sets the field wherever the packet holds it, as an element or as an attribute of a description;
// false when it holds it nowhere.
bool SetWhereHeld(const std::vector<xmlNode*>& descriptions, const Mirror& mirror, const std::string& text)
{
    bool held = false;
    // A field can stand in several descriptions, or as both attribute and element. The loop goes
    // on after a hit, so that no old value is left beside the new one.
    for (xmlNode* description : descriptions) {
        if (xmlHasNsProp(description, X(mirror.name), X(mirror.ns))) {
            // An attribute takes the plain text even for an alternative or a list, and unescaped,
            // because xmlSetNsProp stores the value as it is given.
            xmlSetNsProp(description, NamespaceFor(description, mirror.ns, mirror.prefix), X(mirror.name),
                         X(text.c_str()));
            held = true;
        }
        for (xmlNode* child = description->children; child; child = child->next)
            if (Is(child, mirror.ns, mirror.name)) {
                SetField(child, mirror, text);
                held = true;
            }
    }
    return held;
}

// The first description that holds the field decides, its attribute before its element. A field
// without text gives an empty string, while nullopt means that no description has it.
std::optional<std::string> ValueIn(const std::vector<xmlNode*>& descriptions, const Mirror& mirror)
{
    for (xmlNode* description : descriptions) {
        if (xmlChar* attribute = xmlGetNsProp(description, X(mirror.name), X(mirror.ns))) {
            std::string text = reinterpret_cast<const char*>(attribute);
            xmlFree(attribute);
            return text;
        }
        xmlNode* field = ChildElement(description, mirror.ns, mirror.name);
        if (!field)
            continue;
        if (mirror.form == Form::Text)
            return TextIn(field);
        xmlNode* container = nullptr;
        for (const char* known : {"Alt", "Seq", "Bag"})
            if (!container)
                container = ChildElement(field, RdfNs, known);
        if (!container)
            return TextIn(field);
        if (mirror.form == Form::Alternative) {
            xmlNode* item = DefaultItem(container);
            return item ? TextIn(item) : std::string();
        }
        std::string joined;
        // Items Ann and Ben give "Ann, Ben". Written back through SetField, that text becomes a
        // single item and reads the same.
        for (xmlNode* item = container->children; item; item = item->next)
            if (Is(item, RdfNs, "li"))
                joined += (joined.empty() ? "" : ", ") + TextIn(item);
        return joined;
    }
    return std::nullopt;
}

void Parse(platform::xml::XmlDocument& document, std::string_view packet)
{
    if (!document.LoadXml(packet))
        throw PdfError("its XMP metadata does not parse: " + document.LastParseError().reason);
}

} // namespace

bool IsMirroredInXmp(std::string_view infoKey)
{
    return MirrorOf(infoKey) != nullptr;
}

// Entries apply in order, so a repeated key ends with its last value, and keys without a field are
// skipped. A bad date throws before the document is serialised, so the caller gets no half-updated
// packet.
std::string XmpWithEntries(std::string_view packet, const std::vector<std::pair<std::string, std::string>>& entries)
{
    platform::xml::XmlDocument document;
    Parse(document, packet);
    const std::vector<xmlNode*> descriptions = Descriptions(document);
    if (descriptions.empty())
        throw PdfError("its XMP metadata holds no description");
    for (const auto& [key, value] : entries) {
        const Mirror* mirror = MirrorOf(key);
        if (!mirror)
            continue;
        const std::string text = FieldText(key, value);
        if (SetWhereHeld(descriptions, *mirror, text))
            continue;
        xmlNode* description = descriptions.front();
        xmlNode* field =
            xmlNewChild(description, NamespaceFor(description, mirror->ns, mirror->prefix), X(mirror->name), nullptr);
        SetField(field, *mirror, text);
    }
    return document.Xml();
}

// A packet that does not parse gives nullopt here, where XmpWithEntries throws.
std::optional<std::string> XmpValueOf(std::string_view packet, std::string_view infoKey)
{
    const Mirror* mirror = MirrorOf(infoKey);
    platform::xml::XmlDocument document;
    if (!mirror || !document.LoadXml(packet))
        return std::nullopt;
    return ValueIn(Descriptions(document), *mirror);
}

} // namespace platform::pdf
