// Where a document's text goes: by default a temporary file beside the target that replaces it
// once complete (a failed write leaves the old file whole); a test can put a writer of its own in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::xml {

// What a save hands its text to: by default the replacing write described above. Tests put a
// failing one in to prove a failed save loses nothing; it throws XmlError to fail.
using SaveWriter = std::function<void(const std::string& path, std::string_view text)>;
// Installs a writer (null: the default) and returns the one it replaces.
SaveWriter ReplaceSaveWriter(SaveWriter writer);

// Hands a whole text to the current writer. Throws XmlError.
void SaveText(const std::string& path, std::string_view text);

// A document's text written in pieces. Nothing reaches the target before Commit; a failure on the
// way is kept and thrown by Commit, so it is reported where a whole save's would be.
class XmlOutput {
public:
    virtual ~XmlOutput() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Throws XmlError; the target is then as it was.
    virtual void Commit() = 0;
};

std::unique_ptr<XmlOutput> OpenXmlOutput(std::string_view path);

} // namespace platform::xml
