// libFuzzer entry: any tree of folders and files read as a profile folder (Maildir folders with
// their Maildir++ subfolders, mbox files and their ".sbd" folders) gives a store whose every
// folder and message can be walked and loaded, or MailError; nothing else may happen.
//
// The input names the tree: one relative path a line up to the first empty line, a folder when it
// ends in '/', else a file that holds the rest of the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "LoadEveryMessage.h"
#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/FolderStores.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxEntries = 24;

// A path inside the tree: no empty, "." or ".." step, no NUL, not absolute.
bool StaysInside(std::string_view path)
{
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    if (path.back() == '/')
        path.remove_suffix(1);
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view step = path.substr(at, slash - at);
        if (step.empty() || step == "." || step == "..")
            return false;
        at = slash + 1;
    }
    return true;
}

void MakeEntry(const fs::path& root, std::string_view path, std::string_view body)
{
    std::error_code ignored;
    if (path.back() == '/') {
        fs::create_directories(root / path.substr(0, path.size() - 1), ignored);
        return;
    }
    const fs::path file = root / path;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream(file, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path root = fs::temp_directory_path() / ("qdx-maildir-fuzz-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root, ignored);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t end = text.find("\n\n");
    const std::string_view names = text.substr(0, end);
    const std::string_view body = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    std::size_t made = 0;
    for (std::size_t at = 0; at < names.size() && made < MaxEntries;) {
        const std::size_t lineEnd = std::min(names.find('\n', at), names.size());
        const std::string_view path = names.substr(at, lineEnd - at);
        if (StaysInside(path)) {
            MakeEntry(root, path, body);
            ++made;
        }
        at = lineEnd + 1;
    }
    try {
        const auto store = platform::mail::ReadProfileFolder(root);
        if (store)
            mail_fuzz::LoadEveryMessage(store->Root());
    } catch (const platform::mail::MailError&) {
    }
    fs::remove_all(root, ignored);
    return 0;
}
