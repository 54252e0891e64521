// Publish > Folder Structure: the static page written by the program or the dynamic view built by
// the export library, for the active result document.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "export/xml/XmlExportPuts.h"

#include <string>
#include <vector>

// Dialog 210, then the chosen branch; 1 when cancelled or refused, else 0. The settings are read
// after the dialogs have stored their choices.
int PublishFolderStructure(const ExportDocument* document, const ExportSettings& settings);

// The dynamic branch; 1 when refused or cancelled, else 0 whatever the outcome.
int PublishDynamicFolderView(const ExportDocument* document, const ExportSettings& settings);
// The static branch; the same results.
int PublishStaticFolderView(const ExportDocument* document, const ExportSettings& settings);

// The twenty string properties the dynamic view puts on the library's class, in their order.
inline constexpr size_t DynamicFolderViewPutCount = 20;
std::vector<XmlPut> DynamicFolderViewPuts(const ExportDocument& document, const ExportSettings& settings);
