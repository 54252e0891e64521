// What the setup tags never call but the files they are built from name: the boxes, the shell, the
// desktop folder and the page renderer. Each one aborts, so a tag that reaches one is a finding.
#include "shared/boxes/LibraryBoxes.h"
#include "shared/boxes/MessageBoxes.h"
#include "platform/registry/UserDirs.h"
#include "platform/shell/Opener.h"
#include "platform/shell/Shortcut.h"
#include "platform/xml/PageRenderer.h"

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

namespace platform::shell {
bool OpenWithDefaultProgram(std::string_view)
{
    std::abort();
}
std::string ShortcutLinkPath(std::string_view)
{
    std::abort();
}
int CreateSymbolicLink(std::string_view, std::string_view)
{
    std::abort();
}
} // namespace platform::shell

namespace platform::xml {
std::optional<std::string> StylesheetHref(std::string_view)
{
    std::abort();
}
RenderOutcome RenderPage(std::string_view)
{
    std::abort();
}
} // namespace platform::xml
