/*
 * Connects the XML component to the view functions of this namespace through a ViewBuilders object
 * whose overrides forward to them and return their status. InstallFolderViews puts that object in
 * place and gives it ownership of the builders installed before.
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

// The folder views over the builders they replace, which keep the data views.
class FolderViewBuilders final : public xml::ViewBuilders {
public:
    explicit FolderViewBuilders(std::unique_ptr<xml::ViewBuilders> others) : others_(std::move(others)) {}
    int32_t PrepareHTML() override { return fnPrepareHTML(); }
    int32_t PrepareHTML_For_Export() override { return fnPrepareHTML_For_Export(); }
    int32_t PrepareXSLT() override { return fnPrepareXSLT(); }
    int32_t PrepareXSLT_For_Export() override { return fnPrepareXSLT_For_Export(); }
    int32_t CopyFiles() override
    {
        // fnCopyFiles needs both strings as arguments, but only its status is passed on.
        std::string folder, name;
        return fnCopyFiles(folder, name);
    }

private:
    std::unique_ptr<xml::ViewBuilders> others_;
};

} // namespace

void InstallFolderViews()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The current builders must be taken out first, because the new object receives them in
        // its constructor. Without call_once, a second call would wrap this object in another of
        // its kind.
        auto previous = xml::InstallViewBuilders(nullptr);
        xml::InstallViewBuilders(std::make_unique<FolderViewBuilders>(std::move(previous)));
    });
}

} // namespace merrowbind::views
