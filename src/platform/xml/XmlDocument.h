// The DOM document the export library builds, loads and saves. One load for every use: no
// network, no DTD loading, no entity substitution, and a document with a DOCTYPE is a parse
// error, so an entity can pull nothing into a document. Saved as UTF-8 without a declaration.
#pragma once

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlOutput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlParserCtxt;

namespace platform::xml {

class ElementHandler;

struct ParseError {
    int32_t errorCode = 0; // 0: the last load succeeded
    std::string reason;
    int32_t line = 0;
};

// A document cut where its document element ends, so elements can be added to it without its tree:
// `head` is its UTF-8 text up to that element's end tag (an empty element's "/>" made ">"),
// `endTag` that end tag and `tail` what follows it.
struct DocumentSplit {
    std::string head, endTag, tail;
};

// The tree an outline keeps: its first `fullLevels` levels of elements whole; below them only the
// elements `keepElement` accepts, below elements it kept, each with the attributes
// `keepAttribute` accepts. An element refused goes with everything below it.
struct OutlineShape {
    int fullLevels = 2;
    std::function<bool(std::string_view name)> keepElement;
    std::function<bool(std::string_view name)> keepAttribute;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content with the parsed file; false (see LastParseError) when it does not parse,
    // and the document is then empty.
    bool Load(std::string_view path);
    bool LoadXml(std::string_view text);
    // Load for a document more children are to be added to, or one read for its top levels: the
    // same checks, but the tree keeps only what `shape` says (by default the document element and
    // its children with their attributes); `split` says where the document element ends.
    bool LoadOutline(std::string_view path, DocumentSplit& split, const OutlineShape& shape = {});
    // The same outline for a reader that needs no split: the file is parsed a block at a time, so
    // a large document is never held whole in memory. A refusal reads as LoadOutline's above.
    // `told` hears of every element as it is parsed, those the outline drops included, so one
    // parse serves a reader of the whole document as well; after a failure it hears nothing more.
    bool LoadOutline(std::string_view path, const OutlineShape& shape, ElementHandler* told = nullptr);
    const ParseError& LastParseError() const { return parseError_; }

    XmlNode DocumentElement() const;
    std::vector<XmlNode> ChildNodes() const;

    // Throw XmlError for a name that is not a valid XML name.
    XmlNode CreateElement(std::string_view name);
    XmlNode CreateProcessingInstruction(std::string_view target, std::string_view data);
    // Appends a node made by this document at the top level; an element becomes the document
    // element, and a second one is refused. Throws XmlError.
    void AppendChild(const XmlNode& child);

    // The document as text: UTF-8, no declaration.
    std::string Xml() const;
    // Writes Xml() to the file through SaveText (XmlOutput.h). Throws XmlError.
    void Save(std::string_view path) const;

private:
    void Reset(_xmlDoc* document);
    // With `shape`, an outline parse, which puts in `rootEnd` the offset after the document element,
    // or -1 when the bytes were not UTF-8.
    bool Parse(std::string_view bytes, long* rootEnd, const OutlineShape* shape);
    // The parse `read` runs with `parser`, its handlers set first.
    bool ParseWith(_xmlParserCtxt* parser, const std::function<_xmlDoc*(_xmlParserCtxt*)>& read, long* rootEnd,
                   const OutlineShape* shape, ElementHandler* told = nullptr);
    XmlNode Track(struct _xmlNode* node);

    _xmlDoc* document_ = nullptr;
    std::vector<struct _xmlNode*> created_; // made here; freed at the end unless attached
    ParseError parseError_;
};

} // namespace platform::xml
