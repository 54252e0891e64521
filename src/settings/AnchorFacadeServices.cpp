/*
 * Writes the item-field file through a temporary file and decides where an export file may stand.
 * Both are free functions; the path check reads the root folder from TheAnchor.
 */
#include "settings/Anchor.h"

#include "model/exportfields/ExportMaster.h"
#include "model/objects/FileAttributesList.h"
#include "model/attributes/PropertyIds.h"
#include "platform/fs/ReplacementFile.h"

#include <cstdio>
#include <system_error>

namespace {

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// The chosen fields of every attribute object, one quoted cell each, then one line end.
void WriteItemFields(::FileAttributesList& objects, const ::ExportMaster& master, std::FILE* file)
{
    for (FATFile* object = objects.First(); object != nullptr; object = objects.Next()) {
        for (const OwnedPtr<ExportField>& field : master.Fields) {
            if (field && field->IsChosen() && field->Id != INSPECTION_ID)
                object->WriteMailBodyField(field->Id, file);
        }
    }
    std::fputs("\n", file);
}

} // namespace

int32_t WriteItemFieldFile(std::string_view path, ::FileAttributesList* objects, const ::ExportMaster* master)
{
    // Written beside the old file and renamed over it only when whole.
    try {
        platform::fs::ReplacementFile replacement(path);
        {
            // The inner block closes the stream before Commit renames the file.
            std::unique_ptr<std::FILE, StreamCloser> file(std::fopen(replacement.TempPath().c_str(), "wb"));
            if (!file)
                return 0;
            if (objects && master)
                WriteItemFields(*objects, *master, file.get());
            else
                std::fputs("\n", file.get());
            // StreamCloser drops the result of fclose, so buffered bytes are forced out and
            // checked here; on failure Commit is not reached and the old file stays.
            if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
                return 0;
        }
        replacement.Commit();
        return 1;
    } catch (const std::system_error&) {
        return 0;
    }
}

bool IsExportPathAllowed(std::string_view path, int32_t hyperlinkType)
{
    if (hyperlinkType != 1 || TheAnchor == nullptr || TheAnchor->Folders.RootFolder.empty())
        return true;
    const size_t separator = path.rfind('/');
    if (separator == std::string_view::npos)
        return false;
    // An exact text comparison: with root "/data", "/data/Qdx.xlsx" is allowed and
    // "/data/sub/Qdx.xlsx" is not. A path without a separator was already refused above.
    return path.substr(0, separator) == TheAnchor->Folders.RootFolder;
}
