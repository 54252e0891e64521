/*
 * Turns a browser version text into a comparable major number and words the refusal when that
 * version is too low. An unusable text gives 0, which is lower than any real version.
 */
#include "export/folderview/BrowserVersion.h"

#include "platform/registry/RegistryFile.h"

int32_t MajorVersionOf(std::string_view version)
{
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos)
        return 0;
    int32_t major = 0;
    for (const char c : version.substr(0, dot)) {
        // A non-digit ends the number but keeps what was read: "6b.1" gives 6, and ".5" gives 0.
        if (c < '0' || c > '9')
            break;
        // The limit is 214748363, so the next step reaches 2147483639 at most and can't overflow;
        // a larger number counts as unreadable.
        if (major > (INT32_MAX - 9) / 10)
            return 0;
        major = major * 10 + (c - '0');
    }
    return major;
}

int32_t GetIEVersion()
{
    return MajorVersionOf(platform::registry::BrowserVersion());
}

std::string BrowserVersionRefusal(std::string_view task)
{
    namespace registry = platform::registry;
    return "To " + std::string(task) + " Quiddex reads the browser version from its registry file "
        + registry::RegistryFilePath() + " (" + std::string(registry::BrowserVersionKey) + ", value "
        + std::string(registry::BrowserVersionName) + "), and it is " + registry::BrowserVersion()
        + " there, lower than " + std::string(registry::DefaultBrowserVersion)
        + ". Nothing needs to be installed: your web browser opens the page. Set that value to "
        + std::string(registry::DefaultBrowserVersion) + " or remove it to continue.";
}
