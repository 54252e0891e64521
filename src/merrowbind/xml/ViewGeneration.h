// The seam to the view generation: the class runs the four page builders and the companion-folder
// copy through one interface. Until the views are installed, the builders run only their export
// step (with field attributes where the data builders ask for them, never in XSLT mode, so no
// stylesheet instruction names a stylesheet that is not there) and return its status and text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace merrowbind::xml {

class ViewBuilders {
public:
    virtual ~ViewBuilders() = default;
    virtual int32_t PrepareHTML() = 0;
    virtual int32_t PrepareHTML_For_Export() = 0;
    virtual int32_t PrepareXSLT() = 0;
    virtual int32_t PrepareXSLT_For_Export() = 0;
    virtual int32_t CopyFiles() = 0;
};

// The builders in use; the export-only ones until others are installed.
ViewBuilders& CurrentViewBuilders();
// Installs builders (null: the export-only ones) and returns the ones they replace.
std::unique_ptr<ViewBuilders> InstallViewBuilders(std::unique_ptr<ViewBuilders> builders);

int32_t fnViewInHTML();
int32_t fnViewInHTML_For_Export();
// The hexadecimal text of a blue-green-red colour number as "#RRGGBB"; empty stays empty, more than
// six digits gives "#".
std::string fnBuildColor(std::string& colour);

} // namespace merrowbind::xml
