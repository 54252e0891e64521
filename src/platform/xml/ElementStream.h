// A document read as a stream of elements, never built: for a walk that needs a small part of a
// large document. It refuses what XmlDocument::Load refuses (a DOCTYPE, so no entity can pull
// anything in, and the network) and tells a document that is not well-formed.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <span>
#include <string>
#include <string_view>

namespace platform::xml {

struct StreamAttribute {
    std::string_view name;   // the local name
    std::string_view value;  // references and entities resolved
    std::string_view prefix; // empty for an attribute in no namespace
};

class ElementHandler {
public:
    virtual ~ElementHandler() = default;
    // An element's start with its attributes in document order, valid during the call.
    virtual void Start(std::string_view name, std::span<const StreamAttribute> attributes) = 0;
    // The start of an element an outline keeps, told as the outline is parsed: `kept` is its node,
    // whose ancestors hold every earlier sibling (the nodes that follow are not read yet).
    virtual void StartKept(std::string_view name, std::span<const StreamAttribute> attributes, const XmlNode&)
    {
        Start(name, attributes);
    }
    virtual void End() = 0;
};

// False (with the parser's reason in `error`) when the file can't be read or is not a well-formed
// document; the handler has then seen a part of it.
bool StreamElements(std::string_view path, ElementHandler& handler, ParseError& error);

} // namespace platform::xml
