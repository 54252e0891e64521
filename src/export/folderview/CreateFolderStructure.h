// Tools > Create Folder Structure: recreates on disk, under a destination folder, the folder tree
// of an XML document that the XML export or the dynamic view wrote, through the library's class.
#pragma once

#include "export/frame/ExportSettings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Interfaces.h"
#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>
#include <optional>
#include <string>

// The command; always 0. Throws Exception "Dialog Box Fails" when the dialog can't be shown. The
// settings are read after the dialog has stored the chosen file and folder.
int RunCreateFolderStructure(const ExportSettings& settings, std::string_view defaultFileName = {});

// Why a chosen XML file is refused (the box's text), or nothing when it is accepted: its drive
// must be reachable (not unknown, missing or optical media) and no other program may hold it.
std::optional<std::string> FolderStructureXmlRefusal(std::string_view path);
inline constexpr std::string_view FolderStructureXmlRefusalCaption = "Export";

class FolderStructureCreator : public Base {
public:
    // The status of CreateFolderStructure (0 success), or the failing HRESULT when the class can't
    // be bound or the call fails: the folder tree of the XML file recreated under the destination.
    int32_t Run(const XmlExportSettings& xml, const FolderSettings& folders);

private:
    platform::com::ComPtr<platform::com::IDispatch> interface_;
};
