#include "platform/office/package/XmlStream.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/office/package/PackageError.h"

namespace platform::office::package {

namespace {

struct ParserFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// libxml2's own tree builder does the work; these callbacks only watch the depth, hand over each
// finished child of the container and keep the container itself empty.
struct StreamState {
    const StreamedChildren& handler;
    xmlSAXHandler builder; // libxml2's tree-building callbacks
    std::string_view partName;
    int depth = 0;
    bool containerFound = false;
    xmlNode* container = nullptr;
    std::exception_ptr error;
};

xmlParserCtxt* Context(void* context)
{
    return static_cast<xmlParserCtxt*>(context);
}

StreamState& State(void* context)
{
    return *static_cast<StreamState*>(Context(context)->_private);
}

void Stop(void* context, std::exception_ptr error)
{
    StreamState& state = State(context);
    if (!state.error)
        state.error = std::move(error);
    xmlStopParser(Context(context));
}

// Text, comments and instructions right inside the container are dropped: its children are
// freed anyway, and a text node left there would be merged with later text by the builder.
bool InContainer(void* context)
{
    const StreamState& state = State(context);
    return state.container && Context(context)->node == state.container;
}

void StartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                  const xmlChar** attributes)
{
    StreamState& state = State(context);
    state.builder.startElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                                 defaultedCount, attributes);
    ++state.depth;
    xmlNode* element = Context(context)->node;
    if (state.containerFound || !element)
        return;
    try {
        if (state.handler.isContainer(element, state.depth)) {
            state.containerFound = true;
            state.container = element;
        }
    } catch (...) {
        Stop(context, std::current_exception());
    }
}

void EndElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    StreamState& state = State(context);
    xmlNode* element = Context(context)->node;
    state.builder.endElementNs(context, localName, prefix, uri);
    --state.depth;
    if (!element)
        return;
    if (element == state.container) {
        state.container = nullptr;
    } else if (state.container && element->parent == state.container) {
        try {
            state.handler.take(element);
            if (state.handler.read)
                state.handler.read(static_cast<std::size_t>(std::max(0L, xmlByteConsumed(Context(context)))));
        } catch (...) {
            Stop(context, std::current_exception());
        }
        xmlUnlinkNode(element);
        xmlFreeNode(element);
    }
}

void Characters(void* context, const xmlChar* text, int length)
{
    if (!InContainer(context))
        State(context).builder.characters(context, text, length);
}

void IgnorableWhitespace(void* context, const xmlChar* text, int length)
{
    if (!InContainer(context))
        State(context).builder.ignorableWhitespace(context, text, length);
}

void CData(void* context, const xmlChar* text, int length)
{
    if (!InContainer(context))
        State(context).builder.cdataBlock(context, text, length);
}

void Comment(void* context, const xmlChar* text)
{
    if (!InContainer(context))
        State(context).builder.comment(context, text);
}

void Instruction(void* context, const xmlChar* target, const xmlChar* data)
{
    if (!InContainer(context))
        State(context).builder.processingInstruction(context, target, data);
}

// A workbook part never carries a DTD: refused before any of it is read.
void InternalSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Stop(context, std::make_exception_ptr(NotWellFormed(State(context).partName)));
}

} // namespace

XmlDocPtr ParseXmlStreamed(std::string_view bytes, std::string_view partName, const StreamedChildren& handler)
{
    PrepareParse(bytes, partName);
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(
        xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!parser || !parser->sax)
        throw PackageError("The part " + std::string(partName) + " cannot be read.");
    xmlCtxtUseOptions(parser.get(), PartParseOptions);
    StreamState state{handler, *parser->sax, partName, 0, false, nullptr, {}};
    xmlSAXHandler& sax = *parser->sax;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    sax.ignorableWhitespace = IgnorableWhitespace;
    sax.cdataBlock = CData;
    sax.comment = Comment;
    sax.processingInstruction = Instruction;
    sax.internalSubset = InternalSubset;
    parser->_private = &state;
    xmlParseDocument(parser.get());
    const bool keep = parser->wellFormed && !state.error;
    XmlDocPtr doc(parser->myDoc);
    parser->myDoc = nullptr;
    if (!keep)
        doc.reset();
    parser.reset();
    if (state.error)
        std::rethrow_exception(state.error);
    return WellFormedPart(std::move(doc), partName);
}

} // namespace platform::office::package
