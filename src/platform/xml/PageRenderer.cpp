#include "platform/xml/PageRenderer.h"

#include "platform/fs/ReplacementWriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform::xml {

namespace fsys = std::filesystem;

namespace {

// The exports write documents past libxml2's default limits (a text of 10,000,000 bytes), so the
// limits are lifted; that also lifts its entity amplification check, which is why a DOCTYPE stops
// the parse before any declaration in it is read.
constexpr int ReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;

struct DocFree {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
using DocHolder = std::unique_ptr<xmlDoc, DocFree>;

struct ParserFree {
    void operator()(xmlParserCtxtPtr p) const { xmlFreeParserCtxt(p); }
};

// Called at "<!DOCTYPE": the parser's private slot marks the refusal.
void StopAtDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    parser->_private = parser;
    xmlStopParser(parser);
}

struct FileRead {
    DocHolder doc;
    bool doctype = false;
    std::string error; // the parser's first message when it failed
};

// A document read for a page: no network, no DOCTYPE, and as large as an export writes it.
FileRead ReadWithoutDoctype(const std::string& path)
{
    FileRead read;
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (!parser)
        return read;
    parser->sax->internalSubset = StopAtDoctype;
    read.doc.reset(xmlCtxtReadFile(parser.get(), path.c_str(), nullptr, ReadOptions));
    read.doctype = parser->_private != nullptr;
    if (read.doctype || !parser->wellFormed)
        read.doc.reset();
    if (parser->lastError.message)
        read.error = parser->lastError.message;
    while (!read.error.empty() && read.error.back() == '\n')
        read.error.pop_back();
    return read;
}

// The render on this thread: the one folder it may read from, and the first message libxml2 or
// libxslt gave.
struct RenderScope {
    fsys::path folder;
    std::string message;
};
thread_local RenderScope* currentScope = nullptr;

void CollectMessage(void*, const char* format, ...)
{
    if (!currentScope || !currentScope->message.empty())
        return;
    va_list args;
    va_start(args, format);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    currentScope->message = line;
}

// True when the path lies inside the render's folder once links and ".." are resolved.
bool InsideScope(std::string_view path)
{
    if (!currentScope)
        return false;
    std::error_code ec;
    const fsys::path resolved = fsys::weakly_canonical(fsys::path(std::string(path)), ec);
    if (ec)
        return false;
    auto folder = currentScope->folder.begin();
    auto part = resolved.begin();
    for (; folder != currentScope->folder.end(); ++folder, ++part)
        if (part == resolved.end() || *part != *folder)
            return false;
    return part != resolved.end();
}

// Every document libxslt loads (the stylesheet, its imports, document()) comes through here.
xmlDocPtr ScopedLoader(const xmlChar* uri, xmlDictPtr, int, void*, xsltLoadType)
{
    const std::string path = reinterpret_cast<const char*>(uri);
    if (path.find("://") != std::string::npos || !InsideScope(path)) {
        CollectMessage(nullptr, "refused to read %s outside the page's folder", path.c_str());
        return nullptr;
    }
    FileRead read = ReadWithoutDoctype(path);
    if (read.doctype)
        CollectMessage(nullptr, "refused the document type declaration of %s", path.c_str());
    return read.doc.release();
}

int AllowInsideScope(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value)
{
    return value && InsideScope(value) ? 1 : 0;
}

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xsltInit();
        xsltSetLoaderFunc(ScopedLoader);
        // Parse-time reads (xsl:import, xsl:include) are checked by the default preferences.
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, AllowInsideScope);
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

// The value of one pseudo-attribute of an xml-stylesheet instruction's data.
std::optional<std::string> PseudoAttribute(std::string_view data, std::string_view name)
{
    size_t at = 0;
    while ((at = data.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at == 0 || data[at - 1] == ' ' || data[at - 1] == '\t' || data[at - 1] == '\n';
        size_t p = at + name.size();
        while (p < data.size() && data[p] == ' ')
            ++p;
        if (startsWord && p < data.size() && data[p] == '=') {
            ++p;
            while (p < data.size() && data[p] == ' ')
                ++p;
            if (p < data.size() && (data[p] == '"' || data[p] == '\'')) {
                const size_t end = data.find(data[p], p + 1);
                if (end != std::string_view::npos)
                    return std::string(data.substr(p + 1, end - p - 1));
            }
            return std::nullopt;
        }
        at += name.size();
    }
    return std::nullopt;
}

std::optional<std::string> StylesheetHrefOf(xmlDocPtr doc)
{
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        if (node->type != XML_PI_NODE || !xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>("xml-stylesheet")))
            continue;
        const std::string data = node->content ? reinterpret_cast<const char*>(node->content) : "";
        if (PseudoAttribute(data, "type") == "text/xsl")
            return PseudoAttribute(data, "href");
    }
    return std::nullopt;
}

// A relative path below the document's folder: no scheme, no absolute path, no "..".
bool IsPlainRelative(std::string_view href)
{
    if (href.empty() || href.front() == '/' || href.find(':') != std::string_view::npos
        || href.find('\\') != std::string_view::npos)
        return false;
    for (const fsys::path& part : fsys::path(std::string(href)))
        if (part == "..")
            return false;
    return true;
}

