// The two folder views of an exported XML document: the dynamic view's stylesheet (browsers of
// version 6 and above) and the plain page for older ones, and the builders that install them into
// the XML component.
#pragma once

#include "platform/xml/XmlNode.h"

#include "merrowbind/views/PageWriter.h"

#include <cstdint>
#include <string>

namespace merrowbind::views {

// Writes the stylesheet into the companion folder; 0, or the export's status when the export
// failed (the view is written all the same), or the failing step's status.
int32_t fnPrepareXSLT();
// Writes the plain page HTMLViewFileName; statuses as fnPrepareXSLT, and the first failure of the
// rows once the page is complete.
int32_t fnPrepareHTML();
// The rows of the node's children and their subtrees; 0 or the failure's number.
int32_t fnGetChild(const platform::xml::XmlNode& node, PageWriter& page, const std::string& companionFolderName);

// Installs the views into the XML component.
void InstallFolderViews();

} // namespace merrowbind::views
