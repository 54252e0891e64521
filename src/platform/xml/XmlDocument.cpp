#include "platform/xml/XmlDocument.h"
#include "platform/xml/ParseWatch.h"

#include "platform/box/Heartbeat.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XmlNames.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace platform::xml {

using parse::ParseWatch;

namespace {

const xmlChar* Chars(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// The parser hands its own context as data.
void NoteError(void* data, xmlErrorPtr error)
{
    auto* watch = static_cast<ParseWatch*>(static_cast<xmlParserCtxtPtr>(data)->_private);
    parse::NoteFirstError(error, watch->firstError, watch->firstLine);
}

// Called at "<!DOCTYPE" before any declaration inside it is read: the parse stops there.
void RefuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    static_cast<ParseWatch*>(parser->_private)->doctype = true;
    xmlStopParser(parser);
}

// Exported documents pass libxml2's default limits (10,000,000 bytes of one text or lookahead), so
// they are lifted. That lifts its entity amplification check too, which needs no stand-in: the
// parse stops at a DOCTYPE, so no entity is ever declared.
constexpr int LoadOptions =
    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;

} // namespace

namespace {

// A new empty document whose element and attribute names are interned in its own dictionary,
// so a name repeated on every node is stored once.
xmlDocPtr NewDocument()
{
    xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (document)
        document->dict = xmlDictCreate();
    return document;
}

} // namespace

XmlDocument::XmlDocument()
{
    InitialiseOnce();
    Reset(NewDocument());
}

XmlDocument::~XmlDocument()
{
    Reset(nullptr);
}

void XmlDocument::Reset(_xmlDoc* document)
{
    for (xmlNodePtr node : created_)
        if (!node->parent)
            xmlFreeNode(node);
    created_.clear();
    if (document_)
        xmlFreeDoc(document_);
    document_ = document;
}

namespace {

// The whole file at once where its size is known: a large document read a character at a time
// into a growing text costs more than its parse.
std::string ReadWhole(std::ifstream& in, std::uintmax_t expected)
{
    std::string bytes(static_cast<std::size_t>(expected), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in) { // the file may have grown since its size was read
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += std::move(rest).str();
    }
    return bytes;
}

} // namespace

bool XmlDocument::Load(std::string_view path)
{
    std::ifstream in(std::string(path), std::ios::binary);
    if (!in) {
        Reset(NewDocument());
        parseError_ = {-2146697210, "The system cannot locate the object specified.", 0};
        return false;
    }
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), sizeError);
    return Parse(ReadWhole(in, sizeError ? 0 : size), nullptr, nullptr);
}

bool XmlDocument::LoadXml(std::string_view text)
{
    return Parse(text, nullptr, nullptr);
}

namespace {

// Above what a parse of memory takes; a document read a block at a time is held to it as well.
constexpr std::uintmax_t LargestDocument = 0x7FFFFFFF;

ParseError TooLarge()
{
    return {-1072896760, "The document is too large.", 0};
}

// The parser is handed the file in blocks this large: it parses pushed text fastest, and a block
// read whole costs less than the parser reading on as it goes.
constexpr size_t PushedBlock = 256 * 1024;

} // namespace

bool XmlDocument::LoadOutline(std::string_view path, const OutlineShape& shape, ElementHandler* told)
{
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), sizeError);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(std::string(path).c_str(), "rb"), std::fclose);
    if (!file || sizeError)
        return Load(path);
    if (size >= LargestDocument) {
        Reset(NewDocument());
        parseError_ = TooLarge();
        return false;
    }
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(
        xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr), xmlFreeParserCtxt);
    const auto pushBlocks = [&file](xmlParserCtxtPtr pushed) {
        xmlCtxtUseOptions(pushed, LoadOptions);
        std::vector<char> block(PushedBlock);
        for (bool last = false; !last && !pushed->disableSAX;) {
            const size_t got = std::fread(block.data(), 1, block.size(), file.get());
            last = got < block.size();
            xmlParseChunk(pushed, block.data(), static_cast<int>(got), last ? 1 : 0);
        }
        return std::exchange(pushed->myDoc, nullptr);
    };
    if (ParseWith(parser.get(), pushBlocks, nullptr, &shape, told))
        return true;
    // A refusal is worded as the parse of the whole text words it.
    file.reset();
    parser.reset();
    DocumentSplit split;
    return LoadOutline(path, split, shape);
}

bool XmlDocument::Parse(std::string_view bytes, long* rootEnd, const OutlineShape* shape)
{
    parseError_ = {};
    if (bytes.size() >= LargestDocument) {
        Reset(NewDocument());
        parseError_ = TooLarge();
        return false;
    }
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(xmlNewParserCtxt(), xmlFreeParserCtxt);
    return ParseWith(
        parser.get(),
        [bytes](xmlParserCtxtPtr read) {
            return xmlCtxtReadMemory(read, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, LoadOptions);
        },
        rootEnd, shape);
}

