#include "merrowbind/xml/FileUrl.h"

namespace merrowbind::xml {

std::string PercentEncodePath(std::string_view path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

std::string FileUrl(std::string_view path)
{
    return "file://" + PercentEncodePath(path);
}

std::string RelativeLink(std::string_view path, std::string_view folder)
{
    if (!folder.empty() && path.substr(0, folder.size()) == folder)
        path.remove_prefix(folder.size());
    return PercentEncodePath(path);
}

} // namespace merrowbind::xml
