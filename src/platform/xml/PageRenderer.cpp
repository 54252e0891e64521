#include "platform/xml/PageRenderer.h"

#include "platform/fs/Descriptor.h"
#include "platform/xml/PageOutput.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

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

// The document's file read for the parser, counting the bytes for a progress display (if any).
struct CountedFile {
    int fd;
    RenderProgress* progress;
};

int ReadCounted(void* context, char* buffer, int length)
{
    auto& file = *static_cast<CountedFile*>(context);
    ssize_t got = 0;
    do
        got = ::read(file.fd, buffer, static_cast<size_t>(length));
    while (got < 0 && errno == EINTR);
    if (got > 0 && file.progress) {
        file.progress->read += static_cast<std::uint64_t>(got);
        file.progress->Tick();
    }
    return got < 0 ? -1 : static_cast<int>(got);
}

// What is read: the document a page is made of is only read after its parse, so its small texts
// are kept inside their nodes (XML_PARSE_COMPACT: fewer blocks to allocate and free); a stylesheet
// is changed by libxslt as it is compiled, and is read plain.
enum class Read { Stylesheet, PageDocument };

// A document read for a page: no network, no DOCTYPE, and as large as an export writes it. The
// bytes of a page's document are counted in `progress` (if any).
FileRead ReadWithoutDoctype(const std::string& path, Read kind = Read::Stylesheet, RenderProgress* progress = nullptr)
{
    FileRead read;
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (!parser)
        return read;
    parser->sax->internalSubset = StopAtDoctype;
    if (kind == Read::PageDocument) {
        const fs::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.Get() < 0) {
            read.error = "cannot read " + path + ": " + std::system_category().message(errno);
            return read;
        }
        CountedFile file{fd.Get(), progress};
        read.doc.reset(xmlCtxtReadIO(parser.get(), ReadCounted, nullptr, &file, path.c_str(), nullptr,
                                     ReadOptions | XML_PARSE_COMPACT));
    } else {
        read.doc.reset(xmlCtxtReadFile(parser.get(), path.c_str(), nullptr, ReadOptions));
    }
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

// The render on this thread that the stylesheet's steps tick: libxslt hands each instruction it
// runs to the debugger handler of a context whose debug status is set, and a transform is one long
// call otherwise.
thread_local RenderProgress* stepsTicked = nullptr;
constexpr std::uint64_t TickEvery = 256;

void StepRun(xmlNodePtr, xmlNodePtr, xsltTemplatePtr, xsltTransformContextPtr)
{
    if (stepsTicked && ++stepsTicked->applied % TickEvery == 0)
        stepsTicked->Tick();
}

int NoCallKept(xsltTemplatePtr, xmlNodePtr)
{
    return 0;
}

void NoCallDropped() {}

// libxslt's debugger callbacks, in the order it takes them.
struct StepCallbacks {
    xsltHandleDebuggerCallback handler;
    xsltAddCallCallback add;
    xsltDropCallCallback drop;
};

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
        // Only a context whose debug status a render sets calls these.
        static StepCallbacks steps{StepRun, NoCallKept, NoCallDropped};
        xsltSetDebuggerCallbacks(3, &steps);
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

DocHolder ReadDocument(const std::string& path, std::string& message, Read kind = Read::Stylesheet,
                       RenderProgress* progress = nullptr)
{
    FileRead read = ReadWithoutDoctype(path, kind, progress);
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
    RenderOutcome outcome;
    outcome.message = std::move(message);
    return outcome;
}

RenderOutcome Refused(std::string message, bool styled)
{
    RenderOutcome outcome = Refused(std::move(message));
    outcome.styled = styled;
    return outcome;
}

class StepTicks {
public:
    StepTicks(xsltTransformContextPtr context, RenderProgress* progress) : previous_(stepsTicked)
    {
        if (!progress)
            return;
        stepsTicked = progress;
        context->debugStatus = XSLT_DEBUG_RUN;
    }
    ~StepTicks() { stepsTicked = previous_; }
    StepTicks(const StepTicks&) = delete;
    StepTicks& operator=(const StepTicks&) = delete;

private:
    RenderProgress* previous_;
};

// The C library gathers small freed blocks lazily, all at its next large request: after a large
// tree is freed that one request takes a second or more. A large request after every few hundred
// nodes freed keeps each gathering small.
void GatherFreedBlocks()
{
    constexpr size_t LargeRequest = 4096;
    const std::unique_ptr<void, void (*)(void*)> block(std::malloc(LargeRequest), std::free);
    asm volatile("" : : "r"(block.get()) : "memory"); // the request must really be made
}

void FreeChildren(xmlNodePtr parent, RenderProgress& progress, std::uint64_t& freed)
{
    while (xmlNodePtr child = parent->children) {
        if (child->type == XML_ELEMENT_NODE && child->children)
            FreeChildren(child, progress, freed);
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        if (++freed % TickEvery == 0) {
            GatherFreedBlocks();
            progress.Tick();
        }
    }
}

// Frees a document; with a progress, the content of its elements a node at a time, ticking
// between them and gathering the freed blocks, as freeing a large tree is one long call otherwise.
void FreeDocument(DocHolder& doc, RenderProgress* progress)
{
    if (doc && progress) {
        std::uint64_t freed = 0;
        for (xmlNodePtr top = doc->children; top; top = top->next)
            if (top->type == XML_ELEMENT_NODE)
                FreeChildren(top, *progress, freed);
    }
    doc.reset();
}

