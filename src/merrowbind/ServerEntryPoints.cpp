// The classes libmerrowbind.so serves; a class of another subfolder joins by one line here.
#include "merrowbind/views/FolderViews.h"
#include "merrowbind/database/ClsExportAppend.h"
#include "merrowbind/xml/ClsExportToXML.h"

#include "platform/com/ServerEntryPoints.h"

#include <array>

std::span<const platform::com::ServerClass> platform::com::ServerClasses()
{
    merrowbind::views::InstallFolderViews();
    static const std::array classes{
        merrowbind::xml::ExportToXMLServerClass(),
        merrowbind::database::ExportAppendServerClass(),
    };
    return classes;
}
