#include "export/frame/ExportTextFiles.h"

#include "settings/ModelSettingsOf.h"
#include "platform/fs/FreshFile.h"
#include "platform/fs/Path.h"
#include "shared/log/Exception.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t DataFileBufferSize = std::size_t{1} << 20;

[[noreturn]] void ThrowCannotWrite(const std::string& path)
{
    throw Exception("Cannot write Export File " + path, ExceptionSeverity::Fatal, "ExportTextFiles", __LINE__);
}

// Closes the stream and reports whether everything written reached the file.
bool CloseCompletely(std::FILE* stream)
{
    const bool failed = std::ferror(stream) != 0;
    return std::fclose(stream) == 0 && !failed;
}

// Closes the export stream on every way out of the walk.
struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using OwnedStream = std::unique_ptr<std::FILE, StreamCloser>;

} // namespace

std::string ExportTextFilePath(const FolderSettings& folders, std::string_view name)
{
    return platform::fs::JoinPath(platform::fs::JoinPath(folders.HomeFolder, "Export"), name);
}

void WriteExportTextFile(const std::string& path, std::string_view text)
{
    std::FILE* stream = std::fopen(path.c_str(), "w");
    if (!stream)
        throw Exception("Cannot create Export File " + path, ExceptionSeverity::Fatal, "ExportTextFiles", __LINE__);
    std::fwrite(text.data(), 1, text.size(), stream);
    if (!CloseCompletely(stream))
        ThrowCannotWrite(path);
}

void WriteExportParametersFile(const ExportSettings& settings, const ExportDocument& document,
                               std::string_view separator)
{
    const InspectionParameters* parameters = document.Result ? document.Result->GetParameters() : nullptr;
    const std::string path = ExportTextFilePath(settings.Folders, ExportParametersFileName);
    if (!parameters
        || !parameters->WriteExportParameters(
            separator, document.InspectionKind,
            ExportParametersSettingsOf(settings.Folders, settings.Inspection, settings.Mail)))
        ThrowCannotWrite(path);
}

void WriteExportDataFile(const FolderSettings& folders, const std::function<void(std::FILE*)>& writeRows)
{
    const std::string& path = folders.ExportDataPath;
    // The first open only makes sure the file can be had (a new one, empty); the second keeps it
    // for the walk.
    std::FILE* probe = platform::fs::OpenFresh(path);
    if (!probe)
        throw Exception("Cannot create Export File", ExceptionSeverity::Fatal, "Anchor", 1482);
    std::fclose(probe);
    std::FILE* stream = platform::fs::OpenForWritingInPlace(path);
    if (!stream)
        throw Exception("Cannot create Export File", ExceptionSeverity::Fatal, "Anchor", 1487);
    // Rows are many small writes: a large buffer makes them few writes to the file. The buffer
    // outlives the stream, which is closed before the buffer goes.
    std::vector<char> buffer(DataFileBufferSize);
    std::setvbuf(stream, buffer.data(), _IOFBF, buffer.size());
    OwnedStream owned(stream);
    writeRows(owned.get());
    if (!CloseCompletely(owned.release()))
        ThrowCannotWrite(path);
}
