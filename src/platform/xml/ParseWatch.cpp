#include "platform/xml/ParseWatch.h"

#include "platform/box/Heartbeat.h"

#include <libxml/SAX2.h>

namespace platform::xml::parse {

namespace {

std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string_view View(const xmlChar* begin, const xmlChar* end)
{
    return {reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin)};
}

// Without entity substitution the parser hands a "&" of an attribute on as "&#38;", the only
// reference left in a value (a document without a DOCTYPE declares no entity).
std::string DecodedAmpersands(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t at = 0; at < value.size();) {
        if (value.compare(at, 5, "&#38;") == 0) {
            out += '&';
            at += 5;
        } else {
            out += value[at++];
        }
    }
    return out;
}

// Whether an outline parse is below the levels it keeps whole.
bool Pruned(void* context)
{
    const ParseWatch& watch = WatchOf(context);
    return watch.shape && watch.depth > watch.shape->fullLevels;
}

// The attributes (five pointers each: name, prefix, namespace, value, value end) the shape keeps
// on an element below the levels kept whole.
const xmlChar** KeptAttributes(ParseWatch& watch, int& count, const xmlChar** attributes)
{
    watch.keptAttributes.clear();
    for (int i = 0; i < count; ++i)
        if (watch.shape->keepAttribute && watch.shape->keepAttribute(View(attributes[5 * i])))
            watch.keptAttributes.insert(watch.keptAttributes.end(), attributes + 5 * i, attributes + 5 * i + 5);
    count = static_cast<int>(watch.keptAttributes.size() / 5);
    return watch.keptAttributes.data();
}

// Text, comments and instructions below the kept levels are dropped with their elements.
void OutlineCharacters(void* context, const xmlChar* text, int length)
{
    if (!Pruned(context))
        xmlSAX2Characters(context, text, length);
}

void OutlineCdata(void* context, const xmlChar* text, int length)
{
    if (!Pruned(context))
        xmlSAX2CDataBlock(context, text, length);
}

void OutlineComment(void* context, const xmlChar* text)
{
    if (!Pruned(context))
        xmlSAX2Comment(context, text);
}

void OutlineInstruction(void* context, const xmlChar* target, const xmlChar* data)
{
    if (!Pruned(context))
        xmlSAX2ProcessingInstruction(context, target, data);
}

} // namespace

void HandedElement::Take(const xmlChar* localName, const xmlChar* prefix, int attributeCount,
                         const xmlChar** attributes)
{
    name_ = prefix ? std::string(View(prefix)) + ":" + std::string(View(localName)) : std::string(View(localName));
    attributes_.clear();
    values_.clear();
    values_.reserve(static_cast<size_t>(attributeCount));
    // Each attribute is localname, prefix, URI, value and value end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** a = attributes + 5 * i;
        std::string_view value = View(a[3], a[4]);
        if (value.find('&') != std::string_view::npos)
            value = values_.emplace_back(DecodedAmpersands(value));
        attributes_.push_back({View(a[0]), value, View(a[1])});
    }
}

void NoteFirstError(const xmlError* error, std::string& firstError, int& firstLine)
{
    if (!error || !firstError.empty())
        return;
    firstError = error->message ? error->message : "parse error";
    while (!firstError.empty() && (firstError.back() == '\n' || firstError.back() == '\r'))
        firstError.pop_back();
    firstLine = error->line;
}

ParseWatch& WatchOf(void* context)
{
    return *static_cast<ParseWatch*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// Each element beats: parsing a large document is one long call otherwise.
void StartElementBeating(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                         int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                         const xmlChar** attributes)
{
    platform::box::Beat();
    ParseWatch& watch = WatchOf(context);
    ++watch.depth;
    const int givenCount = attributeCount;
    const xmlChar** given = attributes;
    bool kept = watch.prunedAt == 0;
    if (kept && Pruned(context)) {
        if (!watch.shape->keepElement || !watch.shape->keepElement(View(localName))) {
            watch.prunedAt = watch.depth;
            kept = false;
        } else {
            attributes = KeptAttributes(watch, attributeCount, attributes);
            defaultedCount = 0;
        }
    }
    if (kept)
        xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                              defaultedCount, attributes);
    if (!watch.observer)
        return;
    watch.handed.Take(localName, prefix, givenCount, given);
    const xmlNodePtr node = static_cast<xmlParserCtxtPtr>(context)->node;
    if (kept && node)
        watch.observer->StartKept(watch.handed.Name(), watch.handed.Attributes(), XmlNode(node));
    else
        watch.observer->Start(watch.handed.Name(), watch.handed.Attributes());
}

void EndElementCounting(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    ParseWatch& watch = WatchOf(context);
    if (watch.observer)
        watch.observer->End();
    if (watch.prunedAt == 0)
        xmlSAX2EndElementNs(context, localName, prefix, uri);
    else if (watch.prunedAt == watch.depth)
        watch.prunedAt = 0;
    if (--watch.depth == 0 && watch.rootEnd < 0) {
        const auto* parser = static_cast<xmlParserCtxtPtr>(context);
        watch.rootEnd = xmlByteConsumed(const_cast<xmlParserCtxtPtr>(parser));
        watch.converted = parser->input && parser->input->buf && parser->input->buf->encoder;
    }
}

void PruneBelowTopLevels(xmlSAXHandler& sax)
{
    sax.endElementNs = EndElementCounting;
    sax.characters = OutlineCharacters;
    sax.cdataBlock = OutlineCdata;
    sax.comment = OutlineComment;
    sax.processingInstruction = OutlineInstruction;
}

} // namespace platform::xml::parse
