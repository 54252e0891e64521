/*
 * Converts between raw path bytes and their percent-encoded form, byte by byte and without regard
 * to character encoding. FileUriPath strips the scheme and the host before it decodes, so an
 * escaped character cannot pass for part of either.
 */
#include "platform/text/PercentEncoding.h"

#include "platform/text/HexDigit.h"

namespace platform::text {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~' || c == '/';
}

std::string PercentEncoded(std::string_view path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size() + 16);
    // A path is mostly unreserved characters: each run of them is copied at once.
    for (std::size_t at = 0; at < path.size();) {
        std::size_t end = at;
        while (end < path.size() && IsUnreserved(static_cast<unsigned char>(path[end])))
            ++end;
        out.append(path.substr(at, end - at));
        if (end == path.size())
            break;
        // Unsigned before the shift: where char is signed, a byte such as 0xE9 would index Hex
        // below its start. Here it gives "%E9".
        const auto c = static_cast<unsigned char>(path[end]);
        const char escaped[] = {'%', Hex[c >> 4], Hex[c & 0xF]};
        out.append(escaped, sizeof escaped);
        at = end + 1;
    }
    return out;
}

std::string PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0
            && HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            // Stepping over both digits means a decoded "%" does not start another escape: "%2541"
            // gives "%41".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> FileUriPath(std::string_view uri)
{
    constexpr std::string_view Scheme = "file://";
    if (!uri.starts_with(Scheme))
        return std::nullopt;
    uri.remove_prefix(Scheme.size());
    // Nine characters go, not ten: the slash after the host begins the path.
    if (uri.starts_with("localhost/"))
        uri.remove_prefix(9);
    if (!uri.starts_with('/'))
        return std::nullopt;
    return PercentDecoded(uri);
}

} // namespace platform::text
