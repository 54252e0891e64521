// The steps the two stylesheet views share around their own pages: reloading the document just
// exported, placing the stylesheet in the companion folder, and reporting the run.
#pragma once

#include "merrowbind/views/PageWriter.h"

#include <cstdint>
#include <string>

namespace platform::xml {
class XmlDocument;
}

namespace merrowbind::views {

// Loads XMLDataFileName; false after the "You have error " box.
bool ReloadExportedDocument(platform::xml::XmlDocument& document);
// The same for a stylesheet, in the exported outline (ExportedOutline.h): the rest of the tree
// (the files, every other attribute) is not kept.
bool ReloadExportedOutline(platform::xml::XmlDocument& document);

// Copies the page files into the companion folder and puts XSLTFileName there unless it names a
// folder of its own; hands out the page folder name. 0 or the copy's failure.
int32_t PlaceStylesheet(std::string& pageFolder);

// Closes the stylesheet and leaves the run's status: a failed export still gets its view, but
// never passes for a successful one.
int32_t FinishStylesheet(PageWriter& page, int32_t exportStatus);

} // namespace merrowbind::views
