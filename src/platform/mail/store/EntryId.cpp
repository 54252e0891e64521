/*
 * Turns a store path and up to two keys into one hex string, and back again. The Make functions
 * hand Join a kind letter and their parts; Join ends each part with a zero byte and writes the
 * whole as hex. ParseEntryId undoes these steps in reverse and checks that the number of parts
 * fits the kind letter. Nothing is looked up here, so an id that parses may still name an item
 * that is gone.
 */
#include "platform/mail/store/EntryId.h"

#include "platform/text/HexDigit.h"

#include <vector>

namespace platform::mail {

namespace {

using text::HexDigitValue;

constexpr char Separator = '\0'; // no path or key holds it

std::string ToHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be negative, and shifting it would give a negative index into digits.
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex)
{
    if (hex.size() % 2)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

// Kind 'F' with path "/m" and key "A" gives the bytes F, /, m, 0, A, 0 and so "462F6D004100". The
// zero after each part keeps "ab" + "c" apart from "a" + "bc".
std::string Join(char kind, std::initializer_list<std::string_view> parts)
{
    std::string out(1, kind);
    for (std::string_view part : parts) {
        out += part;
        out += Separator;
    }
    return ToHex(out);
}

// Text after the last separator is dropped, so ParseEntryId has to test the last byte itself.
std::vector<std::string> Split(std::string_view text)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(Separator); at != std::string_view::npos; at = text.find(Separator, from)) {
        parts.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    return parts;
}

} // namespace

std::string MakeStoreId(std::string_view storePath)
{
    return Join('S', {storePath});
}

std::string MakeFolderId(std::string_view storePath, std::string_view folderKey)
{
    return Join('F', {storePath, folderKey});
}

std::string MakeMessageId(std::string_view storePath, std::string_view folderKey, std::string_view messageKey)
{
    return Join('M', {storePath, folderKey, messageKey});
}

std::optional<EntryIdParts> ParseEntryId(std::string_view id)
{
    const std::optional<std::string> text = FromHex(id);
    if (!text || text->empty())
        return std::nullopt;
    const char kind = text->front();
    std::vector<std::string> parts = Split(std::string_view(*text).substr(1));
    const size_t wanted = kind == 'S' ? 1 : kind == 'F' ? 2 : kind == 'M' ? 3 : 0;
    // An empty part still counts, so a folder id with an empty key has its two parts and parses.
    if (wanted == 0 || parts.size() != wanted || text->back() != Separator)
        return std::nullopt;
    EntryIdParts out;
    out.kind = kind;
    out.storePath = std::move(parts[0]);
    if (wanted > 1)
        out.folderKey = std::move(parts[1]);
    if (wanted > 2)
        out.messageKey = std::move(parts[2]);
    return out;
}

} // namespace platform::mail