DocHolder ReadDocument(const std::string& path, std::string& message)
{
    FileRead read = ReadWithoutDoctype(path);
    if (read.doctype)
        message = "a document type declaration is refused: " + path;
    else if (!read.doc)
        message = read.error.empty() ? "the document does not parse: " + path : read.error;
    return std::move(read.doc);
}

// Holds the generic error handlers on our collector while it lives.
class MessageCapture {
public:
    explicit MessageCapture(RenderScope& scope) : previous_(currentScope)
    {
        currentScope = &scope;
        xmlSetGenericErrorFunc(nullptr, CollectMessage);
        xsltSetGenericErrorFunc(nullptr, CollectMessage);
    }
    ~MessageCapture()
    {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        currentScope = previous_;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

private:
    RenderScope* previous_;
};

RenderOutcome Refused(std::string message)
{
    return {false, {}, std::move(message)};
}

std::string Transform(xmlDocPtr document, xsltStylesheetPtr style, RenderScope& scope)
{
    std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> context(
        xsltNewTransformContext(style, document), xsltFreeTransformContext);
    if (!context)
        return {};
    xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context.get());
    DocHolder result(xsltApplyStylesheetUser(style, document, nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK) {
        if (scope.message.empty())
            scope.message = "the stylesheet could not be applied";
        return {};
    }
    xmlChar* text = nullptr;
    int size = 0;
    if (xsltSaveResultToString(&text, &size, result.get(), style) != 0) {
        scope.message = "the page could not be serialised";
        return {};
    }
    std::string page(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(size));
    xmlFree(text);
    return page;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[at + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

size_t LastBodyEnd(const std::string& page)
{
    for (size_t at = page.size(); at >= 7; --at) {
        size_t k = 0;
        for (; k < 7; ++k) {
            const char c = page[at - 7 + k];
            const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (lower != "</body>"[k])
                break;
        }
        if (k == 7)
            return at - 7;
    }
    return std::string::npos;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WritePage(const std::string& path, const std::string& page)
{
    fs::ReplacementWriter file(path);
    file.Write(page);
    file.Commit();
}

} // namespace

std::string WithDocumentCopy(std::string page, std::string_view documentBytes)
{
    const std::string encoded = Base64(documentBytes);
    std::string copy = "<script type=\"text/plain\" id=\"" + std::string(DocumentCopyId) + "\">";
    for (size_t at = 0; at < encoded.size() || at == 0; at += DocumentPartChars) {
        if (at > 0)
            copy += "</script><script type=\"text/plain\" class=\"" + std::string(DocumentPartClass) + "\">";
        copy.append(encoded, at, DocumentPartChars);
    }
    copy += "</script>\n";
    const size_t at = LastBodyEnd(page);
    page.insert(at == std::string::npos ? page.size() : at, copy);
    return page;
}

std::optional<std::string> StylesheetHref(std::string_view xmlPath)
{
    InitialiseOnce();
    RenderScope scope;
    MessageCapture capture(scope);
    DocHolder doc = ReadDocument(std::string(xmlPath), scope.message);
    return doc ? StylesheetHrefOf(doc.get()) : std::nullopt;
}

std::string RenderedPagePath(std::string_view xmlPath)
{
    std::string path(xmlPath);
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && path.size() - dot == 4) {
        std::string ext = path.substr(dot);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".xml")
            return path.substr(0, dot) + ".html";
    }
    return path + ".html";
}

RenderOutcome RenderPage(std::string_view xmlPath)
{
    InitialiseOnce();
    std::error_code ec;
    const fsys::path documentPath = fsys::weakly_canonical(fsys::path(std::string(xmlPath)), ec);
    if (ec)
        return Refused("the document cannot be reached: " + std::string(xmlPath));
    RenderScope scope;
    scope.folder = documentPath.parent_path();
    MessageCapture capture(scope);

    DocHolder document = ReadDocument(documentPath.string(), scope.message);
    if (!document)
        return Refused(scope.message);
    const std::optional<std::string> href = StylesheetHrefOf(document.get());
    if (!href)
        return Refused("the document names no text/xsl stylesheet");
    if (!IsPlainRelative(*href))
        return Refused("the stylesheet must lie inside the document's folder: " + *href);
    const std::string stylePath = (scope.folder / *href).string();
    if (!InsideScope(stylePath))
        return Refused("the stylesheet must lie inside the document's folder: " + *href);

    std::string message;
    DocHolder styleDocument = ReadDocument(stylePath, message);
    if (!styleDocument)
        return Refused(message);
    std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> style(xsltParseStylesheetDoc(styleDocument.get()),
                                                                       xsltFreeStylesheet);
    if (!style)
        return Refused(scope.message.empty() ? "the stylesheet is not valid XSLT: " + stylePath : scope.message);
    styleDocument.release(); // the stylesheet owns it now

    std::string page = Transform(document.get(), style.get(), scope);
    if (!scope.message.empty() && page.empty())
        return Refused(scope.message);
    page = WithDocumentCopy(std::move(page), ReadBytes(documentPath.string()));
    const std::string htmlPath = RenderedPagePath(documentPath.string());
    try {
        WritePage(htmlPath, page);
    } catch (const std::exception& e) {
        return Refused(e.what());
    }
    return {true, htmlPath, {}};
}

} // namespace platform::xml
