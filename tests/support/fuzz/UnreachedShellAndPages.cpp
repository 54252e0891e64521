// The shell and the page renderer, which files a fuzzer builds from name but its inputs never reach.
// Each one aborts, so an input that reaches one is a finding.
#include "platform/shell/Opener.h"
#include "platform/shell/Shortcut.h"
#include "platform/xml/PageRenderer.h"

#include <cstdlib>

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
RenderOutcome RenderPage(std::string_view, RenderProgress*)
{
    std::abort();
}
std::string RenderedPagePath(std::string_view)
{
    std::abort();
}
} // namespace platform::xml
