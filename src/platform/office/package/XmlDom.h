// The libxml2 documents that hold the parts of a workbook this layer keeps but does not model,
// and the few look-ups its readers need. Parts are parsed without network, DTD or entities.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/office/package/PackageError.h"

namespace platform::office::package {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Throws PackageError naming the part when the bytes are not well-formed XML or carry a DTD.
XmlDocPtr ParseXml(std::string_view bytes, std::string_view partName);

// What every parse of a part shares: no network, and libxml2's own reports kept quiet.
inline constexpr int PartParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// Initializes the parser once and refuses a part too large for it.
void PrepareParse(std::string_view bytes, std::string_view partName);
// The parsed document, or PackageError when there is none, it has no root or it carries a DTD.
XmlDocPtr WellFormedPart(XmlDocPtr doc, std::string_view partName);
PackageError NotWellFormed(std::string_view partName);

// The whole document with its declaration, UTF-8.
std::string SerializeDocument(xmlDoc* doc);
// One element with its subtree (namespace prefixes as in the document).
std::string SerializeNode(xmlDoc* doc, xmlNode* node);

const char* LocalName(const xmlNode* node);
bool IsElement(const xmlNode* node, std::string_view localName);
xmlNode* FirstChild(xmlNode* parent, std::string_view localName);
xmlNode* NextSibling(xmlNode* node, std::string_view localName);

// An attribute without namespace; empty when absent.
std::string Attribute(const xmlNode* node, const char* name);
bool HasAttribute(const xmlNode* node, const char* name);
// An attribute of that local name in any namespace (r:id), empty when absent.
std::string NamespacedAttribute(const xmlNode* node, const char* localName);
// The text of the element's subtree.
std::string Content(const xmlNode* node);

void SetAttribute(xmlNode* node, const char* name, std::string_view value);
// A new child element in the parent's namespace, with text when given.
xmlNode* AppendChild(xmlNode* parent, const char* localName, std::string_view text = {});

// The child of that name, made when missing and placed before the first later sibling of the
// schema's order.
xmlNode* OrderedChild(xmlNode* parent, const char* localName, std::span<const char* const> order);

} // namespace platform::office::package