// The page's tree; null (with the scope's message) when the stylesheet fails.
DocHolder Transform(xmlDocPtr document, xsltStylesheetPtr style, RenderScope& scope, RenderProgress* progress)
{
    std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> context(
        xsltNewTransformContext(style, document), xsltFreeTransformContext);
    if (!context)
        return {};
    xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context.get());
    const StepTicks ticks(context.get(), progress);
    DocHolder result(xsltApplyStylesheetUser(style, document, nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK) {
        if (scope.message.empty())
            scope.message = "the stylesheet could not be applied";
        return {};
    }
    return result;
}

int WritePiece(void* context, const char* bytes, int length)
{
    static_cast<PageOutput*>(context)->Write(std::string_view(bytes, static_cast<size_t>(length)));
    return length;
}

// Serialises the page into `out` as xsltSaveResultToString would into a string: in the
// stylesheet's output encoding, nothing for an empty tree.
bool Serialise(xmlDocPtr page, xsltStylesheetPtr style, PageOutput& out)
{
    if (!page->children)
        return true;
    const xmlChar* encoding = nullptr;
    XSLT_GET_IMPORT_PTR(encoding, style, encoding)
    xmlCharEncodingHandlerPtr encoder = nullptr;
    if (encoding) {
        encoder = xmlFindCharEncodingHandler(reinterpret_cast<const char*>(encoding));
        if (encoder
            && xmlStrEqual(reinterpret_cast<const xmlChar*>(encoder->name), reinterpret_cast<const xmlChar*>("UTF-8")))
            encoder = nullptr;
    }
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(WritePiece, nullptr, &out, encoder);
    if (!buffer)
        return false;
    const int saved = xsltSaveResultTo(buffer, page, style);
    const int closed = xmlOutputBufferClose(buffer);
    return saved >= 0 && closed >= 0;
}

// The page serialised on a thread of its own (it only reads the page's tree and the stylesheet)
// while this one frees the document's tree, which the page's tree shares nothing with, and ticks.
bool SerialiseBeside(xmlDocPtr page, xsltStylesheetPtr style, PageOutput& out, DocHolder& document,
                     RenderProgress* progress)
{
    std::future<bool> serialised = std::async(std::launch::async, [=, &out] { return Serialise(page, style, out); });
    FreeDocument(document, progress);
    while (serialised.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        out.Show();
    return serialised.get();
}

std::uint64_t FileSize(const fsys::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = fsys::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

} // namespace

std::optional<std::string> StylesheetHref(std::string_view xmlPath)
{
    InitialiseOnce();
    RenderScope scope;
    MessageCapture capture(scope);
    DocHolder doc = ReadDocument(std::string(xmlPath), scope.message, Read::PageDocument);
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

RenderOutcome RenderPage(std::string_view xmlPath, RenderProgress* progress)
{
    InitialiseOnce();
    std::error_code ec;
    const fsys::path documentPath = fsys::weakly_canonical(fsys::path(std::string(xmlPath)), ec);
    if (ec)
        return Refused("the document cannot be reached: " + std::string(xmlPath));
    RenderScope scope;
    scope.folder = documentPath.parent_path();
    MessageCapture capture(scope);
    if (progress)
        progress->documentBytes = FileSize(documentPath);

    DocHolder document = ReadDocument(documentPath.string(), scope.message, Read::PageDocument, progress);
    if (!document)
        return Refused(scope.message);
    const std::optional<std::string> href = StylesheetHrefOf(document.get());
    if (!href)
        return Refused("the document names no text/xsl stylesheet");
    if (!IsPlainRelative(*href))
        return Refused("the stylesheet must lie inside the document's folder: " + *href, true);
    const std::string stylePath = (scope.folder / *href).string();
    if (!InsideScope(stylePath))
        return Refused("the stylesheet must lie inside the document's folder: " + *href, true);

    std::string message;
    DocHolder styleDocument = ReadDocument(stylePath, message);
    if (!styleDocument)
        return Refused(message, true);
    std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> style(xsltParseStylesheetDoc(styleDocument.get()),
                                                                       xsltFreeStylesheet);
    if (!style)
        return Refused(scope.message.empty() ? "the stylesheet is not valid XSLT: " + stylePath : scope.message, true);
    styleDocument.release(); // the stylesheet owns it now

    if (progress) {
        progress->step = RenderProgress::Styling;
        progress->Tick();
    }
    DocHolder page = Transform(document.get(), style.get(), scope, progress);
    if (!page || (!page->children && !scope.message.empty()))
        return Refused(scope.message, true);
    // The page's tree holds its own copies of what it shows: the document's tree is freed while
    // the page is serialised, the page's while its copy of the document is written.
    if (progress)
        progress->step = RenderProgress::Writing;
    const std::string htmlPath = RenderedPagePath(documentPath.string());
    try {
        PageOutput out(htmlPath, progress);
        if (!SerialiseBeside(page.get(), style.get(), out, document, progress))
            return Refused("the page could not be serialised", true);
        out.Finish(documentPath.string(), [&] { FreeDocument(page, progress); });
    } catch (const std::exception& e) {
        FreeDocument(document, progress);
        FreeDocument(page, progress);
        return Refused(e.what(), true);
    }
    RenderOutcome rendered;
    rendered.styled = rendered.rendered = true;
    rendered.htmlPath = htmlPath;
    return rendered;
}

} // namespace platform::xml