bool XmlDocument::ParseWith(_xmlParserCtxt* parser, const std::function<_xmlDoc*(_xmlParserCtxt*)>& read, long* rootEnd,
                            const OutlineShape* shape, ElementHandler* told)
{
    parseError_ = {};
    if (!parser)
        throw XmlError("Out of memory.");
    ParseWatch watch;
    parser->_private = &watch;
    parser->sax->internalSubset = RefuseDoctype;
    parser->sax->serror = NoteError;
    parser->sax->error = nullptr;
    parser->sax->warning = nullptr;
    if (parser->sax->startElementNs == xmlSAX2StartElementNs)
        parser->sax->startElementNs = parse::StartElementBeating;
    parser->sax->endElementNs = parse::EndElementCounting;
    watch.shape = shape;
    watch.observer = told;
    if (shape)
        parse::PruneBelowTopLevels(*parser->sax);
    parser->vctxt.error = nullptr;
    parser->vctxt.warning = nullptr;
    xmlDocPtr parsed = read(parser);
    const bool wellFormed = parsed && parser->wellFormed && !watch.doctype;
    if (wellFormed && xmlDocGetRootElement(parsed)) {
        Reset(parsed);
        if (rootEnd)
            *rootEnd = watch.converted ? -1 : watch.rootEnd;
        return true;
    }
    if (parsed)
        xmlFreeDoc(parsed);
    Reset(NewDocument());
    if (watch.doctype)
        parseError_ = {-1072898035, "A DOCTYPE is not allowed in this document.", watch.firstLine};
    else if (!watch.firstError.empty())
        parseError_ = {-1072896760, watch.firstError, watch.firstLine};
    else
        parseError_ = {-1072896680, "The document has no document element.", 0};
    return false;
}

XmlNode XmlDocument::DocumentElement() const
{
    return XmlNode(xmlDocGetRootElement(document_));
}

std::vector<XmlNode> XmlDocument::ChildNodes() const
{
    std::vector<XmlNode> children;
    for (xmlNodePtr child = document_->children; child; child = child->next)
        children.push_back(XmlNode(child));
    return children;
}

XmlNode XmlDocument::Track(xmlNodePtr node)
{
    if (!node)
        throw XmlError("Out of memory.");
    created_.push_back(node);
    return XmlNode(node);
}

XmlNode XmlDocument::CreateElement(std::string_view name)
{
    const std::string checked(name);
    if (!IsValidXmlName(checked))
        throw XmlError("The name '" + XmlSafeText(checked) + "' is not a valid XML name.");
    return Track(xmlNewDocNode(document_, nullptr, Chars(checked), nullptr));
}

XmlNode XmlDocument::CreateProcessingInstruction(std::string_view target, std::string_view data)
{
    const std::string checked(target);
    if (!IsValidXmlName(checked)
        || (checked.size() == 3 && (checked[0] | 0x20) == 'x' && (checked[1] | 0x20) == 'm'
            && (checked[2] | 0x20) == 'l'))
        throw XmlError("The name '" + XmlSafeText(checked) + "' is not a valid processing instruction target.");
    const std::string text = XmlSafeText(data);
    if (text.find("?>") != std::string::npos)
        throw XmlError("A processing instruction can't hold '?>'.");
    return Track(xmlNewDocPI(document_, Chars(checked), Chars(text)));
}

void XmlDocument::AppendChild(const XmlNode& child)
{
    xmlNodePtr node = child.Raw();
    if (!node || node->parent || node->doc != document_ || node->type == XML_TEXT_NODE)
        throw XmlError("The node can't be inserted here.");
    if (node->type == XML_ELEMENT_NODE && xmlDocGetRootElement(document_))
        throw XmlError("Only one top level element is allowed in an XML document.");
    if (!xmlAddChild(reinterpret_cast<xmlNodePtr>(document_), node))
        throw XmlError("The node can't be inserted here.");
}

namespace {

// The serializer writes in chunks into a growing string (libxml2's own buffer grows to the exact
// size on every write, which costs a copy of the whole document per chunk).
int AppendChunk(void* context, const char* buffer, int length)
{
    platform::box::Beat();
    static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(length));
    return length;
}

int CloseNothing(void*)
{
    return 0;
}

} // namespace

std::string XmlDocument::Xml() const
{
    std::string text;
    xmlSaveCtxtPtr save = xmlSaveToIO(AppendChunk, CloseNothing, &text, "UTF-8", XML_SAVE_NO_DECL);
    if (!save)
        throw XmlError("The document could not be written.");
    const long written = xmlSaveDoc(save, document_);
    if (xmlSaveClose(save) < 0 || written < 0)
        throw XmlError("The document could not be written.");
    return text;
}

void XmlDocument::Save(std::string_view path) const
{
    const std::string text = Xml();
    SaveText(std::string(path), text);
}

} // namespace platform::xml
