// The outline XmlDocument::LoadOutline would read of a document, built while the document is
// written: a reader of the outline need not parse the finished file again.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <string_view>
#include <vector>

namespace platform::xml {

class OutlineMirror {
public:
    // What is written from now on goes below `parent`, an element of `document` standing at
    // `depth` (the document element is at 1), or at the document's top when `parent` is nothing.
    OutlineMirror(XmlDocument& document, XmlNode parent, int depth, OutlineShape shape);

    void StartElement(std::string_view name);
    // An attribute of the element just started, its value as the text holds it once read.
    void Attribute(std::string_view name, std::string_view value);
    void EndElement();
    void ProcessingInstruction(std::string_view target, std::string_view data);

private:
    int Depth() const { return depth_ + static_cast<int>(open_.size()); }

    XmlDocument& document_;
    XmlNode parent_;
    int depth_;
    OutlineShape shape_;
    std::vector<XmlNode> open_; // nothing for an element the shape leaves out
};

} // namespace platform::xml
