/*
 * Feeds a file to libxml2's push parser in chunks and forwards element starts and ends to the
 * handler as they are met, without building a tree. The SAX callbacks share one Stream, reached
 * through the parser's private slot, which must therefore be set before the first chunk. A DOCTYPE
 * or a document that is not well-formed ends the loop early, and the Stream then supplies what is
 * reported.
 */
#include "platform/xml/ElementStream.h"

#include "platform/box/Heartbeat.h"
#include "platform/xml/ParseWatch.h"
#include "platform/xml/XmlError.h"

#include <libxml/parser.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace platform::xml {

namespace {

struct Stream {
    explicit Stream(ElementHandler& h) : handler(h) {}
    ElementHandler& handler;
    bool doctype = false;
    std::string firstError;
    int firstLine = 0;
    parse::HandedElement element;
};

Stream& StreamOf(void* context)
{
    return *static_cast<Stream*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void StartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes)
{
    Stream& s = StreamOf(context);
    s.element.Take(localName, prefix, attributeCount, attributes);
    s.handler.Start(s.element.Name(), s.element.Attributes());
}

void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    StreamOf(context).handler.End();
}

void RefuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    StreamOf(context).doctype = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void NoteError(void* context, xmlErrorPtr error)
{
    Stream& s = StreamOf(context);
    parse::NoteFirstError(error, s.firstError, s.firstLine);
}

// As large as an export writes it (see XmlDocument.cpp); a DOCTYPE stops the parse.
constexpr int StreamOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
constexpr size_t ChunkSize = 256 * 1024;

} // namespace

bool StreamElements(std::string_view path, ElementHandler& handler, ParseError& error)
{
    error = {};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(std::string(path).c_str(), "rb"), std::fclose);
    if (!file) {
        error = {-2146697210, "The system cannot locate the object specified.", 0};
        return false;
    }
    xmlSAXHandler sax{};
    // This mark makes libxml2 use the namespace-aware callbacks and serror; without it the element
    // callbacks set below would not be called.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.internalSubset = RefuseDoctype;
    sax.serror = NoteError;
    Stream stream(handler);
    // As no user data is given, libxml2 passes the parser context itself to the callbacks, which
    // is what StreamOf casts back.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(
        xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, std::string(path).c_str()), xmlFreeParserCtxt);
    if (!parser)
        throw XmlError("Out of memory.");
    xmlCtxtUseOptions(parser.get(), StreamOptions);
    parser->_private = &stream;
    std::vector<char> chunk(ChunkSize);
    for (;;) {
        platform::box::Beat();
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        // A short read counts as the end. A file of exactly 524288 bytes fills two chunks and
        // takes a third read of zero bytes, which must still reach the parser to tell it that the
        // document is over.
        const bool last = got < chunk.size();
        xmlParseChunk(parser.get(), chunk.data(), static_cast<int>(got), last ? 1 : 0);
        if (last || stream.doctype || !parser->wellFormed || parser->disableSAX)
            break;
    }
    // The DOCTYPE is tested first, so that a refusal is reported as one whatever state the stop
    // left the parser in.
    if (stream.doctype)
        error = {-1072898035, "A DOCTYPE is not allowed in this document.", stream.firstLine};
    else if (!parser->wellFormed)
        error = {-1072896760, stream.firstError.empty() ? "parse error" : stream.firstError, stream.firstLine};
    return error.errorCode == 0;
}

} // namespace platform::xml
