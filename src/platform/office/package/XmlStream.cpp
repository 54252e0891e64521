/*
 * Wraps libxml2's tree builder so that each child of one chosen element is handed over and freed
 * at its end tag, while the rest grows into an ordinary document. A whole buffer and a push parser
 * take the same path: prepare, create the context, set the options, copy the builder's callbacks
 * into a StreamState, install the wrappers, parse, then let Finished decide between document and
 * exception. The copy must precede Install, which overwrites the table it is taken from. Handler
 * exceptions must not cross libxml2's C frames, so they wait in the state until the parser has
 * returned.
 */
#include "platform/office/package/XmlStream.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/office/package/PackageError.h"

namespace platform::office::package {

namespace {

// Freeing the context does not free the document under construction, so myDoc has to be taken out
// first.
struct ParserFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// libxml2's own tree builder does the work; these callbacks only watch the depth, hand over each
// finished child of the container and keep the container itself empty.
struct StreamState {
    StreamState(const StreamedChildren& handler, const xmlSAXHandler& builder, std::string_view partName)
        : handler(handler), builder(builder), partName(partName)
    {}

    // A reference, so the caller's handler must live until the last callback; with XmlStreamParser
    // that means until Finish has returned.
    const StreamedChildren& handler;
    xmlSAXHandler builder; // libxml2's tree-building callbacks
    std::string_view partName;
    // Elements open at the moment, counted after the builder has opened one, so the root is seen
    // at 1.
    int depth = 0;
    // Stays true after the container has ended, so a later element that would also match is built
    // as usual.
    bool containerFound = false;
    // Set only between the container's start and end; text after its end tag is kept again.
    xmlNode* container = nullptr;
    std::exception_ptr error;
};

xmlParserCtxt* Context(void* context)
{
    return static_cast<xmlParserCtxt*>(context);
}

StreamState& State(void* context)
{
    // The callbacks receive the parser context itself as their user data, and Install has put the
    // state in its _private field.
    return *static_cast<StreamState*>(Context(context)->_private);
}

void Stop(void* context, std::exception_ptr error)
{
    StreamState& state = State(context);
    // The first error is the one reported; a later one must not hide the cause.
    if (!state.error)
        state.error = std::move(error);
    xmlStopParser(Context(context));
}

// Text, comments and instructions right inside the container are dropped: its children are
// freed anyway, and a text node left there would be merged with later text by the builder.
bool InContainer(void* context)
{
    const StreamState& state = State(context);
    // The context's node is the innermost open element, so text deeper inside a child still
    // reaches the builder and the child arrives whole.
    return state.container && Context(context)->node == state.container;
}

void StartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                  const xmlChar** attributes)
{
    StreamState& state = State(context);
    // The builder goes first: only then is the context's node the new element, with its attributes
    // ready for isContainer to read.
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
    // Read before the builder closes the element, because closing makes the parent the current
    // node.
    xmlNode* element = Context(context)->node;
    state.builder.endElementNs(context, localName, prefix, uri);
    --state.depth;
    if (!element)
        return;
    if (element == state.container) {
        // Only direct children match. With the container at depth 2, an element at depth 3 is
        // handed over, while one at depth 4 stays in its parent's subtree and is freed with it.
        state.container = nullptr;
    } else if (state.container && element->parent == state.container) {
        try {
            state.handler.take(element);
            // xmlByteConsumed answers -1 when it cannot tell, which is reported as 0 rather than
            // wrapping to a huge size.
            if (state.handler.read)
                state.handler.read(static_cast<std::size_t>(std::max(0L, xmlByteConsumed(Context(context)))));
        } catch (...) {
            Stop(context, std::current_exception());
        }
        // Reached also when the handler threw. The node is unlinked before it is freed so that the
        // container keeps no pointer to it; take must neither free the node nor keep a pointer to
        // it.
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

// The callbacks above in place of the builder's own, over a parser made for the part.
void Install(xmlParserCtxt& parser, StreamState& state)
{
    // Callbacks not replaced here, such as those for the document's start and end, remain the
    // builder's own.
    xmlSAXHandler& sax = *parser.sax;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    sax.ignorableWhitespace = IgnorableWhitespace;
    sax.cdataBlock = CData;
    sax.comment = Comment;
    sax.processingInstruction = Instruction;
    sax.internalSubset = InternalSubset;
    parser._private = &state;
}

// The parsed document once the parser has seen the whole part.
XmlDocPtr Finished(std::unique_ptr<xmlParserCtxt, ParserFree> parser, const StreamState& state)
{
    // Read while the parser still exists; the document then leaves it before the context is freed.
    const bool keep = parser->wellFormed && !state.error;
    XmlDocPtr doc(parser->myDoc);
    parser->myDoc = nullptr;
    if (!keep)
        doc.reset();
    parser.reset();
    // The handler's own exception comes before any complaint about the XML, since stopping the
    // parser also leaves the document incomplete.
    if (state.error)
        std::rethrow_exception(state.error);
    return WellFormedPart(std::move(doc), state.partName);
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
    StreamState state(handler, *parser->sax, partName);
    Install(*parser, state);
    // The return value is not needed: the outcome is read from wellFormed and the stored error.
    xmlParseDocument(parser.get());
    return Finished(std::move(parser), state);
}

// The name is owned here because the stream state only views it, and the stream state has its own
// allocation so that the address in _private stays valid between calls.
struct XmlStreamParser::State {
    std::string name;
    std::unique_ptr<xmlParserCtxt, ParserFree> parser;
    std::unique_ptr<StreamState> stream;
};

XmlStreamParser::XmlStreamParser(std::string_view partName, const StreamedChildren& handler)
    : state_(std::make_unique<State>())
{
    PrepareParse({}, partName);
    state_->name = partName;
    state_->parser.reset(xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, state_->name.c_str()));
    if (!state_->parser || !state_->parser->sax)
        throw PackageError("The part " + state_->name + " cannot be read.");
    xmlCtxtUseOptions(state_->parser.get(), PartParseOptions);
    state_->stream = std::make_unique<StreamState>(handler, *state_->parser->sax, state_->name);
    Install(*state_->parser, *state_->stream);
}

XmlStreamParser::~XmlStreamParser()
{
    // A parse given up before Finish still owns the document it has built so far.
    if (state_->parser)
        const XmlDocPtr dropped(std::exchange(state_->parser->myDoc, nullptr));
}

void XmlStreamParser::Feed(std::string_view piece)
{
    // Small pieces: libxml2 takes a length as an int and, without XML_PARSE_HUGE, refuses more
    // than 10 MB of input it has not parsed yet.
    constexpr size_t MaxPiece = 1 << 16;
    // A piece of 150000 bytes goes in as 65536, 65536 and 18928. A cut may fall inside a tag or a
    // character, since the push parser keeps the unfinished rest. An empty piece parses nothing
    // but still reports an earlier failure.
    for (size_t at = 0; at < piece.size() && !state_->stream->error && state_->parser->wellFormed; at += MaxPiece) {
        const std::string_view part = piece.substr(at, MaxPiece);
        xmlParseChunk(state_->parser.get(), part.data(), static_cast<int>(part.size()), 0);
    }
    if (state_->stream->error)
        std::rethrow_exception(state_->stream->error);
    if (!state_->parser->wellFormed)
        throw NotWellFormed(state_->name);
}

XmlDocPtr XmlStreamParser::Finish()
{
    // The terminating call lets libxml2 notice a document that breaks off early; it is skipped
    // once the parse has failed.
    if (!state_->stream->error && state_->parser->wellFormed)
        xmlParseChunk(state_->parser.get(), nullptr, 0, 1);
    // The parser is moved out, so neither Feed nor Finish may be called afterwards.
    return Finished(std::move(state_->parser), *state_->stream);
}

} // namespace platform::office::package
