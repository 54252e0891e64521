// What the document's parses share: the record a parse keeps beside the tree and the SAX
// handlers that beat, count the depth and, for an outline, drop what its shape does not keep.
#pragma once

#include "platform/xml/ElementStream.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/parser.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml::parse {

// An element's name and attributes as an ElementHandler is given them, made in its own space.
class HandedElement {
public:
    // `attributes` as SAX2 gives them: five pointers each (name, prefix, namespace, value, end).
    void Take(const xmlChar* localName, const xmlChar* prefix, int attributeCount, const xmlChar** attributes);
    std::string_view Name() const { return name_; }
    std::span<const StreamAttribute> Attributes() const { return attributes_; }

private:
    std::string name_;
    std::vector<StreamAttribute> attributes_;
    std::vector<std::string> values_; // attribute values that needed decoding
};

// What one parse learns besides the tree. An outline parse keeps the levels its shape says and
// notes where the document element ends.
struct ParseWatch {
    bool doctype = false;
    std::string firstError;
    int firstLine = 0;
    const OutlineShape* shape = nullptr; // an outline parse's
    int depth = 0;
    int prunedAt = 0;       // the depth of the element whose subtree is being dropped
    long rootEnd = -1;      // the byte after the document element's end
    bool converted = false; // the bytes were not UTF-8 and were decoded
    std::vector<const xmlChar*> keptAttributes;
    ElementHandler* observer = nullptr; // told of every element as it is parsed
    HandedElement handed;
};

ParseWatch& WatchOf(void* context);

// Keeps a parse's first error: its message without the line end libxml2 gives it, and its line.
void NoteFirstError(const xmlError* error, std::string& firstError, int& firstLine);

void StartElementBeating(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                         int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                         const xmlChar** attributes);
void EndElementCounting(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri);
// Puts in the handlers that drop text, comments and instructions below the levels kept.
void PruneBelowTopLevels(xmlSAXHandler& sax);

} // namespace platform::xml::parse
