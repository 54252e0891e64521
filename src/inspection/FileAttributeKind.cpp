/*
 * Picks a file's kind from its extension and the execution mode, then lets
 * CreatableFileAttributeKind replace a kind that is switched off with SimpleFile. With the three
 * switches on, that second step returns its argument unchanged.
 */
#include "inspection/FileAttributeKind.h"

#include "shared/base/FileUtilities.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 7> MediaExtensions = {
    "mp3", "wma", "snd", "asx", "cda", "asf", "wmv",
};

constexpr std::array<std::string_view, 32> CompoundExtensions = {
    "box", "cag", "dat", "doc", "dot", "dvb", "ilg", "mdz", "mpp", "mpt", "msc", "msg", "msi", "oft", "opt", "pcb",
    "pdf", "pot", "ppa", "pps", "ppt", "prf", "rpt", "vsd", "vss", "vst", "wbk", "wiz", "wri", "xla", "xls", "xlt",
};

// The attribute classes of these kinds are switched on as they join the build.
constexpr bool CompoundFilesAvailable = true;
constexpr bool PdfFilesAvailable = true;
constexpr bool MediaFilesAvailable = true;

using platform::text::EqualsIgnoreAsciiCase;

template <std::size_t N>
bool IsOneOf(std::string_view extension, const std::array<std::string_view, N>& list)
{
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view e) { return EqualsIgnoreAsciiCase(extension, e); });
}

} // namespace

// The order of the tests decides. "pdf" is also in the compound list, so it must be tested first.
// Media comes before the execution mode: with a non-zero mode "song.mp3" is still a WMFFile, while
// "notes.txt" becomes a CompoundFile.
int32_t ChooseFileAttributeKind(std::string_view path, int32_t executionMode)
{
    // A missing extension becomes empty text, which matches no list, so the execution mode alone
    // decides.
    const std::string_view extension = GetFileExtension(path).value_or(std::string_view{});
    if (EqualsIgnoreAsciiCase(extension, "pdf")) {
        return FileKind::PDFFile;
    }
    if (IsOneOf(extension, MediaExtensions)) {
        return FileKind::WMFFile;
    }
    if (executionMode != 0 || IsOneOf(extension, CompoundExtensions)) {
        return FileKind::CompoundFile;
    }
    return FileKind::SimpleFile;
}

int32_t CreatableFileAttributeKind(int32_t kind)
{
    switch (kind) {
    case FileKind::CompoundFile: return CompoundFilesAvailable ? kind : FileKind::SimpleFile;
    case FileKind::PDFFile: return PdfFilesAvailable ? kind : FileKind::SimpleFile;
    case FileKind::WMFFile: return MediaFilesAvailable ? kind : FileKind::SimpleFile;
    default: return kind;
    }
}
