// A part parsed as ParseXml does, except that the children of one container element are handed
// over one at a time as each ends and freed then: a large sheet or string table never stands
// whole in memory, which for libxml2's tree costs far more than the parse itself.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/office/package/XmlDom.h"

namespace platform::office::package {

struct StreamedChildren {
    // Asked at each element's start (the root has depth 1) until it answers true once.
    std::function<bool(const xmlNode* element, int depth)> isContainer;
    // Each element child of the container, whole, while still linked to it; freed after.
    std::function<void(xmlNode* child)> take;
    // After each child taken, the bytes of the part read so far (may be empty): a reader of a
    // large part tells how far it is.
    std::function<void(std::size_t bytesRead)> read;
};

// The document without the container's children (text, comments and elements). Throws
// PackageError as ParseXml does; a DTD is refused as soon as it starts; what `take` throws ends the
// parse and is thrown on.
XmlDocPtr ParseXmlStreamed(std::string_view bytes, std::string_view partName, const StreamedChildren& handler);

} // namespace platform::office::package

namespace platform::office::package {

// The same parse fed a piece at a time, as a part inflates, so that not even its bytes stand
// whole in memory. Feed throws what the parse found wrong so far; Finish what ParseXmlStreamed
// would throw.
class XmlStreamParser {
public:
    XmlStreamParser(std::string_view partName, const StreamedChildren& handler);
    ~XmlStreamParser();
    XmlStreamParser(const XmlStreamParser&) = delete;
    XmlStreamParser& operator=(const XmlStreamParser&) = delete;

    void Feed(std::string_view piece);
    XmlDocPtr Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform::office::package
