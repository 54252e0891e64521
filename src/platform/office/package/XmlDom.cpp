/*
 * Wraps libxml2 so that its callers deal in owned documents, standard strings and PackageError.
 * Parsing checks the size, reads the bytes, then accepts or refuses the resulting tree. The
 * look-ups return pointers into that tree, valid only while the document owns those nodes, and the
 * editing helpers change it in place. Strings that libxml2 allocates are copied and released here.
 */
#include "platform/office/package/XmlDom.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/office/package/PackageError.h"

namespace platform::office::package {

namespace {

struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharFree>;

const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// Takes ownership of the string and frees it after copying. Null becomes an empty string, so an
// absent attribute reads like an empty one; HasAttribute tells them apart.
std::string Take(xmlChar* text)
{
    XmlCharPtr owned(text);
    return owned ? std::string(reinterpret_cast<const char*>(owned.get())) : std::string();
}

} // namespace

void PrepareParse(std::string_view bytes, std::string_view partName)
{
    // A function-local static runs its initializer once, even when several threads parse their
    // first part together.
    static const bool initialized = (xmlInitParser(), true);
    (void)initialized;
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw PackageError("The part " + std::string(partName) + " is too large.");
}

// The document is held by value, so a refused one is freed as the exception leaves.
XmlDocPtr WellFormedPart(XmlDocPtr doc, std::string_view partName)
{
    // A workbook part never carries a DTD; refusing one keeps entity tricks out.
    if (!doc || doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc.get()))
        throw NotWellFormed(partName);
    return doc;
}

PackageError NotWellFormed(std::string_view partName)
{
    return PackageError("The part " + std::string(partName) + " is not well-formed XML.");
}

XmlDocPtr ParseXml(std::string_view bytes, std::string_view partName)
{
    // The size check must come first: xmlReadMemory takes the length as an int, and the cast below
    // relies on it.
    PrepareParse(bytes, partName);
    XmlDocPtr doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, PartParseOptions));
    return WellFormedPart(std::move(doc), partName);
}

std::string SerializeDocument(xmlDoc* doc)
{
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &memory, &size, "UTF-8");
    XmlCharPtr owned(memory);
    // A failed dump shows only as a null pointer, as the function returns nothing.
    if (!owned)
        throw PackageError("A part could not be written.");
    return std::string(reinterpret_cast<const char*>(owned.get()), static_cast<size_t>(size));
}

std::string SerializeNode(xmlDoc* doc, xmlNode* node)
{
    std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), xmlBufferFree);
    // Level 0 and format 0 add no indentation, so the whitespace within the element stays as it is
    // in the tree.
    if (!buffer || xmlNodeDump(buffer.get(), doc, node, 0, 0) < 0)
        throw PackageError("A part could not be written.");
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get())));
}

const char* LocalName(const xmlNode* node)
{
    return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

// The namespace is not compared: an element matches under whatever prefix or namespace the part
// gives it.
bool IsElement(const xmlNode* node, std::string_view localName)
{
    return node && node->type == XML_ELEMENT_NODE && localName == LocalName(node);
}

xmlNode* FirstChild(xmlNode* parent, std::string_view localName)
{
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (IsElement(child, localName))
            return child;
    return nullptr;
}

xmlNode* NextSibling(xmlNode* node, std::string_view localName)
{
    for (xmlNode* next = node ? node->next : nullptr; next; next = next->next)
        if (IsElement(next, localName))
            return next;
    return nullptr;
}

std::string Attribute(const xmlNode* node, const char* name)
{
    return Take(xmlGetNoNsProp(node, X(name)));
}

bool HasAttribute(const xmlNode* node, const char* name)
{
    return xmlHasNsProp(node, X(name), nullptr) != nullptr;
}

std::string NamespacedAttribute(const xmlNode* node, const char* localName)
{
    // Attributes without a namespace are passed over, so a plain "id" is not mistaken for "r:id".
    // The first match in document order wins, whatever its namespace.
    for (xmlAttr* attr = node ? node->properties : nullptr; attr; attr = attr->next)
        if (attr->ns && std::strcmp(reinterpret_cast<const char*>(attr->name), localName) == 0)
            return Take(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)));
    return {};
}

std::string Content(const xmlNode* node)
{
    return Take(xmlNodeGetContent(node));
}

void SetAttribute(xmlNode* node, const char* name, std::string_view value)
{
    xmlSetProp(node, X(name), X(std::string(value).c_str()));
}

xmlNode* AppendChild(xmlNode* parent, const char* localName, std::string_view text)
{
    xmlNode* child = xmlNewChild(parent, parent->ns, X(localName), nullptr);
    // The text is added as raw content, so "A & B" needs no escaping by the caller; it is escaped
    // when the document is saved.
    if (!text.empty())
        xmlNodeAddContent(child, X(std::string(text).c_str()));
    return child;
}

// With the order a, b, c, d and a parent holding a and d, asking for b finds no c and so inserts b
// before d. The existing children must already follow the order for the result to keep it.
xmlNode* OrderedChild(xmlNode* parent, const char* localName, std::span<const char* const> order)
{
    if (xmlNode* found = FirstChild(parent, localName))
        return found;
    const auto position =
        std::find_if(order.begin(), order.end(), [&](const char* name) { return std::strcmp(name, localName) == 0; });
    xmlNode* child = xmlNewDocNode(parent->doc, parent->ns, X(localName), nullptr);
    // A name that the order does not list leaves nothing to search, so the child goes to the end,
    // as it does when no later sibling exists.
    for (auto later = position == order.end() ? position : position + 1; later != order.end(); ++later)
        if (xmlNode* next = FirstChild(parent, *later))
            return xmlAddPrevSibling(next, child);
    return xmlAddChild(parent, child);
}

} // namespace platform::office::package
