// The page renderer: an XML document whose xml-stylesheet instruction names a text/xsl stylesheet
// is transformed with libxslt into "<name>.html" beside it, which is what a browser is given. The
// document and the stylesheet are outside input: the stylesheet must lie inside the document's
// folder (a relative href without "..", scheme or absolute path), nothing is read from elsewhere
// or the network, nothing is written by the stylesheet, and no document type is read.
// A page opened from a file can neither read its document nor write a file, so the rendered page
// carries an inert base64 copy of the document for its scripts, in text/plain script elements
// before its last "</body>": the first has the id below, and each part after it, of at most
// DocumentPartChars characters, follows in an element of the part class (a browser appends to one
// long text node at quadratic cost, so a large document loads in parts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::xml {

struct RenderOutcome {
    bool styled = false; // the document was read and names a text/xsl stylesheet
    bool rendered = false;
    std::string htmlPath; // the page written (when rendered)
    std::string message;  // libxslt's or our own reason (when not)
};

// The href of the document's text/xsl stylesheet instruction, as written; nothing when the file
// does not parse or names no such stylesheet.
std::optional<std::string> StylesheetHref(std::string_view xmlPath);

// "<folder>/<name>.html" for "<folder>/<name>.xml" (any case of the extension), else the path
// with ".html" appended.
std::string RenderedPagePath(std::string_view xmlPath);

// The id of the element holding the document's copy, the class of the elements holding its
// further parts, and the length of a part.
inline constexpr std::string_view DocumentCopyId = "qdxDocument";
inline constexpr std::string_view DocumentPartClass = "qdxDocumentPart";
inline constexpr size_t DocumentPartChars = 65536;

// The page with the document's copy inserted before its last "</body>" (any case), or appended
// when it has none.
std::string WithDocumentCopy(std::string page, std::string_view documentBytes);

// The copy of the document at `documentPath` as WithDocumentCopy puts it in, handed to `sink` a
// part at a time as the file is read. Throws std::system_error when the document cannot be read.
void WriteDocumentCopy(const std::string& documentPath, const std::function<void(std::string_view)>& sink);

// How far a render is. The render calls `tick` on the calling thread every few kilobytes read,
// every few hundred instructions of the stylesheet run and nodes freed, and every few milliseconds
// while the page is written beside it, so a caller can show it and keep its windows alive
// meanwhile; `tick` must not throw.
struct RenderProgress {
    enum Step : int { Reading, Styling, Writing };
    int step = Reading;
    std::uint64_t documentBytes = 0; // the size of the document's file
    std::uint64_t read = 0;          // bytes of it parsed
    std::uint64_t applied = 0;       // instructions of the stylesheet run
    std::uint64_t written = 0;       // bytes of the page written
    std::function<void(const RenderProgress&)> tick;

    void Tick() const
    {
        if (tick)
            tick(*this);
    }
};

// Transforms the document through its stylesheet into RenderedPagePath (a temporary file renamed
// over it, so a failure leaves an older page whole). The document's tree is freed while the page
// is serialised beside the caller, and the page goes to its file as it is serialised.
RenderOutcome RenderPage(std::string_view xmlPath, RenderProgress* progress = nullptr);

} // namespace platform::xml
