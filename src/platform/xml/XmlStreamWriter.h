// A document written as it is made, element by element, into a file that replaces the target only
// once it is complete: the bytes are those XmlDocument::Save writes for the same tree (UTF-8, no
// declaration, no indentation, a line end after each top-level node), so a large tree never has to
// stand in memory as a DOM first.
#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

class OutlineMirror;
class XmlOutput;
struct OutlineShape;
class XmlDocument;

class XmlStreamWriter {
public:
    // Nothing touches the target until Commit; a writer destroyed uncommitted leaves it as it was.
    explicit XmlStreamWriter(std::string_view path);
    ~XmlStreamWriter();
    XmlStreamWriter(const XmlStreamWriter&) = delete;
    XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;

    // Text that is XML already, written as it is (the part of an existing document kept).
    void Raw(std::string_view xml);
    // An existing document's text up to its document element's end tag: what is written next goes
    // inside that element, and the caller writes the end tag with Raw.
    void ResumeInside(std::string_view head);
    // Builds in `document`, from now on, the outline XmlDocument::LoadOutline with `shape` would
    // read of what is written: after ResumeInside inside the document's document element (the
    // outline of the head given), otherwise at its top.
    void MirrorInto(XmlDocument& document, const OutlineShape& shape);
    // A top-level processing instruction; the checks of XmlDocument::CreateProcessingInstruction.
    void ProcessingInstruction(std::string_view target, std::string_view data);

    // Opens an element inside the open one (or at the top). Throws XmlError for a bad name.
    void StartElement(std::string_view name);
    // Sets an attribute of the element just opened, before any child; a second one of the same
    // name replaces the value in the first one's place, as the DOM does. Throws XmlError.
    void Attribute(std::string_view name, std::string_view value);
    // Closes the innermost open element ("/>" when it has no child).
    void EndElement();
    size_t OpenElements() const { return open_.size(); }

    // Closes what is open, writes the file out and puts it in place of the target. Throws XmlError
    // for any write that failed on the way, the target then left untouched.
    void Commit();

private:
    // Writes the pending start tag, ended by `close`.
    void FlushStartTag(std::string_view close = ">");
    void Put(std::string_view bytes);
    void Drain();

    std::unique_ptr<XmlOutput> output_;
    std::unique_ptr<OutlineMirror> mirror_;
    std::string buffer_;
    std::vector<std::string> open_;
    bool insideHead_ = false;      // below the document element of a head given to ResumeInside
    bool startTagPending_ = false; // the innermost element's tag waits for its attributes
    std::vector<platform::xml::Attribute> attributes_;
    size_t attributeCount_ = 0; // used entries of attributes_: their strings keep their capacity
};

} // namespace platform::xml
