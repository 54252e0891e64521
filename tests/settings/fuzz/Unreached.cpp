// What the setup tags never call but the files they are built from name: the boxes and the desktop
// folder (the shell and the page renderer are the shared ones of tests/support/fuzz). Each one
// aborts, so a tag that reaches one is a finding.
#include "shared/boxes/LibraryBoxes.h"
#include "shared/boxes/MessageBoxes.h"
#include "platform/registry/UserDirs.h"

#include <cstdlib>

// The fuzzer installs its quiet interface once; the library's boxes are not used by the tags.
void RouteLibraryBoxesToUserInterface() {}

int ShowMessageBox(std::string_view, std::string_view, WindowHandle)
{
    std::abort();
}
void ShowStorageError(std::uint32_t)
{
    std::abort();
}

namespace platform::registry {
std::string DesktopFolder()
{
    std::abort();
}
} // namespace platform::registry
