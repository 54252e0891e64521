#include "platform/storage/properties/CodePage.h"

#include "platform/storage/properties/SingleByteCodePages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace platform::storage {
namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// One code point of UTF-8 from text[at]; none when the sequence is malformed.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + extra >= text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 4> smallest{0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    at += extra + 1;
    return c;
}

std::string SanitizedUtf8(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (auto c = NextUtf8(text, at)) {
            AppendUtf8(out, *c);
        } else {
            AppendUtf8(out, Replacement);
            ++at;
        }
    }
    return out;
}

std::u16string Utf16FromLittleEndian(std::span<const std::uint8_t> bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return text;
}

std::vector<std::uint8_t> Utf16ToLittleEndian(std::u16string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

// The Windows and ISO 8859 code pages and US-ASCII, whose first 128 characters are ASCII's; the
// Far East and EBCDIC code pages give some of those bytes other characters.
bool KeepsAscii(std::uint16_t codePage)
{
    return (codePage >= 1250 && codePage <= 1258) || (codePage >= 28591 && codePage <= 28599) || codePage == 28603
        || codePage == 28605 || codePage == 20127;
}

// A text of a code page read through its table.
std::string DecodeByTable(std::span<const std::uint8_t> bytes, const SingleByteTable& table)
{
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t b : bytes) {
        const char32_t c = table[b];
        AppendUtf8(out, c != NoCharacter ? c : Replacement);
    }
    return out;
}

class Converter {
public:
    Converter(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter()
    {
        if (Valid()) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; stops at the first byte it cannot take and says where.
    std::size_t Run(std::span<const std::uint8_t> in, std::string& out)
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        auto* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
        std::size_t inLeft = in.size();
        std::array<char, 256> chunk{};
        while (inLeft > 0) {
            char* outPtr = chunk.data();
            std::size_t outLeft = chunk.size();
            const std::size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk.data(), chunk.size() - outLeft);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                break;
            }
        }
        Flush(out);
        return in.size() - inLeft;
    }

private:
    // Some converters (Hebrew 1255, Vietnamese 1258) hold back a character until they see whether
    // a combining mark follows; without this the text's last character would be lost.
    void Flush(std::string& out)
    {
        std::array<char, 16> chunk{};
        char* outPtr = chunk.data();
        std::size_t outLeft = chunk.size();
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(chunk.data(), chunk.size() - outLeft);
    }

    iconv_t handle_;
};

// The converter between two encodings, kept for the thread's later texts: opening one loads the
// code page's module and closing the last one unloads it again, which cost every text of a
// document a load of its own, and on many threads at once a wait for the loader's lock. Each
// run starts from the converter's initial state.
Converter& KeptConverter(const std::string& to, const std::string& from)
{
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> kept;
    std::unique_ptr<Converter>& converter = kept[{to, from}];
    if (!converter) {
        converter = std::make_unique<Converter>(to, from);
    }
    return *converter;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto c = NextUtf8(text, at);
        if (!c) {
            return std::nullopt;
        }
        if (*c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(*c));
        }
    }
    return out;
}

std::string DecodeCodePage(std::span<const std::uint8_t> bytes, std::uint16_t codePage)
{
    if (codePage == CP_UTF8) {
        return SanitizedUtf8(bytes);
    }
    if (codePage == CP_WINUNICODE) {
        return Utf16ToUtf8(Utf16FromLittleEndian(bytes));
    }
    // Most texts are plain ASCII, which these code pages keep as it is: no converter is needed.
    if (KeepsAscii(codePage) && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; })) {
        return std::string(bytes.begin(), bytes.end());
    }
    if (const SingleByteTable* table = SingleByteTableOf(codePage)) {
        return DecodeByTable(bytes, *table);
    }
    Converter& converter = KeptConverter("UTF-8", IconvNameOf(codePage));
    std::string out;
    while (!bytes.empty()) {
        const std::size_t taken = converter.Valid() ? converter.Run(bytes, out) : 0;
        bytes = bytes.subspan(taken);
        if (bytes.empty()) {
            break;
        }
        // A byte the code page cannot take; plain ASCII still reads without a converter.
        if (bytes[0] < 0x80 && !converter.Valid()) {
            out.push_back(static_cast<char>(bytes[0]));
        } else {
            AppendUtf8(out, Replacement);
        }
        bytes = bytes.subspan(1);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> EncodeCodePage(std::string_view utf8, std::uint16_t codePage)
{
    auto wide = Utf8ToUtf16(utf8);
    if (!wide) {
        return std::nullopt;
    }
    if (codePage == CP_UTF8) {
        return std::vector<std::uint8_t>(utf8.begin(), utf8.end());
    }
    if (codePage == CP_WINUNICODE) {
        return Utf16ToLittleEndian(*wide);
    }
    Converter& converter = KeptConverter(IconvNameOf(codePage), "UTF-8");
    if (!converter.Valid()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> in(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    std::string out;
    if (converter.Run(in, out) != in.size()) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

} // namespace platform::storage
