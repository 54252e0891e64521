/*
 * Replaces the XML component's view builders with an object that forwards its overrides to the
 * view functions of this namespace and returns their status. It holds no data of its own.
 */
#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/DataExportPage.h"
#include "merrowbind/views/DataExportViews.h"
#include "merrowbind/views/FolderViews.h"
#include "merrowbind/xml/ViewGeneration.h"

#include <memory>
#include <mutex>

namespace merrowbind::views {

namespace {

// The folder views and the data export views, in place of the module's placeholders.
class FolderViewBuilders final : public xml::ViewBuilders {
public:
    int32_t PrepareHTML() override { return fnPrepareHTML(); }
    int32_t PrepareHTML_For_Export() override { return fnPrepareHTML_For_Export(); }
    int32_t PrepareXSLT() override { return fnPrepareXSLT(); }
    int32_t PrepareXSLT_For_Export() override { return fnPrepareXSLT_For_Export(); }
    int32_t CopyFiles() override
    {
        std::string folder, name;
        return fnCopyFiles(folder, name);
    }
};

} // namespace

void InstallFolderViews()
{
    static std::once_flag once;
    // call_once makes repeated calls harmless, and a concurrent caller waits until the first
    // installation is done. The builders that were installed before are not kept.
    std::call_once(once, [] { xml::InstallViewBuilders(std::make_unique<FolderViewBuilders>()); });
}

} // namespace merrowbind::views
