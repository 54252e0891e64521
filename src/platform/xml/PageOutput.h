// The rendered page on its way to the file: the serialiser's bytes pass straight to the
// replacement file, except the part from the last "</body>" (any case) on, which is held until the
// end, so that the document's copy goes in before it as WithDocumentCopy puts it into a whole
// page. The copy itself is read from the document's file in parts and never held whole.
#pragma once

#include "platform/fs/ReplacementWriter.h"
#include "platform/xml/PageRenderer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::xml {

class PageOutput {
public:
    // `progress` (may be null) is told the bytes written and ticked by Show and Finish.
    PageOutput(std::string_view pagePath, RenderProgress* progress);

    // A piece of the serialised page; from one thread at a time, which need not be the progress's.
    void Write(std::string_view bytes);
    // On the progress's thread: its count set to the bytes written so far, and a tick.
    void Show();
    // Writes the copy of the document at `documentPath` and the held end, then replaces the page,
    // running `meanwhile` (if any) on this thread while that is done beside it. Throws
    // std::system_error when the document cannot be read or the page cannot be written.
    void Finish(const std::string& documentPath, const std::function<void()>& meanwhile = {});

private:
    void Pass(std::string_view bytes);
    void WriteCopyAndCommit(const std::string& documentPath);

    fs::ReplacementWriter file_;
    RenderProgress* progress_;
    std::atomic<std::uint64_t> written_{0};
    std::string held_;         // from the last body end on, or the last bytes that may begin one
    bool heldBodyEnd_ = false; // whether held_ begins with a body end
};

} // namespace platform::xml
