#include "export/folderview/BrowserVersion.h"

#include "platform/registry/RegistryFile.h"

int32_t MajorVersionOf(std::string_view version)
{
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos)
        return 0;
    int32_t major = 0;
    for (const char c : version.substr(0, dot)) {
        if (c < '0' || c > '9')
            break;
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
